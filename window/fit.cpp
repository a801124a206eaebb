#include "window/fit.h"

#include <cmath>

yrange fity(const double* const curves[], int count, int columns) {
  yrange r = {false, 0, 0};
  double lo = INFINITY, hi = -INFINITY;
  for (int i = 0; i < count; i++) {
    for (int c = 0; c < columns; c++) {
      double v = curves[i][c];
      if (!std::isfinite(v)) continue;
      if (v < lo) lo = v;
      if (v > hi) hi = v;
    }
  }
  if (!(lo <= hi)) return r;
  // Halves first: the distance of two huge values of opposite sign would overflow.
  double half = 0.5 * hi - 0.5 * lo;
  double mid = 0.5 * lo + 0.5 * hi;
  double margin = 1.1 * half;
  if (lo == hi || !(mid - margin < mid + margin)) margin = std::fmax(1.0, std::fabs(mid) / 10);
  r.lo = mid - margin;
  r.hi = mid + margin;
  // Near the largest doubles the margin can overflow: keep the values' own extremes.
  if (!std::isfinite(r.lo)) r.lo = lo;
  if (!std::isfinite(r.hi)) r.hi = hi;
  r.found = r.lo < r.hi;
  return r;
}

bool equalaxes(double vonx, double bisx, double* vony, double* bisy) {
  double half = 0.5 * bisx - 0.5 * vonx;
  double mid = 0.5 * *vony + 0.5 * *bisy;
  double lo = mid - half, hi = mid + half;
  if (!windowacceptable(vonx, bisx, lo, hi)) return false;
  *vony = lo;
  *bisy = hi;
  return true;
}

bool windowacceptable(double vonx, double bisx, double vony, double bisy) {
  return std::isfinite(vonx) && std::isfinite(bisx) && std::isfinite(vony) && std::isfinite(bisy) &&
         vonx < bisx && vony < bisy;
}
