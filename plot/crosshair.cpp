#include "plot/crosshair.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "formula/bank.h"
#include "formula/slope.h"
#include "formula/token.h"
#include "options/options.h"
#include "plot/answers.h"
#include "plot/plotscreen.h"
#include "plot/plotwindow.h"
#include "shell/loop.h"

static plotcurve curvelist[255];
static int ncurves = 0;
static int snapped = -1;      // snapped curve: place in `curvelist`, -1 free
static bool onpoint = false;  // the cross-hair stands on `point`
static antwort point;
static int pointcolumn = 0;    // the column it was put on
static antwortlage answerset;  // the curves of the sampled window, made when first needed
static bool answersetvalid = false;

int answercurve() { return snapped; }
bool answerpoint() { return onpoint; }
int curvecount() { return ncurves; }
const plotcurve& plottedcurve(int curve) {
  return curvelist[curve < 0 || curve >= ncurves ? 0 : curve];
}

static void release() {
  snapped = -1;
  onpoint = false;
}

void crosshairreset() {
  release();
  answersetvalid = false;
}

void crosshaircurves(int (*curves)(plotcurve out[255])) { ncurves = curves(curvelist); }

static bool english() { return sprache != 0; }

static void limit(int* v, int lo, int hi) {
  if (*v > hi) *v = hi;
  if (*v < lo) *v = lo;
}

static void build();

double crosshairx() { return onpoint ? point.x : columnx(xx); }

punktprogramm* curveprogram(int curve) {
  if (curve < 0 || curve >= ncurves) return nullptr;
  build();
  if (curve >= static_cast<int>(answerset.kurven.size())) return nullptr;
  return &answerset.kurven[curve];
}

// The curves' programs and column values for the current window. The working formula is
// the one the plotter leaves; the bank's formulas pass through it and it is put back.
static void build() {
  if (answersetvalid) return;
  double xs[240];
  for (int c = 0; c < 240; c++) xs[c] = columnx(c);
  antwortbeginn(&answerset, xs, std::fmin(vonx, bisx), std::fmax(vonx, bisx));
  static unsigned short f[FORMEL_MAX];
  static double z[FORMEL_MAX];
  static unsigned char st[FORMEL_MAX];
  unsigned short n = fanzahl;
  std::memcpy(f, formel, sizeof f);
  std::memcpy(z, zahlen, sizeof z);
  std::memcpy(st, stellen, sizeof st);
  for (int i = 0; i < ncurves; i++) {
    if (curvelist[i].bank >= 0) getformel(static_cast<unsigned char>(curvelist[i].bank));
    // Before the first sampling of a window the plotter's values are not yet there.
    antwortkurve(&answerset, neuplottern ? nullptr : curvelist[i].values);
  }
  fanzahl = n;
  std::memcpy(formel, f, sizeof f);
  std::memcpy(zahlen, z, sizeof z);
  std::memcpy(stellen, st, sizeof st);
  answersetvalid = true;
}

static int rowfor(double y, int otherwise) {
  double r = rowof(y);
  return r == r ? static_cast<int>(r) : otherwise;  // rowof keeps a number within 0..239
}

// The column nearest to world x, within 0..239.
static int columnfor(double wx) {
  double w = windoww();
  double c = std::floor((wx - std::fmin(vonx, bisx)) * 240 / w + 0.5);
  if (!(c >= 0)) c = 0;  // also NaN
  if (c > 239) c = 239;
  return static_cast<int>(c);
}

// The snapped curve's value at the cross-hair's column, by the evaluator.
static double snappedvalue() { return antwortwert(&answerset, snapped, columnx(xx)); }

// Onto the curve nearest to the cross-hair in its column (row distance, a tie to the
// lower bank index); free when no curve is a number there.
static void snap() {
  build();
  onpoint = false;
  int best = -1;
  double distance = 0;
  for (int i = 0; i < ncurves; i++) {
    double r = rowof(answerset.werte[i][xx]);
    if (r != r) continue;
    double d = std::fabs(r - yy);
    if (best < 0 || d < distance) {
      best = i;
      distance = d;
    }
  }
  snapped = best;
  if (snapped >= 0) yy = rowfor(snappedvalue(), yy);
}

// To the next curve above (direction 1) or below (-1) at the column, by value, around.
static void changecurve(int direction) {
  double wx = columnx(xx);
  double w[255];
  for (int i = 0; i < ncurves; i++) w[i] = antwortwert(&answerset, i, wx);
  // Curves ordered by (value, index); those without a value here are left out.
  auto before = [&](int a, int b) { return w[a] < w[b] || (w[a] == w[b] && a < b); };
  int next = -1;
  int end = -1;  // the lowest (for up) or highest (for down), for the way around
  for (int i = 0; i < ncurves; i++) {
    if (i == snapped || w[i] != w[i]) continue;
    bool beyond =
        w[snapped] != w[snapped] || (direction > 0 ? before(snapped, i) : before(i, snapped));
    if (beyond && (next < 0 || (direction > 0 ? before(i, next) : before(next, i)))) next = i;
    if (end < 0 || (direction > 0 ? before(i, end) : before(end, i))) end = i;
  }
  if (next < 0) next = end;
  if (next < 0) return;
  snapped = next;
  onpoint = false;
  yy = rowfor(w[snapped], yy);
}

