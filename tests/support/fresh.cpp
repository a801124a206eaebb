#include "support/fresh.h"

#include <SDL.h>

#include <cstring>

#include "edit/editor.h"
#include "edit/formelxy.h"
#include "formula/bank.h"
#include "formula/rechne.h"
#include "formula/syntax.h"
#include "formula/token.h"
#include "home/list.h"
#include "table/table.h"
#include "options/options.h"
#include "plot/crosshair.h"
#include "plot/plotwindow.h"
#include "shell/cmdline.h"
#include "shell/ending.h"
#include "shell/loop.h"
#include "shell/where.h"

void freshstate() {
  // Buttons and queued events: a test's leftover press must not reach the next test.
  resetbuttons();
  keeptaps = 0;
  done = 0;
  endsignal = 0;
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
  }

  // How the program was started: no option, from a folder that holds its data.
  winscale = 0;
  fullscreen = 0;
  installedcopy = 0;

  // Working formula and the evaluator.
  std::memset(formel, 0, sizeof formel);
  std::memset(zahlen, 0, sizeof zahlen);
  std::memset(stellen, 0, sizeof stellen);
  fanzahl = 0;
  sel = 0;
  std::memset(myformel, 0, sizeof myformel);
  std::memset(myzahlen, 0, sizeof myzahlen);
  myfanzahl = 0;
  x = 42.0;
  ergebnis = 0.0;
  M = 0.0f;
  fehler = 0;

  // Bank and settings.
  megaanzahl = 0;
  std::memset(allformel, 0, sizeof allformel);
  std::memset(allzahlen, 0, sizeof allzahlen);
  std::memset(allstellen, 0, sizeof allstellen);
  std::memset(allfanzahl, 0, sizeof allfanzahl);
  std::memset(farben, 0, sizeof farben);
  std::memset(selected, 0, sizeof selected);
  selformel = 0;
  sprache = 0;
  prozent = 0.25;
  drawmode = 0;

  // The screens: list, keypad, options, plotters, table.
  dazu = 0;
  tab = 0;
  stickx = 1;
  sticky = 1;
  inzahl = 0;
  komma = 0;
  optpos = 0;
  vonx = vony = -6;
  bisx = bisy = 6;
  xx = yy = 120;
  inzoomplus = 0;
  zx1 = zy1 = zx2 = zy2 = 0;
  movebreak = 1;
  neuplottern = 0;
  drawdone = 0;
  std::memset(positionen, 0, sizeof positionen);
  std::memset(morepositionen, 0, sizeof morepositionen);
  std::memset(spaltenwerte, 0, sizeof spaltenwerte);
  crosshairreset();
  tabstart = 0;
  tabstep = 1;
  tabrow = tabtop = 0;
  tabcol = 0;
  tabdone = 0;
  tabentry = 0;
}
