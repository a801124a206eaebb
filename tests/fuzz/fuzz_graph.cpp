// Slope, area and fit y on arbitrary formulas (any token codes, checked or not) and any
// bounds: no crash, no undefined behaviour, the area's work within its bound, values equal
// to the evaluator's where they are values, and fitted or equalised windows acceptable.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "formula/area.h"
#include "formula/program.h"
#include "formula/rechne.h"
#include "formula/slope.h"
#include "formula/token.h"
#include "fuzz_input.h"
#include "window/fit.h"

static void check(bool ok) {
  if (!ok) std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  unsigned flags = static_cast<unsigned>(in.take(1));
  double a =
      flags & 1 ? in.takedouble() : static_cast<double>(static_cast<std::int8_t>(in.take(1))) / 4;
  double b =
      flags & 2 ? in.takedouble() : static_cast<double>(static_cast<std::int8_t>(in.take(1))) / 4;
  ergebnis = 0.5;
  M = 0.1f;
  in.takeformel();

  punktprogramm p;
  merkeprogramm(&p);
  slope s = slopeat(p, a);
  if (fanzahl > 0) {
    x = a;
    double r = rechne();
    check((r != r && s.y != s.y) || r == s.y);
  }
  check(!s.exists || std::isfinite(s.value));

  arearesult there = areaof(p, a, b);
  check(there.evaluations <= AREA_EVALUATIONS + 200);
  check(there.verdict >= AREA_VALUE && there.verdict <= AREA_TOOLARGE);
  if (there.verdict == AREA_VALUE) {
    check(std::isfinite(there.value));
  } else {
    check(there.value == 0);
  }
  if (flags & 4) {
    arearesult back = areaof(p, b, a);
    check(back.verdict == there.verdict);
    if (back.verdict == AREA_VALUE) check(back.value == -there.value);
  }

  // Fit y and equal axes over the bytes left, read as values.
  double values[SPALTEN];
  for (int c = 0; c < SPALTEN; c++) values[c] = in.takedouble();
  const double* curves[1] = {values};
  yrange r = fity(curves, 1, SPALTEN);
  if (r.found) check(windowacceptable(-1, 1, r.lo, r.hi));
  double lo = values[0], hi = values[1];
  if (equalaxes(a, b, &lo, &hi)) check(windowacceptable(a, b, lo, hi));
  return 0;
}
