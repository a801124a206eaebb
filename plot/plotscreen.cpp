#include "plot/plotscreen.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "formula/bank.h"
#include "formula/token.h"
#include "plot/answers.h"
#include "gfx/font.h"
#include "gfx/surface.h"
#include "options/options.h"
#include "plot/plotwindow.h"
#include "shell/images.h"
#include "shell/loop.h"

// The eight stick directions in the order the Move mode tests them, each with its step
// in world terms: sx +1 is right, sy +1 is up (higher y, one pixel row up on screen).
struct direction {
  int button;
  int sx, sy;
};
static constexpr direction directions[8] = {
    {BTN_UP, 0, 1},    {BTN_UPRIGHT, 1, 1},    {BTN_RIGHT, 1, 0}, {BTN_DOWNRIGHT, 1, -1},
    {BTN_DOWN, 0, -1}, {BTN_DOWNLEFT, -1, -1}, {BTN_LEFT, -1, 0}, {BTN_UPLEFT, -1, 1},
};

// drawmode is read from the save file, so it may hold any 16-bit value: like `sprache`,
// 0 is the one value of its kind (Move) and every other value counts as Show. The toggle
// therefore always lands on 0 or 1 instead of 1 - drawmode, which would leave a stray
// value stuck in Show mode.
static bool showmode() { return drawmode != 0; }

static bool english() { return sprache != 0; }

// Paced stepping: one pixel per held direction for i = 1, 1 + movebreak, ... while
// i <= thetime, the limits applied by the caller after all steps. The steps are counted
// instead of looped; more than 480 of them carry any point that moves at all across the
// whole square to its limit, so capping there changes nothing and bounds the sums.
static void pacedmove(int* px, int* py) {
  int mb = movebreak < 1 ? 1 : movebreak;
  double n = thetime >= 1 ? std::floor((thetime - 1) / mb) + 1 : 0;
  if (n > 480) n = 480;
  int steps = static_cast<int>(n);  // 0..480 by the lines above
  int sx = 0, sy = 0;
  for (const direction& d : directions) {
    if (!keys[d.button]) continue;
    sx += d.sx;
    sy -= d.sy;  // rows grow downwards
  }
  *px += steps * sx;
  *py += steps * sy;
}

static void limit(int* v, int lo, int hi) {
  if (*v > hi) *v = hi;
  if (*v < lo) *v = lo;
}

// ---- The cross-hair's answers (Select and the stick click) ----
//
// Nothing here runs, and nothing drawn changes, until one of the two buttons is pressed:
// `fest` stays -1 and `aufpunkt` false.

static plotkurve kurven[255];
static int nkurven = 0;
static int fest = -1;          // snapped curve: place in `kurven`, -1 free
static bool aufpunkt = false;  // the cross-hair stands on `punkt`
static antwort punkt;
static int punktspalte = 0;    // the column it was put on
static antwortlage lage;       // the curves of the sampled window, made when first needed
static bool lagegueltig = false;

int answercurve() { return fest; }
bool answerpoint() { return aufpunkt; }

static void freigeben() {
  fest = -1;
  aufpunkt = false;
}

// The curves' programs and column values for the current window. The working formula is
// the one the plotter leaves; the bank's formulas pass through it and it is put back.
static void baue() {
  if (lagegueltig) return;
  double xs[240];
  for (int c = 0; c < 240; c++) xs[c] = columnx(c);
  antwortbeginn(&lage, xs, std::fmin(vonx, bisx), std::fmax(vonx, bisx));
  static unsigned short f[FORMEL_MAX];
  static double z[FORMEL_MAX];
  static unsigned char st[FORMEL_MAX];
  unsigned short n = fanzahl;
  std::memcpy(f, formel, sizeof f);
  std::memcpy(z, zahlen, sizeof z);
  std::memcpy(st, stellen, sizeof st);
  for (int i = 0; i < nkurven; i++) {
    if (kurven[i].bank >= 0) getformel(static_cast<unsigned char>(kurven[i].bank));
    // Before the first sampling of a window the plotter's values are not yet there.
    antwortkurve(&lage, neuplottern ? nullptr : kurven[i].werte);
  }
  fanzahl = n;
  std::memcpy(formel, f, sizeof f);
  std::memcpy(zahlen, z, sizeof z);
  std::memcpy(stellen, st, sizeof st);
  lagegueltig = true;
}

static int zeilevon(double y, int sonst) {
  double r = rowof(y);
  return r == r ? static_cast<int>(r) : sonst;  // rowof keeps a number within 0..239
}

