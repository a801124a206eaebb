// The slope of a compiled formula at a point, and what the point looks like from either
// side: whether the function is smooth there, and which piece of its pieced operations
// (abs, int, rnd, sgn, n!, mod, poles, domain edges) the point lies on.
#pragma once

#include <cstdint>

#include "formula/program.h"

struct pointlook {
  double value;         // as punktwert: bit for bit the evaluator's value
  double left, right;   // derivatives d/dx from the left and from the right
  bool broken;          // a jump, a domain edge or a vertical tangent lies exactly here
  std::uint64_t piece;  // the same for two points on the same piece of every operation
};

// Runs p at x0 with one-sided derivatives. An empty formula is a constant (derivative
// 0); a program too large to run has no value (NaN) and is broken.
void lookat(punktprogramm& p, double x0, pointlook* out);

struct slope {
  bool exists;   // false: no slope at this point ("no slope")
  double value;  // dy/dx when it exists
  double y;      // the function's value, as the evaluator gives it
};

// The slope at x0: the derivative when the function has a finite value there, no jump,
// no domain edge and equal finite derivatives from both sides (to 1e-9 relative, which
// forgives rounding and no corner).
slope slopeat(punktprogramm& p, double x0);