// To the next point of interest right of the cross-hair (after the last, the first).
static void jump() {
  build();
  double from = onpoint && pointcolumn == xx ? point.x : columnx(xx);
  antwort p;
  if (!naechsteantwort(&answerset, snapped, from, &p)) return;
  point = p;
  onpoint = true;
  xx = columnfor(p.x);
  yy = rowfor(p.y, yy);
  pointcolumn = xx;
}

bool crosshairinput() {
  // The cross-hair's column indexes the curves' columns below; Move mode never limits it.
  if (keys[BTN_SELECT] || keys[BTN_CLICK]) {
    limit(&xx, 0, 239);
    limit(&yy, 0, 239);
  }
  if (keys[BTN_SELECT]) {
    keys[BTN_SELECT] = 0;
    if (!showmode()) {
      drawmode = 1;
      snap();
    } else if (snapped >= 0) {
      release();
    } else {
      snap();
    }
  }
  if (keys[BTN_CLICK]) {
    keys[BTN_CLICK] = 0;
    if (!showmode()) drawmode = 1;
    jump();
  }
  if (!showmode()) release();
  if (snapped < 0 || !showmode()) return false;
  build();
  if (snapped >= ncurves) {
    release();
    return false;
  }
  if (keys[BTN_UP]) {
    keys[BTN_UP] = 0;
    changecurve(1);
  }
  if (keys[BTN_DOWN]) {
    keys[BTN_DOWN] = 0;
    changecurve(-1);
  }
  int px = xx, py = yy;
  pacedmove(&px, &py);
  limit(&px, 0, 239);
  if (px != xx) {
    xx = px;
    onpoint = false;
  }
  if (!onpoint) yy = rowfor(snappedvalue(), yy);
  return true;
}

void crosshairmoved() { onpoint = false; }

// A window that changed leaves a point's column behind, so the cross-hair is no longer on
// it; a snapped cross-hair goes to its curve's row in the new window at once, before this
// frame's legend.
void crosshairsampled() {
  answersetvalid = false;
  onpoint = false;
  if (snapped < 0 || !showmode()) return;
  build();
  if (snapped < ncurves) yy = rowfor(snappedvalue(), yy);
}

// The number a curve goes by: its place in the bank, counted from 1 (the single
// plotter's working formula is curve 1).
static int curvenumber(int i) {
  return i >= 0 && i < ncurves && curvelist[i].bank >= 0 ? curvelist[i].bank + 1 : 1;
}

bool crosshairtexts(legendtext* out, int* n) {
  if (!onpoint && snapped < 0) return false;
  // On one curve the read-out gains its slope as a fourth line; the four lines then sit
  // closer, between the mode and the speed.
  int curve =
      onpoint ? (point.andere < 0 && point.art != ART_MAYBEMORE ? point.kurve : -1) : snapped;
  bool withslope = answersetvalid && curve >= 0 && curve < ncurves &&
                   curve < static_cast<int>(answerset.kurven.size());
  int top = withslope ? 181 : 183, step = withslope ? 7 : 8;
  legendtext& head = legendline(out, n, 240, top, true);
  legendtext& lx = legendline(out, n, 240, top + step, true);
  legendtext& ly = legendline(out, n, 240, top + 2 * step, true);
  if (withslope) {
    double at = onpoint ? point.x : columnx(xx);
    slope m = slopeat(answerset.kurven[curve], at);
    legendtext& lm = legendline(out, n, 240, top + 3 * step, true);
    if (m.exists) std::snprintf(lm.text, 256, "dy/dx:%.9g", m.value == 0 ? 0.0 : m.value);
    else std::snprintf(lm.text, 256, "%s", english() ? "no slope" : "keine Steigung");
  }
  if (onpoint) {
    // By antwortart; the last is where the search ran out of time and cannot say more.
    static const char* const names[2][7] = {{"Schnittpunkt", "Nullstelle", "Minimum", "Maximum",
                                             "Kurvenende", "y-Achse", "Vielleicht mehr hier"},
                                            {"Intersection", "Zero", "Minimum", "Maximum",
                                             "End of curve", "y axis", "Maybe more here"}};
    int kind = point.art >= 0 && point.art < 7 ? point.art : 1;
    const char* name = names[english() ? 1 : 0][kind];
    if (point.art == ART_MAYBEMORE) std::snprintf(head.text, 256, "%s", name);
    else if (point.andere >= 0)
      std::snprintf(head.text, 256, "%s %d/%d", name, curvenumber(point.kurve),
                    curvenumber(point.andere));
    else std::snprintf(head.text, 256, "%s %d", name, curvenumber(point.kurve));
    if (point.kurve >= 0 && point.kurve < ncurves) head.farbe = curvelist[point.kurve].colour;
    std::snprintf(lx.text, 256, "X:%.10g", shownnumber(point.x));
    std::snprintf(ly.text, 256, "Y:%.10g", shownnumber(point.y));
    return true;
  }
  std::snprintf(head.text, 256, "%s %d", english() ? "Curve" : "Kurve", curvenumber(snapped));
  if (snapped < ncurves) head.farbe = curvelist[snapped].colour;
  double wx = columnx(xx);
  double wy = answersetvalid && snapped < ncurves ? snappedvalue()
                                                  : std::numeric_limits<double>::quiet_NaN();
  std::snprintf(lx.text, 256, "X:%.10g", shownnumber(wx));
  if (wy == wy) std::snprintf(ly.text, 256, "Y:%.10g", wy);
  else std::snprintf(ly.text, 256, "Y: %s", english() ? "not a number" : "keine Zahl");
  return true;
}
