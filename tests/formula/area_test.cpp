// Definite integrals of compiled formulas against their closed forms, and the verdicts
// where there is no number: outside the domain, divergent, and the work bound.
#include <chrono>
#include <cmath>
#include <string>

#include "formula/area.h"
#include "formula/operations.h"
#include "formula_helpers.h"

namespace {

arearesult areaof(const std::string& text, double a, double b) {
  tippe(text);
  punktprogramm p;
  merkeprogramm(&p);
  return areaof(p, a, b);
}

class AreaTest : public FormulaTest {};

struct areacase {
  const char* formula;
  double a, b;
  double expected;
  double absolute;  // the integral of |f|, what the accuracy is measured against
};

TEST_F(AreaTest, MatchesTheClosedFormsWithin1e10OfTheAbsoluteIntegral) {
  const double lne = std::log(E13);  // e ^ t is exp(t * ln e) with the evaluator's e
  const double r2 = std::sqrt(2.0);
  const areacase cases[] = {
      {"x ^ 2 - 2", 0, 3, 3, 3 + 8 * r2 / 3},
      {"x ^ 2 - 2", -r2, r2, -8 * r2 / 3, 8 * r2 / 3},
      {"x ^ 3", -1, 2, 3.75, 4.25},
      {"sin ( x )", 0, PI, 1 - std::cos(PI), 2},
      {"e ^ - ( x ^ 2 )", -6, 6, std::sqrt(PI / lne) * std::erf(6 * std::sqrt(lne)), 1.77},
      {"abs ( x )", -1, 2, 2.5, 2.5},
      {"abs ( x - 1 / 3 )", 0, 1, 5.0 / 18, 5.0 / 18},
      {"int ( x )", -2.5, 2.5, 0, 4},
      {"int ( x )", 0, 2.5, 2, 2},
      {"sgn ( x )", -1, 3, 2, 4},
      {"1 / sqr ( x )", 0, 1, 2, 2},  // integrable singularity at a bound
      {"ln ( x )", 0, 1, -1, 1},
      {"1 / x", 1, 2, std::log(2.0), std::log(2.0)},
      {"sin ( x ) / x", -1, 1, 2 * 0.946083070367183, 2 * 0.946083070367183},
      {"x ^ 2 - 2", 3, 0, -3, 8 * r2 / 3 + 3},  // reversed bounds give the negative
      {"5", 2, 2, 0, 0},
  };
  for (const areacase& c : cases) {
    SCOPED_TRACE(std::string(c.formula) + " from " + std::to_string(c.a) + " to " +
                 std::to_string(c.b));
    arearesult r = areaof(c.formula, c.a, c.b);
    ASSERT_EQ(r.verdict, AREA_VALUE);
    EXPECT_NEAR(r.value, c.expected, 1e-10 * std::fmax(c.absolute, 1e-300));
    EXPECT_LE(r.evaluations, AREA_EVALUATIONS);
  }
}

TEST_F(AreaTest, SaysWhenThereIsNoNumber) {
  struct verdictcase {
    const char* formula;
    double a, b;
    int verdict;
  };
  const verdictcase cases[] = {
      {"sqr ( x )", -1, 1, AREA_UNDEFINED},
      {"ln ( x )", -1, 1, AREA_UNDEFINED},
      {"x", 0, INFINITY, AREA_UNDEFINED},
      {"x", NAN, 1, AREA_UNDEFINED},
      {"1 / x", -1, 1, AREA_DIVERGES},
      {"1 / x", 0, 1, AREA_DIVERGES},
      {"1 / x", 1, -1, AREA_DIVERGES},
      {"1 / x ^ 2", -1, 1.3, AREA_DIVERGES},  // no grid point on the pole
      {"tan ( x )", 0, 2, AREA_DIVERGES},
      // Some 7.4e321, more than a double holds: a finite area, but no number to show.
      {"x", 16, 1.22e161, AREA_TOOLARGE},
      {"x", 1.22e161, 16, AREA_TOOLARGE},
  };
  for (const verdictcase& c : cases) {
    SCOPED_TRACE(std::string(c.formula) + " from " + std::to_string(c.a) + " to " +
                 std::to_string(c.b));
    arearesult r = areaof(c.formula, c.a, c.b);
    EXPECT_EQ(r.verdict, c.verdict);
    EXPECT_EQ(r.value, 0);
    EXPECT_FALSE(std::signbit(r.value));
  }
}

TEST_F(AreaTest, ReversedBoundsGiveExactlyTheNegative) {
  const char* formulas[] = {"x ^ 2 - 2", "sin ( x ) * int ( x )", "abs ( x - 0.3 )"};
  for (const char* f : formulas) {
    SCOPED_TRACE(f);
    arearesult there = areaof(f, -1.7, 2.9);
    arearesult back = areaof(f, 2.9, -1.7);
    ASSERT_EQ(there.verdict, AREA_VALUE);
    EXPECT_EQ(back.value, -there.value);
  }
}

TEST_F(AreaTest, WorkStaysBoundedForAnyFormula) {
  // Thousands of jumps, and a function that oscillates without end near 0: no number is
  // promised, but the work stops at its bound.
  const char* formulas[] = {"int ( 1000 * x )", "sin ( 1 / x )", "n! ( x ) mod 7"};
  for (const char* f : formulas) {
    SCOPED_TRACE(f);
    arearesult r = areaof(f, -5, 5);
    EXPECT_LE(r.evaluations, AREA_EVALUATIONS + 200);
    if (r.verdict != AREA_VALUE) {
      EXPECT_EQ(r.value, 0);
    }
  }
}

}  // namespace
