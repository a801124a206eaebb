#include "plot/plotscreen.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "formula/bank.h"
#include "gfx/font.h"
#include "gfx/surface.h"
#include "options/options.h"
#include "plot/areamark.h"
#include "plot/plotwindow.h"
#include "plot/tangent.h"
#include "shell/images.h"
#include "shell/loop.h"
#include "shell/platform.h"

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
bool showmode() { return drawmode != 0; }

static bool english() { return sprache != 0; }

bool snaptools() { return showmode() && answercurve() >= 0; }

// Paced stepping: one pixel per held direction for i = 1, 1 + movebreak, ... while
// i <= thetime, the limits applied by the caller after all steps. The steps are counted
// instead of looped; more than 480 of them carry any point that moves at all across the
// whole square to its limit, so capping there changes nothing and bounds the sums.
void pacedmove(int* px, int* py) {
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
  vonx = homevonx;
  vony = homevony;
  bisx = homebisx;
  bisy = homebisy;
}

// One pan step in Move mode. The shift is added or subtracted, never multiplied by 0, so
// an infinite window pans without turning a bound into NaN.
static void pan(const direction& d, double dx, double dy) {
  if (d.sy > 0) {
    vony += dy;
    bisy += dy;
  }
  if (d.sy < 0) {
    vony -= dy;
    bisy -= dy;
  }
  if (d.sx > 0) {
    vonx += dx;
    bisx += dx;
  }
  if (d.sx < 0) {
    vonx -= dx;
    bisx -= dx;
  }
}

// Sampling changes the curves' columns, and with them the cross-hair's answers.
static void resample(void (*sample)()) {
  sample();
  crosshairsampled();
}

