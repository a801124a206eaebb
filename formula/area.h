// The definite integral of a compiled formula between two bounds: the signed area between
// its curve and the x axis, or why there is none.
#pragma once

#include "formula/program.h"

enum areaverdict {
  AREA_VALUE = 0,  // `value` is the integral
  AREA_UNDEFINED,  // part of the interval lies outside the formula's domain
  AREA_DIVERGES,   // the integral has no finite value (1/x across 0)
  AREA_UNSURE,     // the work ran out before the answer was sure; no number is given
  AREA_TOOLARGE    // the integral is finite but beyond the largest double
};

struct arearesult {
  int verdict;       // areaverdict
  double value;      // the integral from a to b (negative for b < a), finite; 0 unless AREA_VALUE
  double error;      // estimated error bound of `value`
  long evaluations;  // evaluations of the program it took
};

// Evaluations one integral may take at most: enough for 1e-10 relative accuracy on every
// smooth piece of a typical formula. A long program gets fewer, AREA_INSTRUCTIONS in all
// (at least 600 evaluations), so that a formula of 1023 tokens answers within 50 ms even
// where every evaluation looks at both sides of a point (some 20 ns an instruction here).
constexpr long AREA_EVALUATIONS = 12000;
constexpr long AREA_INSTRUCTIONS = 1500000;

// The integral of p from a to b, within 1e-10 of the integral of |f| where f is smooth
// between its breakpoints. Splits at breakpoints (domain edges, jumps, corners, poles)
// found on a grid and located to adjacent doubles; integrable singularities at the ends
// of pieces are handled. a == b gives 0; b < a the negative of b..a; a bound that is not
// a finite number gives AREA_UNDEFINED.
arearesult areaof(punktprogramm& p, double a, double b);
