#include "plot/plotwindow.h"

#include <cmath>
#include <cstring>

#include "formula/program.h"
#include "formula/rechne.h"
#include "formula/toint.h"
#include "gfx/surface.h"

// A first start's window, -6..6 on both axes, with the cursor in the middle of the square.
static constexpr double WINDOW_START = 6;
static constexpr int CURSOR_START = 120;
static constexpr int MOVEBREAK_START = 1;

double vonx = -WINDOW_START, bisx = WINDOW_START, vony = -WINDOW_START, bisy = WINDOW_START;
SDL_Surface* plotter = nullptr;
double positionen[240];
double morepositionen[255][240];
unsigned char neuplottern = 0;
int drawdone = 0;
int xx = CURSOR_START, yy = CURSOR_START;
int inzoomplus = 0;
int zx1 = 0, zy1 = 0, zx2 = 0, zy2 = 0;
int movebreak = MOVEBREAK_START;
double spaltenwerte[240];
double homevonx = -WINDOW_START, homebisx = WINDOW_START, homevony = -WINDOW_START,
       homebisy = WINDOW_START;

void resethomewindow() {
  homevonx = homevony = -WINDOW_START;
  homebisx = homebisy = WINDOW_START;
}

void plotwindowreset() {
  vonx = vony = -WINDOW_START;
  bisx = bisy = WINDOW_START;
  std::memset(positionen, 0, sizeof positionen);
  std::memset(morepositionen, 0, sizeof morepositionen);
  neuplottern = 0;
  drawdone = 0;
  xx = yy = CURSOR_START;
  inzoomplus = 0;
  zx1 = zy1 = zx2 = zy2 = 0;
  movebreak = MOVEBREAK_START;
  std::memset(spaltenwerte, 0, sizeof spaltenwerte);
  resethomewindow();
}

const unsigned char plotfarben[15][3] = {
    {255, 255, 255},  // white
    {192, 192, 192},  // light grey
    {128, 128, 128},  // grey
    {0, 0, 255},      // red
    {0, 0, 128},      // dark red
    {0, 255, 255},    // yellow
    {0, 128, 128},    // olive
    {0, 255, 0},      // green
    {0, 128, 0},      // dark green
    {255, 255, 0},    // cyan
    {128, 128, 0},    // teal
    {255, 0, 64},     // blue with a violet tint
    {128, 0, 0},      // navy
    {255, 0, 255},    // magenta
    {128, 0, 128},    // purple
};

// A plot-square index 0..239 for a position computed in doubles: rounding in windows of
// extreme size can put an axis or a run end exactly on 240, which is limited to the last
// column/row. Never called with NaN; toint makes the conversion safe anyway.
static int squareindex(double v) {
  if (v < 0) v = 0;
  if (v > 239) v = 239;
  return toint(v);
}

void putpixel2(int px, int py, int c) {
  if (c < 0 || c > 14) return;
  putpixel(plotter, px, py, plotfarben[c][0], plotfarben[c][1], plotfarben[c][2]);
}

double windoww() { return std::fabs(bisx - vonx); }
double windowh() { return std::fabs(bisy - vony); }

double columnx(int c) { return (c * windoww()) / 240 + vonx; }

double rowat(double y) { return 240 - ((y - vony) * 240) / windowh(); }

double rowof(double y) {
  double p = rowat(y);
  // Comparisons are false for NaN, so a value that is not a number stays NaN here;
  // columnrun refuses to draw it.
  if (p < 0) p = 0;
  if (p > 239) p = 239;
  return p;
}

double rowy(int r) { return ((240 - r) * windowh()) / 240 + vony; }

// The axes: a window that does not span 0, or an axis position that is not a number
// (an infinite window), has no axis.
int yaxiscolumn() {
  if (!(vonx < 0 && bisx > 0)) return -1;
  double v = (-vonx / windoww()) * 240;
  if (std::isnan(v)) return -1;
  return squareindex(std::trunc(v));
}

int xaxisrow() {
  if (!(vony < 0 && bisy > 0)) return -1;
  double v = 240 - (-vony / windowh()) * 240;
  if (std::isnan(v)) return -1;
  return squareindex(std::trunc(v));
}

void sampleformel(double cache[240]) {
  // The compiled sampler: the same values as setting x and calling rechne per column.
  for (int c = 0; c < 240; c++) cache[c] = columnx(c);
  rechnespalten(cache, cache);
  std::memcpy(spaltenwerte, cache, sizeof spaltenwerte);
  for (int c = 0; c < 240; c++) cache[c] = rowof(cache[c]);
}

// The column draws k = trunc(a), trunc(a) + 1, ... while k < b when a < b; k = trunc(a),
// trunc(a) - 1, ... while k > b when a > b; and trunc(a) in every case. That is one
// contiguous range, computed here in closed form. A NaN row at this column (a sampled
// value that is not a number) draws nothing, so the column is empty; a NaN at the next
// column compares false both ways and leaves just the point at trunc(a), the visible end
// of a curve that stops there. Rows outside the square are never returned.
bool columnrun(double a, double b, int* lo, int* hi) {
  if (std::isnan(a)) return false;
  int ta = toint(a);
  if (ta < 0 || ta > 239) return false;
  *lo = ta;
  *hi = ta;
  if (a < b) {
    double last = std::ceil(b) - 1;  // the largest whole k with k < b, at least ta
    *hi = squareindex(last);
  } else if (a > b) {
    double first = std::floor(b) + 1;  // the smallest whole k with k > b
    if (first < ta) *lo = squareindex(first);
  }
  return true;
}

void renderplot(const double* const caches[], const unsigned char colours[], int count) {
  if (!plotter) return;
  eraseall(plotter, SDL_MapRGB(plotter->format, 0, 0, 0));
  SDL_LockSurface(plotter);
  for (int c = 1; c <= 238; c++) {
    for (int i = 0; i < count; i++) {
      int lo, hi;
      if (!columnrun(caches[i][c], caches[i][c + 1], &lo, &hi)) continue;
      for (int k = lo; k <= hi; k++) putpixel2(c, k, colours[i]);
    }
    // The frame after the curves of the same column, so a curve outside the window
    // leaves no mark on the edge rows. The corners stay black.
    putpixel(plotter, c, 0, 63, 63, 63);
    putpixel(plotter, c, 239, 63, 63, 63);
    putpixel(plotter, 0, c, 63, 63, 63);
    putpixel(plotter, 239, c, 63, 63, 63);
  }
  int ax = yaxiscolumn();
  if (ax >= 0)
    for (int r = 0; r < 240; r++) putpixel(plotter, ax, r, 255, 255, 255);
  int ay = xaxisrow();
  if (ay >= 0)
    for (int c = 0; c < 240; c++) putpixel(plotter, c, ay, 255, 255, 255);
  SDL_UnlockSurface(plotter);
}

void openplotter() {
  closeplotter();  // never two at once
  plotter = SDL_CreateRGBSurface(0, 320, 240, 24, 0xFF, 0xFF00, 0xFF0000, 0);
}

void closeplotter() {
  if (plotter) SDL_FreeSurface(plotter);
  plotter = nullptr;
}
