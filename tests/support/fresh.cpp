#include "support/fresh.h"

#include <SDL.h>

#include "edit/editor.h"
#include "edit/entryline.h"
#include "edit/formelxy.h"
#include "formula/bank.h"
#include "formula/rechne.h"
#include "formula/syntax.h"
#include "formula/token.h"
#include "home/list.h"
#include "options/options.h"
#include "plot/areamark.h"
#include "plot/crosshair.h"
#include "plot/moreplotter.h"
#include "plot/plotter.h"
#include "plot/plotwindow.h"
#include "plot/tangent.h"
#include "shell/bankstart.h"
#include "shell/cmdline.h"
#include "shell/ending.h"
#include "shell/loop.h"
#include "shell/notice.h"
#include "shell/where.h"
#include "table/table.h"
#include "window/windowscreen.h"

void freshstate() {
  // Buttons and queued events: a test's leftover press must not reach the next test.
  loopreset();
  endingreset();
  noticereset();
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
  }

  // How the program was started: no option, from a folder that holds its data.
  cmdlinereset();
  wherereset();

  // The formula model: working formula, evaluator, check, bank and settings.
  tokenreset();
  evaluatorreset();
  syntaxreset();
  bankreset();
  bankstartreset();

  // The screens.
  listreset();
  editorreset();
  formelxyreset();
  optionsreset();
  plotwindowreset();
  plotterreset();
  moreplotterreset();
  crosshairreset();
  areamarkreset();
  tangentreset();
  tablereset();
  entrybegin();
  windowscreenreset();
}
