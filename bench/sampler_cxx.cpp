// The benchmark's five formulas written as C++ functions with the library calls the
// evaluator makes: what a compiler makes of them. Built with -O2 -fno-builtin, so pow,
// sin and log stay calls and nothing is computed at compile time from their meaning.
#include "bench/sampler_cxx.h"

#include <cmath>

double polynom(double x) { return std::sin(x) * std::pow(x, 2.0) + 3; }

// The evaluator's decimal logarithm is log(v) / log(10.0), with log(10.0) a constant.
static const double LN10 = 2.302585092994046;

double wurzellog(double x) {
  double betrag = x < 0 ? -x : x;
  return std::sqrt(betrag) -
         std::log(std::pow(x, 2.0) + 1) / (std::log(std::pow(x, 2.0) + 2) / LN10);
}

double bruch(double x) { return ((1.0 + 2.0) * (x + 4)) / ((x - 1) * (x + 1) + 7); }

double kette(double x) {
  double s = x;
  // x + 1 + x + 1 ... with 255 "+": left to right, the sum of a value and the next term.
  for (int i = 0; i < 255; i++) s = s + (i % 2 == 0 ? 1.0 : x);
  return s;
}

double verschachtelt(double x) { return std::sin(std::cos(std::tan(std::sin(std::cos(x))))); }
