// Start-up, the formula list's loop, and shutdown.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "formula/bank.h"
#include "gfx/font.h"
#include "gfx/imagefile.h"
#include "gfx/surface.h"
#include "home/list.h"
#include "shell/bankstart.h"
#include "shell/cmdline.h"
#include "shell/ending.h"
#include "shell/images.h"
#include "shell/loop.h"
#include "shell/notice.h"
#include "shell/platform.h"
#include "shell/where.h"

int programmain(int argc, char** argv) {
  ignorewritesignals();
  // Options, then where the data and the bank are; without options, in a folder that holds
  // data/, neither changes anything.
  int status = commandline(argc, argv);
  if (status >= 0) return status;
  if (!finddata(argv[0])) return 1;
  // An installed copy is no console: a quick tap on its keyboard counts.
  if (installedcopy) keeptaps = 1;

  // The save file comes first, so the stored language and settings hold from the first frame.
  // A bank that cannot be used (no place for it, unreadable, in use by another copy) is said
  // on standard error here and on the screen once it is up; the program then ends.
  int bankstatus = takebank();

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
  int fontfailed = inittext();
  char fontproblem[256];
  std::snprintf(fontproblem, sizeof fontproblem, "%s", imageproblem());

  outtextxy(screen, 0, 22, "Lade Bilder...");
  imageflip(screen);
  initimg();

  // Every data file is needed: a missing or damaged one is named, and the start ends.
  if (fontfailed != 0 || imagefailure()) {
    char file[512];
    if (fontfailed != 0)
      std::snprintf(file, sizeof file, "%s: %s", fontfile(-fontfailed), fontproblem);
    else std::snprintf(file, sizeof file, "%s", imagefailure());
    std::fprintf(stderr, "zuvik: a data file is missing or damaged: %s\n", file);
    endstatus = 1;
    telldatafailure(file);
    std::exit(1);
  }
  if (bankstatus != 0) {
    endstatus = bankstatus;
    tellbankproblem();
    std::exit(bankstatus);
  }

  screenloop(&done, move, draw);

  // The bank is saved while the screen is still up, so a failed save can still be shown.
  saveformel();
  tellsave();
  delimg();
  quittext();
  return 0;
}
