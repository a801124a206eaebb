// Slopes of compiled formulas against their closed forms, and the points where a formula
// has none: corners, jumps, domain edges.
#include <cmath>
#include <string>

#include "formula/operations.h"
#include "formula/slope.h"
#include "formula_helpers.h"

namespace {

slope slopeof(const std::string& text, double at) {
  tippe(text);
  punktprogramm p;
  merkeprogramm(&p);
  return slopeat(p, at);
}

class SlopeTest : public FormulaTest {};

struct slopecase {
  const char* formula;
  double at;
  double expected;  // the closed form's slope
};

TEST_F(SlopeTest, MatchesTheClosedForms) {
  const slopecase cases[] = {
      {"x ^ 2 - 2", 3, 6},
      {"x ^ 3 - 2 * x", -1.5, 3 * 2.25 - 2},
      {"5", 1, 0},
      {"sin ( x )", 1, std::cos(1.0)},
      {"sin ( x )", 0, 1},
      {"e ^ x", 2, std::pow(E13, 2) * std::log(E13)},  // the evaluator's e, not Euler's
      {"ln ( x )", 4, 0.25},
      {"sqr ( x )", 1e-10, 0.5 / std::sqrt(1e-10)},  // near its domain's edge
      {"sqr ( x )", 4, 0.25},
      {"abs ( x )", 0.5, 1},
      {"abs ( x )", -0.5, -1},
      {"abs ( x ) * abs ( x )", 0, 0},  // two corners that cancel
      {"abs ( x ^ 3 )", 0, 0},
      {"int ( x )", 2.5, 0},  // flat pieces
      {"int ( x )", 0, 0},    // int is continuous at 0: it truncates toward zero
      {"sgn ( x )", -3, 0},
      {"n! ( x )", 3.5, 0},
      {"x mod 3", 4, 1},
      {"7 mod x", 2.5, -2},  // 7 - 2 * x
      {"1 / x", 2, -0.25},
      {"ata ( x )", 1, 0.5},
  };
  for (const slopecase& c : cases) {
    SCOPED_TRACE(std::string(c.formula) + " at " + std::to_string(c.at));
    slope s = slopeof(c.formula, c.at);
    ASSERT_TRUE(s.exists);
    EXPECT_NEAR(s.value, c.expected, 1e-12 * std::fmax(1, std::fabs(c.expected)));
  }
}

TEST_F(SlopeTest, HasNoneAtCornersJumpsAndOutsideTheDomain) {
  const slopecase cases[] = {
      {"abs ( x )", 0, 0},                                       // corner
      {"abs ( x - 1 ) + x", 1, 0},                               // corner away from 0
      {"int ( x )", 2, 0},                                       // jump
      {"int ( x )", -1, 0},        {"int ( 1 - x ^ 2 )", 0, 0},  // a point above its flat neighbours
      {"sgn ( x )", 0, 0},         {"sgn ( x ^ 2 )", 0, 0},      // 0 between ones
      {"rnd ( x )", 2.5, 0},       {"n! ( x )", 3, 0},   // the jump lies within a float step of 3
      {"x mod 1", 2, 0},           {"sqr ( x )", 0, 0},  // domain edge
      {"sqr ( x )", -1, 0},                              // outside
      {"ln ( x )", 0, 0},          {"ln ( x )", -2, 0},         {"1 / x", 0, 0},
      {"asi ( x )", 1, 0},  // vertical
      {"x ^ 1.5", 0, 0},    // nothing left of 0
  };
  for (const slopecase& c : cases) {
    SCOPED_TRACE(std::string(c.formula) + " at " + std::to_string(c.at));
    EXPECT_FALSE(slopeof(c.formula, c.at).exists);
  }
}

TEST_F(SlopeTest, GivesTheEvaluatorsValueAlongside) {
  const char* formulas[] = {"x ^ 2 - 2", "sin ( x ) / x", "int ( x ) + e", "7 mod x", "n! ( x )"};
  const double points[] = {-2.5, 0, 0.1, 3, 7.25};
  for (const char* f : formulas) {
    for (double at : points) {
      SCOPED_TRACE(std::string(f) + " at " + std::to_string(at));
      slope s = slopeof(f, at);
      x = at;
      EXPECT_EQ(bits(s.y), bits(rechne()));
    }
  }
}

TEST_F(SlopeTest, EmptyAndLoneConstantFormulasAreFlat) {
  slope s = slopeof("", 1);
  EXPECT_TRUE(s.exists);
  EXPECT_EQ(s.value, 0);
  s = slopeof("pi", 1);
  EXPECT_TRUE(s.exists);
  EXPECT_EQ(s.value, 0);
}

}  // namespace
