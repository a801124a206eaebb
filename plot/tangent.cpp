#include "plot/tangent.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "formula/bank.h"
#include "formula/slope.h"
#include "gfx/surface.h"
#include "options/options.h"
#include "plot/crosshair.h"
#include "plot/plotscreen.h"
#include "plot/plotwindow.h"
#include "shell/images.h"

static bool shown = false;

void tangentreset() { shown = false; }
void tangenttoggle() { shown = !shown; }
bool tangenton() { return shown; }

static bool english() { return sprache != 0; }

// Slopes steeper than this many rows per column draw as a vertical line: the line's
// columns would not differ anyway, and the direction stays a pair of finite numbers.
static constexpr double VERTICAL = 1e9;
static constexpr double FIRST = 1, LAST = 238;  // inside of the square, without the frame

bool tangentends(double x0, double y0, double m, double* c0, double* r0, double* c1, double* r1) {
  double w = windoww(), h = windowh();
  double pc = ((x0 - vonx) * 240) / w;
  double pr = rowat(y0);
  double k = -m * w / h;  // rows per column; rows grow downwards
  if (!std::isfinite(pc) || !std::isfinite(pr) || k != k) return false;
  double dc = 1, dr = k;
  if (!(std::fabs(k) <= VERTICAL)) {
    dc = 0;
    dr = 1;
  }
  // The part of the line p + t d inside the square, one axis at a time.
  double tmin = -INFINITY, tmax = INFINITY;
  const double p[2] = {pc, pr}, d[2] = {dc, dr};
  for (int axis = 0; axis < 2; axis++) {
    if (d[axis] == 0) {
      if (p[axis] < FIRST || p[axis] > LAST) return false;
      continue;
    }
    double ta = (FIRST - p[axis]) / d[axis], tb = (LAST - p[axis]) / d[axis];
    tmin = std::max(tmin, std::min(ta, tb));
    tmax = std::min(tmax, std::max(ta, tb));
  }
  if (!(tmin <= tmax)) return false;
  auto inside = [](double v) { return std::min(LAST, std::max(FIRST, v)); };
  *c0 = inside(pc + tmin * dc);
  *r0 = inside(pr + tmin * dr);
  *c1 = inside(pc + tmax * dc);
  *r1 = inside(pr + tmax * dr);
  return true;
}

// The snapped curve's slope where the cross-hair stands; none when free.
static bool current(slope* s, double* at) {
  if (!shown) return false;
  punktprogramm* p = curveprogram(answercurve());
  if (!p) return false;
  *at = crosshairx();
  *s = slopeat(*p, *at);
  return true;
}

void drawtangent() {
  slope s;
  double at;
  if (!screen || !current(&s, &at) || !s.exists) return;
  double c0, r0, c1, r1;
  if (!tangentends(at, s.y, s.value, &c0, &r0, &c1, &r1)) return;
  Uint16 white = static_cast<Uint16>(mapcolour(screen, 255, 255, 255));
  bool lock = SDL_MUSTLOCK(screen);
  if (lock && SDL_LockSurface(screen) != 0) return;
  // Dashes of three pixels with gaps of three along the longer axis: no curve is dashed.
  int steps = static_cast<int>(std::ceil(std::max(std::fabs(c1 - c0), std::fabs(r1 - r0))));
  for (int i = 0; i <= steps; i++) {
    if ((i / 3) % 2 != 0) continue;
    double t = steps > 0 ? static_cast<double>(i) / steps : 0;
    int c = static_cast<int>(std::floor(c0 + (c1 - c0) * t + 0.5));
    int r = static_cast<int>(std::floor(r0 + (r1 - r0) * t));
    setpixel16(screen, std::min(238, std::max(1, c)), std::min(238, std::max(1, r)), white, false);
  }
  if (lock) SDL_UnlockSurface(screen);
}

void tangenttexts(legendtext* out, int* n, int y) {
  slope s;
  double at;
  if (!current(&s, &at)) return;
  if (!s.exists) {
    std::snprintf(legendline(out, n, 240, y, true).text, 256, "%s",
                  english() ? "no tangent" : "keine Tangente");
    return;
  }
  std::snprintf(legendline(out, n, 240, y, true).text, 256, "%s",
                english() ? "Tangent:" : "Tangente:");
  double m = s.value == 0 ? 0.0 : s.value;
  double b = s.y - m * at;
  if (b == 0) b = 0;  // no "-0"
  std::snprintf(legendline(out, n, 240, y + 7, true).text, 256, "y=%.10gx", shownnumber(m));
  std::snprintf(legendline(out, n, 248, y + 14, true).text, 256, "%+.10g", shownnumber(b));
}