void plotinput(void (*sample)(), int (*curves)(plotcurve out[255])) {
  crosshaircurves(curves);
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

  bool taken = crosshairinput();
  // Snapped, A and B belong to the area and the tangent (the zoom waits until Select frees
  // the cross-hair); free, both are gone.
  if (snaptools()) {
    if (keys[BTN_A]) {
      keys[BTN_A] = 0;
      areamarkpress();
    }
    if (keys[BTN_B]) {
      keys[BTN_B] = 0;
      tangenttoggle();
    }
  } else {
    areamarkreset();
    tangentreset();
  }
  if (!showmode()) {
    double dy = std::fabs(vony - bisy) * prozent;
    double dx = std::fabs(vonx - bisx) * prozent;
    for (const direction& d : directions) {
      if (!keys[d.button]) continue;
      keys[d.button] = 0;
      pan(d, dx, dy);
      neuplottern = 1;
    }
  } else if (!taken) {
    int altx = xx, alty = yy;
    pacedmove(&xx, &yy);
    limit(&xx, 0, 239);
    limit(&yy, 0, 239);
    if (xx != altx || yy != alty) crosshairmoved();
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
    if (neuplottern) resample(sample);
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
  if (neuplottern) resample(sample);
}

// Texts are cut to their 256-byte buffer by snprintf: a bound of 1e300 prints 300-odd
// digits with "%.3f", of which only the first ten fit beside the square anyway.
legendtext& legendline(legendtext out[], int* n, int x, int y, bool mini) {
  legendtext& l = out[(*n)++];
  l.x = x;
  l.y = y;
  l.mini = mini;
  l.text[0] = '\0';
  l.farbe = -1;
  l.integral = false;
  return l;
}

// A read-out of an infinite window is NaN, whose sign bit the processor chooses; printf
// shows it as "-nan" or "nan" by that bit, so the legend shows the one quiet NaN.
double shownnumber(double v) {
  return std::isnan(v) ? std::numeric_limits<double>::quiet_NaN() : v;
}

// While snapped, A and B do other things than their images beside "(A):" and "(B):" say:
// those two hints give way to a line each in the mini font, and one for Select.
static void toolhints(legendtext out[], int* n) {
  static const char* const area[2][3] = {
      {"(A) Fl\xe4"
       "che ab hier",
       "(A) Fl\xe4"
       "che bis hier",
       "(A) Fl\xe4"
       "che l\xf6"
       "schen"},
      {"(A) area from here", "(A) area to here", "(A) clear area"}};
  static const char* const tangent[2][2] = {{"(B) Tangente", "(B) Tangente aus"},
                                            {"(B) tangent", "(B) tangent off"}};
  static const char* const release[2] = {
      "(Sel) l\xf6"
      "sen",
      "(Sel) release"};
  int language = english() ? 1 : 0;
  std::snprintf(legendline(out, n, 240, 68, true).text, 256, "%s", area[language][areamarks()]);
  std::snprintf(legendline(out, n, 240, 75, true).text, 256, "%s",
                tangent[language][tangenton() ? 1 : 0]);
  std::snprintf(legendline(out, n, 240, 82, true).text, 256, "%s", release[language]);
}

int legendtexts(legendtext out[LEGEND_MAX]) {
  int n = 0;
  bool tools = snaptools();
  if (neuplottern) {
    legendtext& l = legendline(out, &n, 240, 0, false);
    std::snprintf(l.text, sizeof l.text, "%s", english() ? "Solving..." : "Berechne...");
  }
  if (tools) {
    toolhints(out, &n);
  } else {
    std::snprintf(legendline(out, &n, 245, 75, false).text, 256, "(A):");
    std::snprintf(legendline(out, &n, 245, 110, false).text, 256, "(B):");
  }
  std::snprintf(legendline(out, &n, 245, 145, false).text, 256, "(Y):");
  if (!showmode()) {
    std::snprintf(legendline(out, &n, 240, 170, false).text, 256, "Mode: Move");
    std::snprintf(legendline(out, &n, 250, 190, false).text, 256,
                  english() ? "with %.0f~" : "mit %.0f~", 100 * prozent);
  } else {
    std::snprintf(legendline(out, &n, 240, 170, false).text, 256, "Mode: Show");
    int before = n;
    if (crosshairtexts(out, &n)) {
      if (tools) {
        tangenttexts(out, &n, 92);
        areatexts(out, &n, 113);
      }
      // The point's kind, X and Y (and the slope, the tangent and the area), as one text
      // for whoever reads the screen aloud.
      char said[10 * 256 + 32] = "";
      for (int i = before; i < n; i++) {
        if (out[i].integral) std::strncat(said, "Integral ", sizeof said - std::strlen(said) - 1);
        std::strncat(said, out[i].text, sizeof said - std::strlen(said) - 1);
        if (i + 1 < n) std::strncat(said, ", ", sizeof said - std::strlen(said) - 1);
      }
      announce(said);
    } else {
      std::snprintf(legendline(out, &n, 240, 184, false).text, 256, "X: %f",
                    shownnumber(columnx(xx)));
      std::snprintf(legendline(out, &n, 240, 196, false).text, 256, "Y: %f", shownnumber(rowy(yy)));
    }
  }
  std::snprintf(legendline(out, &n, 240, 210, false).text, 256, "Spd: %d", 4 - movebreak);
  std::snprintf(legendline(out, &n, 290, 210, false).text, 256, "(X):");
  std::snprintf(legendline(out, &n, 270, 225, false).text, 256, "%s",
                english() ? "Back"
                          : "Zur\xfc"
                            "ck");
  return n;
}

int boundtexts(legendtext out[8]) {
  struct bound {
    const char* format;
    double value;
    const char* word;
  };
  const bound bounds[4] = {{"x :%.3f", vonx, "min"},
                           {"x :%.3f", bisx, "max"},
                           {"y :%.3f", vony, "min"},
                           {"y :%.3f", bisy, "max"}};
  int n = 0;
  for (int i = 0; i < 4; i++) {
    std::snprintf(legendline(out, &n, 244, 5 + 15 * i, false).text, 256, bounds[i].format,
                  shownnumber(bounds[i].value));
    std::snprintf(legendline(out, &n, 250, 15 + 15 * i, true).text, 256, "%s", bounds[i].word);
  }
  return n;
}

// Shows the lit pixels of a text's cells in a curve colour (the legend's ground is black).
static void faerbe(const legendtext& l) {
  if (l.farbe < 0 || l.farbe >= 15) return;
  const unsigned char* f = plotfarben[l.farbe];
  int breite = static_cast<int>(std::strlen(l.text)) * (l.mini ? 4 : 8);
  int sign = l.integral ? 6 : 0;
  tint(screen, l.x - sign, l.y, breite + sign, l.mini ? 7 : 11, f[2], f[1], f[0]);
}

// The integral sign, 4 x 6 pixels like a cell of the mini font, which has none.
static void integralsign(int x, int y) {
  static const char* const rows[6] = {"..##", ".#..", ".#..", ".#..", ".#..", "##.."};
  bool lock = SDL_MUSTLOCK(screen);
  if (lock && SDL_LockSurface(screen) != 0) return;
  for (int r = 0; r < 6; r++)
    for (int c = 0; c < 4; c++)
      if (rows[r][c] == '#') putpixel16(screen, x + c, y + r, 255, 255, 255);
  if (lock) SDL_UnlockSurface(screen);
}

static void drawlines(const legendtext lines[], int n) {
  for (int i = 0; i < n; i++) {
    if (lines[i].integral) integralsign(lines[i].x - 6, lines[i].y);
    if (lines[i].mini) outtextxymini(screen, lines[i].x, lines[i].y, lines[i].text);
    else outtextxyklein(screen, lines[i].x, lines[i].y, lines[i].text);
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
  if (plotter) drawimage(screen, 0, 0, plotter);
  else eraseall(screen, SDL_MapRGB(screen->format, 0, 0, 0));
  if (inzoomplus == 2) zoomoutline();
  bool tools = snaptools();
  if (tools) {
    drawareashade();
    drawtangent();
  }

  legendtext lines[LEGEND_MAX];
  drawlines(lines, legendtexts(lines));
  if (!tools) {
    drawimage(screen, 280, 65, plus);
    drawimage(screen, 280, 100, minus);
  }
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
  crosshairreset();
  areamarkreset();
  tangentreset();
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