// The column nearest to world x, within 0..239.
static int spaltevon(double wx) {
  double w = windoww();
  double c = std::floor((wx - std::fmin(vonx, bisx)) * 240 / w + 0.5);
  if (!(c >= 0)) c = 0;  // also NaN
  if (c > 239) c = 239;
  return static_cast<int>(c);
}

// The snapped curve's value at the cross-hair's column, by the evaluator.
static double festwert() { return antwortwert(&lage, fest, columnx(xx)); }

// Onto the curve nearest to the cross-hair in its column (row distance, a tie to the
// lower bank index); free when no curve is a number there.
static void schnappe() {
  baue();
  aufpunkt = false;
  int best = -1;
  double abstand = 0;
  for (int i = 0; i < nkurven; i++) {
    double r = rowof(lage.werte[i][xx]);
    if (r != r) continue;
    double d = std::fabs(r - yy);
    if (best < 0 || d < abstand) {
      best = i;
      abstand = d;
    }
  }
  fest = best;
  if (fest >= 0) yy = zeilevon(festwert(), yy);
}

// To the next curve above (richtung 1) or below (-1) at the column, by value, around.
static void wechsle(int richtung) {
  double wx = columnx(xx);
  double w[255];
  for (int i = 0; i < nkurven; i++) w[i] = antwortwert(&lage, i, wx);
  // Curves ordered by (value, index); those without a value here are left out.
  auto vor = [&](int a, int b) { return w[a] < w[b] || (w[a] == w[b] && a < b); };
  int next = -1;
  int ende = -1;  // the lowest (for up) or highest (for down), for the way around
  for (int i = 0; i < nkurven; i++) {
    if (i == fest || w[i] != w[i]) continue;
    bool jenseits = w[fest] != w[fest] || (richtung > 0 ? vor(fest, i) : vor(i, fest));
    if (jenseits && (next < 0 || (richtung > 0 ? vor(i, next) : vor(next, i)))) next = i;
    if (ende < 0 || (richtung > 0 ? vor(i, ende) : vor(ende, i))) ende = i;
  }
  if (next < 0) next = ende;
  if (next < 0) return;
  fest = next;
  aufpunkt = false;
  yy = zeilevon(w[fest], yy);
}

// To the next point of interest right of the cross-hair (after the last, the first).
static void springe() {
  baue();
  double ab = aufpunkt && punktspalte == xx ? punkt.x : columnx(xx);
  antwort p;
  if (!naechsteantwort(&lage, fest, ab, &p)) return;
  punkt = p;
  aufpunkt = true;
  xx = spaltevon(p.x);
  yy = zeilevon(p.y, yy);
  punktspalte = xx;
}

// Select and the stick click, and the snapped cross-hair's walk; true when they took
// this frame's movement.
static bool antworten() {
  // The cross-hair's column indexes the curves' columns below; Move mode never limits it.
  if (keys[BTN_SELECT] || keys[BTN_CLICK]) {
    limit(&xx, 0, 239);
    limit(&yy, 0, 239);
  }
  if (keys[BTN_SELECT]) {
    keys[BTN_SELECT] = 0;
    if (!showmode()) {
      drawmode = 1;
      schnappe();
    } else if (fest >= 0) {
      freigeben();
    } else {
      schnappe();
    }
  }
  if (keys[BTN_CLICK]) {
    keys[BTN_CLICK] = 0;
    if (!showmode()) drawmode = 1;
    springe();
  }
  if (!showmode()) freigeben();
  if (fest < 0 || !showmode()) return false;
  baue();
  if (fest >= nkurven) {
    freigeben();
    return false;
  }
  if (keys[BTN_UP]) {
    keys[BTN_UP] = 0;
    wechsle(1);
  }
  if (keys[BTN_DOWN]) {
    keys[BTN_DOWN] = 0;
    wechsle(-1);
  }
  int px = xx, py = yy;
  pacedmove(&px, &py);
  limit(&px, 0, 239);
  if (px != xx) {
    xx = px;
    aufpunkt = false;
  }
  if (!aufpunkt) yy = zeilevon(festwert(), yy);
  return true;
}

// Sampling changes the curves' columns: the answers' set is made again. A window that
// changed leaves a point's column behind, so the cross-hair is no longer on it; a snapped
// cross-hair goes to its curve's row in the new window at once, before this frame's legend.
static void abtasten(void (*sample)()) {
  sample();
  lagegueltig = false;
  aufpunkt = false;
  if (fest < 0 || !showmode()) return;
  baue();
  if (fest < nkurven) yy = zeilevon(festwert(), yy);
}

