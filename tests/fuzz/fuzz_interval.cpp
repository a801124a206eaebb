// Interval evaluation of arbitrary formulas (any token codes, checked or not) over any
// range: the enclosure holds the evaluator's value and the forward mode's derivative at
// every point tried inside the range, and its NaN flag is set wherever they are NaN; where
// the curvature is finite (and no mod follows its curve in steps) it holds the change of
// the slope between the points tried.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "formula/interval.h"
#include "formula/program.h"
#include "formula/rechne.h"
#include "formula/token.h"
#include "fuzz_input.h"

static bool holds(const interval& e, double v) { return v != v ? e.nan : (e.lo <= v && v <= e.hi); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  unsigned flags = static_cast<unsigned>(in.take(1));
  // A range of any two doubles, or a small one around a few plain places.
  double lo, hi;
  if (flags & 1) {
    lo = in.takedouble();
    hi = in.takedouble();
  } else {
    double at = static_cast<double>(static_cast<std::int8_t>(in.take(1))) / 4;
    double width = std::ldexp(1.0, -static_cast<int>(in.take(1) % 60));
    lo = at;
    hi = at + width;
  }
  if (lo != lo || hi != hi || std::isinf(lo) || std::isinf(hi)) return 0;
  if (lo > hi) std::swap(lo, hi);
  std::uint64_t seed = in.take(8);
  ergebnis = 0.5;
  M = 0.1f;
  in.takeformel();

  static punktprogramm p;
  merkeprogramm(&p);
  interval v, d, c;
  evaluateinterval(p, lo, hi, &v, &d, &c);
  interval v2, d2;
  evaluateinterval(p, lo, hi, &v2, &d2);
  // The curvature is asked for on the side: value and slope are the same without it.
  auto same = [](const interval& e, const interval& f) {
    return std::memcmp(&e.lo, &f.lo, sizeof e.lo) == 0 &&
           std::memcmp(&e.hi, &f.hi, sizeof e.hi) == 0 && e.nan == f.nan;
  };
  if (!same(v, v2) || !same(d, d2)) std::abort();
  // The ends, and points spread over the range by the seed's bits, in ascending order.
  double ts[12];
  int nt = 0;
  ts[nt++] = lo;
  ts[nt++] = hi;
  for (int i = 2; i < 12; i++) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    double u = static_cast<double>(seed >> 11) / 9007199254740992.0;
    double t = lo + (hi - lo) * u;
    if (!(t >= lo && t <= hi)) t = lo / 2 + hi / 2;  // hi - lo beyond the largest double
    if (t >= lo && t <= hi) ts[nt++] = t;
  }
  std::sort(ts, ts + nt);
  // mod's single-precision staircase is flat across each float step, so its slopes change
  // by steps, not by the curvature of the curve a - k b it follows.
  bool curved = finite(c) && finite(d);
  for (const punktprogramm::schritt& q : p.schritte) curved = curved && q.op != T_MOD;
  interval lastslope = {0, 0, false};
  bool haslast = false;
  for (int i = 0; i < nt; i++) {
    double t = ts[i];
    double dt;
    double vt = punktwert(p, t, &dt);
    if (!holds(v, vt) || !holds(d, dt)) std::abort();
    if (p.lief == 1) {
      x = t;
      if (!holds(v, rechne())) std::abort();
    }
    if (!curved) continue;
    // Where the curvature is finite, the slope's change from the last point to this one
    // (the mean value theorem, with the slopes the single points' enclosures allow).
    // (A single point's enclosure may be the more careful one, NaN and all: then the pair
    // proves nothing.)
    interval vt2, st;
    evaluateinterval(p, t, t, &vt2, &st);
    if (haslast && finite(st) && t > ts[i - 1]) {
      long double h = static_cast<long double>(t) - ts[i - 1];
      long double qlo = (static_cast<long double>(st.lo) - lastslope.hi) / h;
      long double qhi = (static_cast<long double>(st.hi) - lastslope.lo) / h;
      if (!(qlo <= c.hi && c.lo <= qhi)) std::abort();
    }
    lastslope = st;
    haslast = finite(st);
  }
  return 0;
}
