// Interval evaluation of arbitrary formulas (any token codes, checked or not) over any
// range: the enclosure holds the evaluator's value and the forward mode's derivative at
// every point tried inside the range, and its NaN flag is set wherever they are NaN.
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
  interval v, d;
  evaluateinterval(p, lo, hi, &v, &d);
  // The ends, and points spread over the range by the seed's bits.
  for (int i = 0; i < 12; i++) {
    double t;
    if (i == 0) {
      t = lo;
    } else if (i == 1) {
      t = hi;
    } else {
      seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
      double u = static_cast<double>(seed >> 11) / 9007199254740992.0;
      t = lo + (hi - lo) * u;
      if (!(t >= lo && t <= hi)) t = lo / 2 + hi / 2;  // hi - lo beyond the largest double
      if (!(t >= lo && t <= hi)) continue;
    }
    double dt;
    double vt = punktwert(p, t, &dt);
    if (!holds(v, vt) || !holds(d, dt)) std::abort();
    if (p.lief == 1) {
      x = t;
      if (!holds(v, rechne())) std::abort();
    }
  }
  return 0;
}
