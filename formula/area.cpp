#include "formula/area.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "formula/operations.h"
#include "formula/slope.h"

// How an integral is found. A formula is smooth except where one of its pieced operations
// changes piece (abs, int, rnd, sgn, n!, mod), a divisor or cosine changes sign (poles),
// or an operation leaves its domain. lookat names the piece a point lies on, so a grid
// over the interval shows where the pieces change, and bisection locates each change to
// a few doubles. Between these breakpoints the function is smooth, and adaptive
// Gauss-Kronrod (7 and 15 points, the error estimate of the classic QUADPACK rule) is
// exact to rounding after a few splits; its nodes never touch a piece's ends, so a
// singularity at a breakpoint or a bound is approached but never evaluated, and
// splitting towards it converges when it is integrable. Whether it is integrable is
// decided before that from how fast |f| grows towards the end: like 1/d or faster
// diverges, slower converges.

namespace {

constexpr int GRID = 64;            // cells of the grid that looks for breakpoints
constexpr int BISECTIONS = 80;      // steps that locate one breakpoint
constexpr double RELATIVE = 1e-12;  // aimed error, relative to the integral of |f|
constexpr double DIVERGENT = 0.98;  // growth exponent from which an end diverges

constexpr double XGK[8] = {0.991455371120812639206854697526329, 0.949107912342758524526189684047851,
                           0.864864423359769072789712788640926, 0.741531185599394439863864773280788,
                           0.586087235467691130294144845693013, 0.405845151377397166906606412076961,
                           0.207784955007898467600689403773245, 0.0};
constexpr double WGK[8] = {
    0.022935322010529224963732008058970, 0.063092092629978553290700663189204,
    0.104790010322250183839876322541518, 0.140653259715525918745189590510238,
    0.169004726639267902826583426598550, 0.190350578064785409913256402421014,
    0.204432940075298892414161999234649, 0.209482141084727828012999174891714};
constexpr double WG[4] = {0.129484966168869693270611432679082, 0.279705391489276667901467771423780,
                          0.381830050505118944950369775488975, 0.417959183673469387755102040816327};

struct work {
  punktprogramm* p;
  long budget;  // evaluations this integral may take
  long evaluations;
  bool nan;  // a node had no value
};

double valueat(work& w, double x0) {
  w.evaluations++;
  return punktwert(*w.p, x0, nullptr);
}

std::uint64_t pieceat(work& w, double x0) {
  w.evaluations++;
  pointlook l;
  lookat(*w.p, x0, &l);
  return l.piece;
}

struct interval {
  double l, r;
  double value, error, absolute;
};

bool worse(const interval& a, const interval& b) { return a.error < b.error; }

// The 15-point Kronrod estimate over [l, r] with its error against the 7-point Gauss one.
interval kronrod(work& w, double l, double r) {
  double c = 0.5 * l + 0.5 * r;
  double h = 0.5 * r - 0.5 * l;
  double fc = valueat(w, c);
  double resg = fc * WG[3], resk = fc * WGK[7];
  double resabs = std::fabs(resk);
  double f1[7], f2[7];
  for (int j = 0; j < 7; j++) {
    double d = h * XGK[j];
    f1[j] = valueat(w, c - d);
    f2[j] = valueat(w, c + d);
    double s = f1[j] + f2[j];
    resk += WGK[j] * s;
    resabs += WGK[j] * (std::fabs(f1[j]) + std::fabs(f2[j]));
    if (j % 2 == 1) resg += WG[j / 2] * s;
  }
  if (fc != fc) w.nan = true;
  for (int j = 0; j < 7; j++)
    if (f1[j] != f1[j] || f2[j] != f2[j]) w.nan = true;
  double half = resk * 0.5;
  double resasc = WGK[7] * std::fabs(fc - half);
  for (int j = 0; j < 7; j++)
    resasc += WGK[j] * (std::fabs(f1[j] - half) + std::fabs(f2[j] - half));
  double ah = std::fabs(h);
  interval out;
  out.l = l;
  out.r = r;
  out.value = resk * h;
  out.absolute = resabs * ah;
  resasc *= ah;
  double err = std::fabs((resk - resg) * h);
  if (resasc != 0 && err != 0) err = resasc * std::fmin(1.0, std::pow(200 * err / resasc, 1.5));
  err = std::fmax(err, 50 * 2.220446049250313e-16 * out.absolute);
  if (!std::isfinite(out.value) || !std::isfinite(err)) err = INFINITY;
  out.error = err;
  return out;
}

// How fast |f| grows towards `end` from inside a piece of length len (dir +1: the piece
// lies right of it): the exponent q of |f| ~ d^-q over distances len/2^12 .. len/2^24.
// 0 when it does not grow or the distances do not fit between the doubles.
double growth(work& w, double end, double dir, double len) {
  double near = end + dir * std::ldexp(len, -24);
  double far = end + dir * std::ldexp(len, -12);
  if (near == end || !std::isfinite(near) || !std::isfinite(far)) return 0;
  double fn = std::fabs(valueat(w, near));
  double ff = std::fabs(valueat(w, far));
  if (std::isinf(fn)) return INFINITY;
  if (!(fn > ff) || !(ff > 0)) return 0;
  return std::log2(fn / ff) / 12;
}

// The breakpoints between lo and hi, whose pieces differ: each located by bisection to
// the first point of the new piece, appended to `out`.
void breakpoints(work& w, double lo, double hi, std::uint64_t plo, std::uint64_t phi,
                 std::vector<double>& out) {
  while (plo != phi && w.evaluations < w.budget) {
    double a = lo, b = hi;
    std::uint64_t pb = phi;
    for (int i = 0; i < BISECTIONS && w.evaluations < w.budget; i++) {
      double m = 0.5 * a + 0.5 * b;
      if (!(m > a && m < b)) break;
      std::uint64_t pm = pieceat(w, m);
      if (pm == plo) {
        a = m;
      } else {
        b = m;
        pb = pm;
      }
    }
    out.push_back(b);
    if (b >= hi) return;
    lo = b;
    plo = pb;
  }
}

arearesult ordered(punktprogramm& p, double a, double b) {
  // Fewer evaluations for a long program, so that the work, not their count, is bounded.
  long steps = static_cast<long>(p.schritte.size()) + 1;
  long budget = std::min(AREA_EVALUATIONS, std::max(600L, AREA_INSTRUCTIONS / steps));
  work w = {&p, budget, 0, false};
  arearesult res = {AREA_VALUE, 0, 0, 0};
  auto finish = [&](int verdict) {
    res.verdict = verdict;
    if (verdict != AREA_VALUE) res.value = res.error = 0;
    res.evaluations = w.evaluations;
    return res;
  };

  // Breakpoints from the grid, in ascending order.
  std::vector<double> cuts;
  cuts.push_back(a);
  double prevx = a;
  std::uint64_t prevp = pieceat(w, a);
  for (int i = 1; i <= GRID && w.evaluations < w.budget; i++) {
    double t = static_cast<double>(i) / GRID;
    double xi = i == GRID ? b : a * (1 - t) + b * t;
    std::uint64_t pi = pieceat(w, xi);
    breakpoints(w, prevx, xi, prevp, pi, cuts);
    prevx = xi;
    prevp = pi;
  }
  if (cuts.back() != b) cuts.push_back(b);
  if (w.evaluations >= w.budget) return finish(AREA_UNSURE);

  // Pieces: outside the domain, divergent ends, or a first estimate.
  std::vector<interval> heap;
  double tiny = std::ldexp(b - a, -40);
  for (std::size_t i = 0; i + 1 < cuts.size(); i++) {
    double l = cuts[i], r = cuts[i + 1];
    if (!(r > l)) continue;
    double mid = valueat(w, 0.5 * l + 0.5 * r);
    if (mid != mid) {
      // No value on a stretch of real width; a single point without one (sin(x)/x at 0)
      // changes no integral.
      if (r - l > tiny) return finish(AREA_UNDEFINED);
      continue;
    }
    if (growth(w, l, 1, r - l) >= DIVERGENT || growth(w, r, -1, r - l) >= DIVERGENT)
      return finish(AREA_DIVERGES);
    heap.push_back(kronrod(w, l, r));
  }

  // Split the worst interval until the estimated error is small enough.
  std::make_heap(heap.begin(), heap.end(), worse);
  for (;;) {
    double value = 0, error = 0, absolute = 0;
    for (const interval& iv : heap) {
      value += iv.value;
      error += iv.error;
      if (std::isfinite(iv.absolute)) absolute += iv.absolute;
    }
    if (error <= RELATIVE * absolute || error == 0) {
      if (w.nan) return finish(AREA_UNSURE);
      // Pieces of finite area whose sum is beyond the doubles (x from 16 to 1e161).
      if (!std::isfinite(value)) return finish(AREA_TOOLARGE);
      res.value = value;
      res.error = error;
      return finish(AREA_VALUE);
    }
    if (heap.empty()) return finish(AREA_UNSURE);
    interval worst = heap.front();
    double m = 0.5 * worst.l + 0.5 * worst.r;
    bool splittable = m > worst.l && m < worst.r;
    if (!splittable || w.evaluations + 30 > w.budget) {
      // Stuck at a point: a singularity inside a piece (1/x^2 across 0 when no grid point
      // fell on 0). It diverges if |f| grows like 1/d or faster on either side.
      double d = std::fmax(worst.r - worst.l, std::ldexp(std::fabs(m), -50));
      double side = std::ldexp(d, 24);
      if (growth(w, m, 1, side) >= DIVERGENT || growth(w, m, -1, side) >= DIVERGENT)
        return finish(AREA_DIVERGES);
      return finish(AREA_UNSURE);
    }
    std::pop_heap(heap.begin(), heap.end(), worse);
    heap.pop_back();
    heap.push_back(kronrod(w, worst.l, m));
    std::push_heap(heap.begin(), heap.end(), worse);
    heap.push_back(kronrod(w, m, worst.r));
    std::push_heap(heap.begin(), heap.end(), worse);
  }
}

}  // namespace

arearesult areaof(punktprogramm& p, double a, double b) {
  if (!std::isfinite(a) || !std::isfinite(b)) return {AREA_UNDEFINED, 0, 0, 0};
  if (a == b) return {AREA_VALUE, 0, 0, 0};
  if (b < a) {
    arearesult r = ordered(p, b, a);
    if (r.verdict == AREA_VALUE) r.value = -r.value;
    return r;
  }
  return ordered(p, a, b);
}
