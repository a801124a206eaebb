// Checked number conversions. A plain cast of a double that is NaN or outside the target's
// range is undefined behaviour in C++; these give a fixed, documented result instead.
#pragma once

#include <cstdint>
#include <limits>

// Truncates toward zero into a 32-bit int. NaN gives 0; values at or beyond the int range
// (including the infinities) saturate: everything from 2147483647 up gives 2147483647,
// everything from -2147483648 down gives -2147483648.
inline std::int32_t toint(double v) {
  if (v != v) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);  // |v| < 2^31: truncation is defined
}

// Rounds a double to the nearest float, as IEEE 754 does: magnitudes that round beyond the
// largest float give +-infinity, NaN stays NaN. (C++ leaves an out-of-range narrowing undefined.)
inline float tofloat(double v) {
  // Halfway between the largest float and 2^128; ties round to even, which is 2^128 = inf.
  constexpr double overflow = 0x1.ffffffp+127;
  if (v >= overflow) return std::numeric_limits<float>::infinity();
  if (v <= -overflow) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(v);
}
