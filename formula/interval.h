// Interval evaluation of a compiled formula: for every x in a range at once, an enclosure
// of the values the evaluator can give and of their derivative. What proves that a piece
// of a curve holds no zero, or no turn, without looking at every double in it.
#pragma once

#include "formula/program.h"

// A set of doubles: every value that is a number lies in lo..hi (the infinities count as
// numbers here), and `nan` says whether the value may also be not a number. lo > hi: no
// number at all.
struct interval {
  double lo, hi;
  bool nan;
};

// Whether 0 may be a value of the enclosure (NaN aside).
inline bool mayzero(const interval& v) { return v.lo <= 0 && 0 <= v.hi; }
// Whether the enclosure holds only finite numbers, never NaN: a proof that the values are
// defined and bounded over the whole range.
inline bool finite(const interval& v) {
  return !v.nan && v.lo <= v.hi && v.lo >= -1.7976931348623157e308 &&
         v.hi <= 1.7976931348623157e308;
}

// Encloses the formula `p` over every x in lo..hi (lo <= hi, both numbers): *value holds
// every value punktwert (and so `rechne`) gives for such an x; *slope, when not null,
// holds every derivative punktwert gives there, and on a range where the formula may jump
// (int, rnd, sgn, n!, mod, a pole) it is everything and may be NaN. A slope that is
// finite() therefore proves the curve continuous and Lipschitz on lo..hi. *curvature, when
// not null, holds the second derivative of that curve (no point evaluation has one), and
// is everything where the slope may jump (a kink, a step, a pole); a finite curvature of
// one sign proves the slope strictly monotone on lo..hi, so the curve turns at most once.
void evaluateinterval(const punktprogramm& p, double lo, double hi, interval* value,
                      interval* slope, interval* curvature = nullptr);