bool applyzoom() {
  if (zx1 == zx2 || zy1 == zy2) return false;
  double w = windoww(), h = windowh();
  double d = (w * (zx2 - zx1)) / 240;
  vonx = (zx1 * w) / 240 + vonx;
  bisx = vonx + d;
  d = (h * (zy2 - zy1)) / 240;
  vony = ((240 - zy2) * h) / 240 + vony;
  bisy = vony + d;
  return true;
}

void zoomout() {
  vonx = vonx - std::fabs(vonx / 2);
  vony = vony - std::fabs(vony / 2);
  bisx = bisx + std::fabs(bisx / 2);
  bisy = bisy + std::fabs(bisy / 2);
}

void resetwindow() {
  vonx = -6;
  vony = -6;
  bisx = 6;
  bisy = 6;
}

// One pan step in Move mode. The shift is added or subtracted, never multiplied by 0, so
// an infinite window pans without turning a bound into NaN.
static void pan(const direction& d, double dx, double dy) {
  if (d.sy > 0) { vony += dy; bisy += dy; }
  if (d.sy < 0) { vony -= dy; bisy -= dy; }
  if (d.sx > 0) { vonx += dx; bisx += dx; }
  if (d.sx < 0) { vonx -= dx; bisx -= dx; }
}

void plotinput(void (*sample)(), int (*curves)(plotkurve out[255])) {
  nkurven = curves(kurven);
  if (keys[BTN_X] || keys[BTN_START]) {
    keys[BTN_X] = 0;
    keys[BTN_START] = 0;
    drawdone = 1;  // the rest of this frame still runs
  }
  if (keys[BTN_VOLUP]) {
    keys[BTN_VOLUP] = 0;
    movebreak = movebreak - 1;
    if (movebreak <= 0) movebreak = 3;
  }
  if (keys[BTN_VOLDOWN]) {
    keys[BTN_VOLDOWN] = 0;
    movebreak = movebreak + 1;
    if (movebreak >= 4) movebreak = 1;
  }

  int began = inzoomplus;
  if (inzoomplus == 2) {
    if (keys[BTN_A]) {
      keys[BTN_A] = 0;
      inzoomplus = 0;
      if (applyzoom()) neuplottern = 1;
    } else {
      pacedmove(&zx2, &zy2);
      if (zx2 > 239) zx2 = 239;
      if (zy2 > 239) zy2 = 239;
      if (zx2 < zx1) zx2 = zx1;
      if (zy2 < zy1) zy2 = zy1;
    }
  }
  if (inzoomplus == 1) {
    if (keys[BTN_A]) {
      keys[BTN_A] = 0;
      inzoomplus = 2;
      zx2 = zx1;
      zy2 = zy1;
    } else {
      pacedmove(&zx1, &zy1);
      limit(&zx1, 0, 239);
      limit(&zy1, 0, 239);
    }
  }
  // While a corner is being placed the other keys wait, except in a frame that has to
  // sample (the first one after entry, or a zoom just applied).
  if ((began == 1 || began == 2) && !neuplottern) return;

  if (keys[BTN_R] && done == 0) {
    keys[BTN_R] = 0;
    mainoptions();
  }
  if (keys[BTN_L] && done == 0) {
    keys[BTN_L] = 0;
    drawmode = showmode() ? 0 : 1;
  }

  bool gefuehrt = antworten();
  if (!showmode()) {
    double dy = std::fabs(vony - bisy) * prozent;
    double dx = std::fabs(vonx - bisx) * prozent;
    for (const direction& d : directions) {
      if (!keys[d.button]) continue;
      keys[d.button] = 0;
      pan(d, dx, dy);
      neuplottern = 1;
    }
  } else if (!gefuehrt) {
    int altx = xx, alty = yy;
    pacedmove(&xx, &yy);
    limit(&xx, 0, 239);
    limit(&yy, 0, 239);
    if (xx != altx || yy != alty) aufpunkt = false;
  }

  if (keys[BTN_A]) {
    if (!showmode()) {
      zx1 = 0;
      zy1 = 0;
      inzoomplus = 1;
    } else {
      zx1 = zx2 = xx;
      zy1 = zy2 = yy;
      inzoomplus = 2;
    }
    keys[BTN_A] = 0;
    // A ends the step before B and Y, but a window changed earlier in this frame (a pan)
    // is still sampled: the frame's end clears `neuplottern`, and skipping the sampling
    // here would leave the old curves standing in the moved window.
    if (neuplottern) abtasten(sample);
    return;
  }
  if (keys[BTN_B]) {
    zoomout();
    neuplottern = 1;
    keys[BTN_B] = 0;
  }
  if (keys[BTN_Y]) {
    resetwindow();
    neuplottern = 1;
    keys[BTN_Y] = 0;
  }
  if (neuplottern) abtasten(sample);
}

