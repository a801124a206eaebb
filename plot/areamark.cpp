#include "plot/areamark.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "formula/bank.h"
#include "gfx/surface.h"
#include "options/options.h"
#include "plot/crosshair.h"
#include "plot/plotscreen.h"
#include "plot/plotwindow.h"
#include "shell/images.h"

static int marks = 0;
static int areacurve = -1;  // place in the plotters' list of the curve whose area it is
static double first = 0, second = 0;

// The last integral and what it was worked out for: walking the cross-hair asks again
// every frame, and a long formula takes milliseconds.
static bool known = false;
static int knowncurve = -1;
static double knowna = 0, knownb = 0;
static arearesult knownresult = {AREA_UNSURE, 0, 0, 0};

void areamarkreset() {
  marks = 0;
  areacurve = -1;
  first = second = 0;
  known = false;
}

int areamarks() { return marks; }

void areamarkpress() {
  if (marks == 0) {
    marks = 1;
    first = crosshairx();
    areacurve = answercurve();
  } else if (marks == 1) {
    marks = 2;
    second = crosshairx();
    areacurve = answercurve();
  } else {
    areamarkreset();
  }
}

bool areabounds(int* curve, double* a, double* b) {
  if (marks == 0) return false;
  // While the second bound is open, the area is the snapped curve's, up to the cross-hair.
  *curve = marks == 1 ? answercurve() : areacurve;
  *a = first;
  *b = marks == 1 ? crosshairx() : second;
  return *curve >= 0 && *curve < curvecount();
}

arearesult areanow() {
  int curve;
  double a, b;
  if (!areabounds(&curve, &a, &b)) return {AREA_UNSURE, 0, 0, 0};
  if (known && curve == knowncurve && a == knowna && b == knownb) return knownresult;
  punktprogramm* p = curveprogram(curve);
  knownresult = p ? areaof(*p, a, b) : arearesult{AREA_UNSURE, 0, 0, 0};
  known = true;
  knowncurve = curve;
  knowna = a;
  knownb = b;
  return knownresult;
}

void drawareashade() {
  int curve;
  double a, b;
  if (!screen || !areabounds(&curve, &a, &b)) return;
  const plotcurve& pc = plottedcurve(curve);
  if (!pc.values || pc.colour >= 15) return;
  const unsigned char* f = plotfarben[pc.colour];  // putpixel's order: blue, green, red shown
  Uint16 shade = static_cast<Uint16>(mapcolour(screen, f[2] / 2, f[1] / 2, f[0] / 2));
  double lo = std::fmin(a, b), hi = std::fmax(a, b);
  double axis = rowat(0);
  if (axis != axis) return;
  bool lock = SDL_MUSTLOCK(screen);
  if (lock && SDL_LockSurface(screen) != 0) return;
  // The columns the plot square renders (1..238) whose x lies between the bounds.
  for (int c = 1; c <= 238; c++) {
    double cx = columnx(c);
    if (!(cx >= lo && cx <= hi)) continue;
    double v = pc.values[c];
    if (!std::isfinite(v) || v == 0) continue;
    double r = rowat(v);
    if (r != r) continue;
    // Rows between the curve and the axis, limited to the square before they become ints.
    double top = std::fmax(-1.0, std::fmin(240.0, std::fmin(r, axis)));
    double bottom = std::fmax(-1.0, std::fmin(240.0, std::fmax(r, axis)));
    int from = std::max(1, static_cast<int>(std::floor(top)));
    int to = std::min(238, static_cast<int>(std::ceil(bottom)) - 1);
    for (int k = from; k <= to; k++)
      if (v > 0 || k % 2 == 0) setpixel16(screen, c, k, shade, true);
  }
  if (lock) SDL_UnlockSurface(screen);
}

static bool english() { return sprache != 0; }

void areatexts(legendtext* out, int* n, int y) {
  int curve;
  double a, b;
  if (!areabounds(&curve, &a, &b)) return;
  arearesult r = areanow();
  legendtext& value = legendline(out, n, 246, y, true);
  value.integral = true;
  value.farbe = plottedcurve(curve).colour;
  // By areaverdict; Latin-1 0xDF is the sharp s.
  static const char* const verdicts[2][5] = {
      {"", "nicht definiert", "divergiert", "nicht sicher", "zu gro\xdf"},
      {"", "not defined", "diverges", "not sure", "too large"}};
  if (r.verdict == AREA_VALUE) {
    std::snprintf(value.text, 256, "=%.10g", r.value == 0 ? 0.0 : r.value);
  } else {
    int v = r.verdict > AREA_VALUE && r.verdict <= AREA_TOOLARGE ? r.verdict : AREA_UNSURE;
    std::snprintf(value.text, 256, "%s", verdicts[english() ? 1 : 0][v]);
  }
  std::snprintf(legendline(out, n, 240, y + 7, true).text, 256, "a:%.10g", shownnumber(a));
  std::snprintf(legendline(out, n, 240, y + 14, true).text, 256, "b:%.10g", shownnumber(b));
}
