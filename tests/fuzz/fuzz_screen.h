// What the fuzz targets that run screens share: the real 16-bit screen on SDL's dummy driver
// with the fonts (and the images) from the source tree, so that drawing runs in full, and
// short formulas of any tokens.
#pragma once
#include <SDL.h>
#include <unistd.h>

#include <cstdlib>

#include "formula/token.h"
#include "fuzz_input.h"
#include "gfx/font.h"
#include "plot/plotwindow.h"
#include "shell/images.h"
#include "window/fit.h"

// Opens the screen and loads the fonts, and the interface images when `images`, from the
// source tree at `source`; aborts when SDL cannot.
inline void openfuzzscreen(const char* source, bool images) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_VIDEO) < 0) std::abort();
  screen = SDL_SetVideoMode(320, 240, 16, 0);
  if (!screen) std::abort();
  char here[4096];
  if (!getcwd(here, sizeof here) || chdir(source) != 0) std::abort();
  inittext();
  if (images) initimg();
  if (chdir(here) != 0) std::abort();
}

// Up to `limit` tokens into the working formula, the cursor at its end; a number token
// takes 0..15, or after a byte 0xFF any double.
inline void takeshortformula(FuzzInput& in, int limit) {
  int count = 0;
  while (!in.empty() && count < limit) {
    unsigned short code = in.takecode();
    formel[count] = code;
    zahlen[count] = 0;
    stellen[count] = 0;
    if (code == T_ZAHL) {
      unsigned b = static_cast<unsigned>(in.take(1));
      zahlen[count] = b == 0xFF ? in.takedouble() : static_cast<double>(b % 16);
    }
    count++;
  }
  fanzahl = static_cast<unsigned short>(count);
  sel = count;
}

// A home window from four doubles when the window screen could have left it, else -6..6.
inline void takehomewindow(FuzzInput& in) {
  double b[4];
  for (double& v : b) v = in.takedouble();
  if (!windowacceptable(b[0], b[1], b[2], b[3])) {
    resethomewindow();
    return;
  }
  homevonx = b[0];
  homebisx = b[1];
  homevony = b[2];
  homebisy = b[3];
}