// Texts are cut to their 256-byte buffer by snprintf: a bound of 1e300 prints 300-odd
// digits with "%.3f", of which only the first ten fit beside the square anyway.
static legendtext& addline(legendtext out[], int* n, int x, int y, bool mini) {
  legendtext& l = out[(*n)++];
  l.x = x;
  l.y = y;
  l.mini = mini;
  l.text[0] = '\0';
  l.farbe = -1;
  return l;
}

// A read-out of an infinite window is NaN, whose sign bit the processor chooses; printf
// shows it as "-nan" or "nan" by that bit, so the legend shows the one quiet NaN.
static double shown(double v) {
  return std::isnan(v) ? std::numeric_limits<double>::quiet_NaN() : v;
}

// The number a curve goes by: its place in the bank, counted from 1 (the single
// plotter's working formula is curve 1).
static int kurvennummer(int i) { return i >= 0 && i < nkurven && kurven[i].bank >= 0 ? kurven[i].bank + 1 : 1; }

// The read-out of the answers in the mini font: the curve or the point's kind, X, Y.
static void answerlines(legendtext out[], int* n) {
  legendtext& kopf = addline(out, n, 240, 183, true);
  legendtext& lx = addline(out, n, 240, 191, true);
  legendtext& ly = addline(out, n, 240, 199, true);
  if (aufpunkt) {
    static const char* const namen[2][6] = {
        {"Schnittpunkt", "Nullstelle", "Minimum", "Maximum", "Kurvenende", "y-Achse"},
        {"Intersection", "Zero", "Minimum", "Maximum", "End of curve", "y axis"}};
    int art = punkt.art >= 0 && punkt.art < 6 ? punkt.art : 1;
    const char* name = namen[english() ? 1 : 0][art];
    if (punkt.andere >= 0)
      std::snprintf(kopf.text, 256, "%s %d/%d", name, kurvennummer(punkt.kurve), kurvennummer(punkt.andere));
    else
      std::snprintf(kopf.text, 256, "%s %d", name, kurvennummer(punkt.kurve));
    if (punkt.kurve >= 0 && punkt.kurve < nkurven) kopf.farbe = kurven[punkt.kurve].farbe;
    std::snprintf(lx.text, 256, "X:%.10g", shown(punkt.x));
    std::snprintf(ly.text, 256, "Y:%.10g", shown(punkt.y));
    return;
  }
  std::snprintf(kopf.text, 256, "%s %d", english() ? "Curve" : "Kurve", kurvennummer(fest));
  if (fest < nkurven) kopf.farbe = kurven[fest].farbe;
  double wx = columnx(xx);
  double wy = lagegueltig && fest < nkurven ? festwert() : std::numeric_limits<double>::quiet_NaN();
  std::snprintf(lx.text, 256, "X:%.10g", shown(wx));
  if (wy == wy)
    std::snprintf(ly.text, 256, "Y:%.10g", wy);
  else
    std::snprintf(ly.text, 256, "Y: %s", english() ? "not a number" : "keine Zahl");
}

int legendtexts(legendtext out[16]) {
  int n = 0;
  if (neuplottern) {
    legendtext& l = addline(out, &n, 240, 0, false);
    std::snprintf(l.text, sizeof l.text, "%s", english() ? "Solving..." : "Berechne...");
  }
  std::snprintf(addline(out, &n, 245, 75, false).text, 256, "(A):");
  std::snprintf(addline(out, &n, 245, 110, false).text, 256, "(B):");
  std::snprintf(addline(out, &n, 245, 145, false).text, 256, "(Y):");
  if (!showmode()) {
    std::snprintf(addline(out, &n, 240, 170, false).text, 256, "Mode: Move");
    std::snprintf(addline(out, &n, 250, 190, false).text, 256, english() ? "with %.0f~" : "mit %.0f~",
                  100 * prozent);
  } else {
    std::snprintf(addline(out, &n, 240, 170, false).text, 256, "Mode: Show");
    if (aufpunkt || fest >= 0) {
      answerlines(out, &n);
    } else {
      std::snprintf(addline(out, &n, 240, 184, false).text, 256, "X: %f", shown(columnx(xx)));
      std::snprintf(addline(out, &n, 240, 196, false).text, 256, "Y: %f", shown(rowy(yy)));
    }
  }
  std::snprintf(addline(out, &n, 240, 210, false).text, 256, "Spd: %d", 4 - movebreak);
  std::snprintf(addline(out, &n, 290, 210, false).text, 256, "(X):");
  std::snprintf(addline(out, &n, 270, 225, false).text, 256, "%s", english() ? "Back" : "Zur\xfc" "ck");
  return n;
}

