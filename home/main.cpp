// Start-up, the formula list's loop, and shutdown.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "formula/bank.h"
#include "gfx/font.h"
#include "gfx/surface.h"
#include "home/list.h"
#include "shell/cmdline.h"
#include "shell/ending.h"
#include "shell/images.h"
#include "shell/loop.h"
#include "shell/platform.h"
#include "shell/where.h"

int programmain(int argc, char** argv) {
  // Options, then where the data and the bank are; without options, in a folder that holds
  // data/, neither changes anything.
  int status = commandline(argc, argv);
  if (status >= 0) return status;
  if (!finddata(argv[0])) return 1;
  // An installed copy is no console: a quick tap on its keyboard counts.
  if (installedcopy) keeptaps = 1;

  // The save file comes first, so the stored language and settings hold from the first frame.
  openformel();

  if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0) {
    std::fprintf(stderr, "Couldn't initialize SDL: %s\n", SDL_GetError());
    std::exit(1);
  }
  std::atexit(Terminate);
  catchsignals();
  SDL_ShowCursor(0);

  screen = openwindow();
  if (!screen) {
    std::fprintf(stderr, "Couldn't set 320x240x16 video mode: %s\n", SDL_GetError());
    std::exit(2);
  }
  SDL_WM_SetCaption("Zuvik", "Zuvik");

  if (SDL_NumJoysticks() > 0) {
    joy = SDL_JoystickOpen(0);
    if (!joy) std::fprintf(stderr, "Couldn't open joystick 0: %s\n", SDL_GetError());
  }

  done = 0;
  // Without the large font there is nothing to show: shut down quietly.
  if (inittext() == -1) done = 1;

  outtextxy(screen, 0, 22, "Lade Bilder...");
  imageflip(screen);
  initimg();

  screenloop(&done, move, draw);

  delimg();
  quittext();
  saveformel();
  return 0;
}
