// Helpers for the tests of the screens (keypad, formula list, table): the dummy video screen
// with the repository's fonts and images, button presses, events for nested loops, the
// working formula, and checks of what the screen shows.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <initializer_list>

#include "support/fresh.h"

// A token for setformula: code, value and places (the last two only for numbers).
struct Tok {
  unsigned short code;
  double value = 0;
  unsigned char places = 0;
};

// Opens the 320 x 240 x 16 screen on the dummy driver once per process and loads the fonts
// and images from the source tree's data/ ($ZUVIK_SOURCE_DIR, else the tree this test was
// built from); true when the fonts loaded.
bool openscreen();
// Puts tokens into the working formula, cursor at the end.
void setformula(std::initializer_list<Tok> tokens);
// Queues a joystick button going down / a quit event, for a loop the step under test opens.
void pushbutton(int button);
void pushquit();
// Drops every queued event.
void flushevents();

// Whether the text, drawn in font 1..5 with its first cell at (x, y), shows on `screen`:
// every glyph pixel of every mapped byte has the sheet's colour there.
bool textshown(int font, int x, int y, const char* text);
// The same for one cell of the small font's sheet (the special glyphs of row 4).
bool smallcellshown(int col, int row, int x, int y);
// Whether any pixel of the rectangle differs from black.
bool inked(int x, int y, int w, int h);
// Whether the whole screen matches the reference screenshot at `path` (relative to the
// source tree). To write the screenshots anew after a deliberate change of the drawing or of
// data/, run the test with ZUVIK_UPDATE_REFERENCE=1, look at the new BMP files and commit them:
//   ZUVIK_UPDATE_REFERENCE=1 build/tests/edit/edit_tests --gtest_filter='*Reference*'
//   ZUVIK_UPDATE_REFERENCE=1 build/tests/home/list_tests --gtest_filter='*Reference*'
bool matchesreference(const char* path);
// Whether the rectangle of `screen` at (x, y) shows exactly the image's pixels.
bool imageshown(SDL_Surface* img, int x, int y, int w, int h);