int boundtexts(legendtext out[8]) {
  struct bound {
    const char* format;
    double value;
    const char* word;
  };
  const bound bounds[4] = {
      {"x :%.3f", vonx, "min"}, {"x :%.3f", bisx, "max"}, {"y :%.3f", vony, "min"}, {"y :%.3f", bisy, "max"}};
  int n = 0;
  for (int i = 0; i < 4; i++) {
    std::snprintf(addline(out, &n, 244, 5 + 15 * i, false).text, 256, bounds[i].format, shown(bounds[i].value));
    std::snprintf(addline(out, &n, 250, 15 + 15 * i, true).text, 256, "%s", bounds[i].word);
  }
  return n;
}

// Shows the lit pixels of a text's cells in a curve colour (the legend's ground is black).
static void faerbe(const legendtext& l) {
  if (l.farbe < 0 || l.farbe >= 15) return;
  const unsigned char* f = plotfarben[l.farbe];
  int breite = static_cast<int>(std::strlen(l.text)) * (l.mini ? 4 : 8);
  tint(screen, l.x, l.y, breite, l.mini ? 7 : 11, f[2], f[1], f[0]);
}

static void drawlines(const legendtext lines[], int n) {
  for (int i = 0; i < n; i++) {
    if (lines[i].mini)
      outtextxymini(screen, lines[i].x, lines[i].y, lines[i].text);
    else
      outtextxyklein(screen, lines[i].x, lines[i].y, lines[i].text);
    faerbe(lines[i]);
  }
}

static void zoomoutline() {
  bool lock = SDL_MUSTLOCK(screen);
  if (lock) SDL_LockSurface(screen);
  for (int c = zx1 + 1; c < zx2; c++) {
    putpixel16(screen, c, zy1, 255, 255, 255);
    putpixel16(screen, c, zy2, 255, 255, 255);
  }
  for (int r = zy1 + 1; r < zy2; r++) {
    putpixel16(screen, zx1, r, 255, 255, 255);
    putpixel16(screen, zx2, r, 255, 255, 255);
  }
  if (lock) SDL_UnlockSurface(screen);
}

void plotdraw(void (*render)()) {
  if (!screen) return;
  if (neuplottern) render();
  // Without a plot surface (SDL could not make one) nothing is rendered; the square is
  // shown black so that the legend still sits on a clean screen.
  if (plotter)
    drawimage(screen, 0, 0, plotter);
  else
    eraseall(screen, SDL_MapRGB(screen->format, 0, 0, 0));
  if (inzoomplus == 2) zoomoutline();

  legendtext lines[16];
  drawlines(lines, legendtexts(lines));
  drawimage(screen, 280, 65, plus);
  drawimage(screen, 280, 100, minus);
  drawimage(screen, 280, 135, normal);

  // The cross-hair image is centred 3 pixels right of and below its top-left corner.
  if (showmode()) drawimage(screen, xx - 3, yy - 3, cursor);
  if (inzoomplus == 1 || inzoomplus == 2) drawimage(screen, zx1 - 3, zy1 - 3, cursor);
  if (inzoomplus == 2) drawimage(screen, zx2 - 3, zy2 - 3, cursor);

  legendtext bounds[8];
  drawlines(bounds, boundtexts(bounds));
  imageflip(screen);
}

// The plotter's drawing step, run by the loop; every frame ends with the flag cleared.
static void (*drawing)() = nullptr;
static void drawthenclear() {
  drawing();
  neuplottern = 0;
}

void plotscreen(void (*input)(), void (*drawstep)()) {
  freigeben();
  lagegueltig = false;
  resetwindow();
  xx = 120;
  yy = 120;
  openplotter();
  neuplottern = 1;
  drawdone = 0;
  drawing = drawstep;
  screenloop(&drawdone, input, drawthenclear);
  closeplotter();
}
