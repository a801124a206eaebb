#include "formula/operations.h"

#include <cmath>
#include <limits>

#include "formula/toint.h"

float modulo(float a, float b) {
  if (b == 0) return std::numeric_limits<float>::quiet_NaN();
  float q = a / b;
  float r = a - static_cast<float>(toint(q)) * b;
  if (r < 0) r = r + b;
  return r;
}

int modmultiple(float a, float b) {
  float q = a / b;
  float t = static_cast<float>(toint(q));
  float r = a - t * b;
  int k = toint(t);
  // A quotient beyond the int range saturates; one multiple less would leave it.
  return r < 0 && k > std::numeric_limits<int>::min() ? k - 1 : k;
}

int rnd(double v) {
  // The half is added in double precision: rnd of 0.49999999999999994 is 1.
  return v < 0 ? toint(v - 0.5) : toint(v + 0.5);
}

float nausrufezeichen(float v) {
  int n = toint(v);
  if (n < 0) return 0.0f;
  if (n == 0) return 1.0f;
  float p = 1.0f;
  for (int i = 1; i <= n; i++) {
    p = p * static_cast<float>(i);
    if (std::isinf(p)) break;  // 35! and beyond; further factors change nothing
  }
  return p;
}
