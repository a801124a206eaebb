// The evaluator's constants and single operations, shared by `rechne` and the compiled
// plot sampler so that both compute every operation with the same calls, bit for bit.
// A module of its own below both: it includes neither of them.
#pragma once

#include <cmath>
#include <limits>

#include "formula/toint.h"
#include "formula/token.h"

// Remainder in single precision, in [0, b) for b > 0; NaN for b = 0; for b < 0 the plain
// steps a - trunc(a / b) * b, plus b when negative.
float modulo(float a, float b);
// The whole multiple of b that modulo(a, b) subtracts: its result is a - k * b in single
// precision (the wrap of a negative remainder counted as one multiple less).
int modmultiple(float a, float b);
// Rounds half away from zero to a 32-bit int (the half added in double precision).
int rnd(double v);
// Factorial of v truncated to an int, in single precision: 0 for negative, 1 for 0,
// +inf from 35 on.
float nausrufezeichen(float v);

inline constexpr double PI = 3.141592653589793;  // 0x400921FB54442D18, the double nearest to pi
inline constexpr double E13 =
    2.718281828459;  // 0x4005BF0A8B145703: 13 digits, not the nearest to e
inline constexpr double PI_HALBE = 1.5707963267948966;                    // 0x3FF921FB54442D18
inline constexpr double KEIN = std::numeric_limits<double>::quiet_NaN();  // a missing operand

// The operator `op` (3..8) applied to a and b.
inline double verknuepfe(unsigned short op, double a, double b) {
  switch (op) {
    case T_HOCH: return std::pow(a, b);
    case T_DURCH: return a / b;
    case T_MAL: return a * b;
    case T_MOD: return modulo(tofloat(a), tofloat(b));  // single precision, widened back
    case T_MINUS: return a - b;
    default: return a + b;
  }
}

// The function `fn` (128..143) of v; any other code leaves v as it is.
inline double funktion(int fn, double v) {
  switch (fn) {
    case T_SIN: return std::sin(v);
    case T_COS: return std::cos(v);
    case T_TAN: return std::tan(v);
    case T_SQR: return std::sqrt(v);
    case T_ABS: return v < 0 ? -v : v;  // NaN and -0 stay as they are
    case T_LN: return std::log(v);
    case T_LOG: return std::log(v) / std::log(10.0);  // so log of 1000 is 2.9999999999999996
    case T_INT: return toint(v);
    case T_RND: return rnd(v);
    case T_SGN:
      if (v < 0) return -1.0;
      if (v > 0) return 1.0;
      return v == 0 ? 0.0 : v;  // -0 gives +0, NaN stays NaN
    case T_FAK: return nausrufezeichen(tofloat(v));
    case T_COT: return 1 / std::tan(v);
    case T_ASI: return std::asin(v);
    case T_ACO: return std::acos(v);
    case T_ATA: return std::atan(v);
    case T_ACT: return PI_HALBE - std::atan(v);
    default: return v;
  }
}
