// Helpers shared by the plot tests: a dummy video mode, formulas from token labels, and
// reading colours back from the plot surface and the screen.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "formula/bank.h"
#include "formula/token.h"
#include "plot/plotwindow.h"
#include "shell/images.h"
#include "shell/loop.h"
#include "support/fresh.h"

using rgb = std::array<int, 3>;

constexpr rgb BLACK = {0, 0, 0};
constexpr rgb WHITE = {255, 255, 255};
constexpr rgb FRAME = {63, 63, 63};
constexpr rgb CYAN = {0, 255, 255};

// Sets the working formula from key labels; a label that reads as a number becomes a
// number token with that value: workingformula({"x", "*", "2"}).
inline void workingformula(const std::vector<const char*>& labels) {
  fanzahl = 0;
  sel = 0;
  for (const char* label : labels) {
    char* end = nullptr;
    double v = std::strtod(label, &end);
    if (end != label && *end == '\0') {
      neuzeichen("Zahl");
      zahlen[sel - 1] = v;
      stellen[sel - 1] = 0;
    } else {
      neuzeichen(label);
    }
  }
}

// Appends a formula to the bank, plotted, in the given colour.
inline void bankformula(std::initializer_list<const char*> labels, int colour) {
  workingformula(labels);
  neuformel();
  farben[megaanzahl - 1] = static_cast<unsigned char>(colour);
}

// The colour shown at (px, py) of the plot surface: red byte first.
inline rgb plotcolour(int px, int py) {
  const Uint8* p = static_cast<const Uint8*>(plotter->pixels) + py * plotter->pitch + px * 3;
  return {p[0], p[1], p[2]};
}

// The colour at (px, py) of the 16-bit screen.
inline rgb screencolour(int px, int py) {
  Uint16 v = *reinterpret_cast<const Uint16*>(static_cast<const Uint8*>(screen->pixels) +
                                              py * screen->pitch + px * 2);
  Uint8 r, g, b;
  SDL_GetRGB(v, screen->format, &r, &g, &b);
  return {r, g, b};
}

// True when no pixel right of the plot square (columns 240..319) is lit.
inline bool legendareablack() {
  for (int py = 0; py < 240; py++)
    for (int px = 240; px < 320; px++)
      if (plotcolour(px, py) != BLACK) return false;
  return true;
}

// Dummy video mode, the default window, the cursor and zoom state of a first start, an
// empty bank and a fresh plot surface.
class PlotTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    screen = SDL_SetVideoMode(320, 240, 16, 0);
    ASSERT_NE(screen, nullptr) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_Quit(); }

  void SetUp() override {
    freshstate();
    thetime = 1;
    openplotter();
    ASSERT_NE(plotter, nullptr);
  }
  void TearDown() override { closeplotter(); }
};

// Frames of the multi-formula plotter driven button by button, and its legend read back.
class PlotFrames : public PlotTest {
 protected:
  // One input step with `button` pressed (-1 none), then released.
  static void press(int button);
  // One input step with `button` held for `ticks` ticks.
  static void hold(int button, int ticks);
  // The first frame on the bank as it is: the curves sampled.
  static void start() {
    neuplottern = 1;
    press(-1);
  }
  // The first frame, then Show mode and Select at column `column`: snapped to the curve
  // nearest the cross-hair's row there. Whether it snapped.
  static bool snapat(int column);
  // The texts of the legend's mini-font lines from row `from` to row `to`, top to bottom.
  static std::vector<std::string> minilines(int from, int to);
  // The read-out below the mode (the hints of the snapped cross-hair sit higher).
  static std::vector<std::string> readout() { return minilines(171, 239); }
  // The plot square of the screen after a drawing step, row by row.
  static std::vector<rgb> drawnsquare();
};
