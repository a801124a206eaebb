// Interval evaluation: the enclosure holds the evaluator's value and the forward mode's
// derivative at every x of the range, and it is tight enough to prove what the answers
// need (no zero, no turn, continuity) where that holds.
#include "formula/interval.h"

#include <cmath>
#include <string>
#include <vector>

#include "formula/operations.h"
#include "formula/program.h"
#include "formula_helpers.h"

namespace {

class IntervalTest : public FormulaTest {};

bool holds(const interval& e, double v) { return v != v ? e.nan : (e.lo <= v && v <= e.hi); }

struct range {
  double lo, hi;
};

// Every operation of the evaluator, with its domain edges, poles, jumps and turns inside
// some of the ranges.
const std::vector<std::string> FORMULAS = {
    "x + 3",
    "x - 3 * x",
    "x * x",
    "x / 3",
    "3 / x",
    "x ^ 2",
    "x ^ 3",
    "x ^ - 2",
    "x ^ - 1",
    "x ^ 0.5",
    "x ^ x",
    "e ^ x",
    "( - 2 ) ^ x",
    "0.5 ^ x",
    "x ^ 0",
    "sin ( x )",
    "cos ( x * 3 )",
    "tan ( x )",
    "cot ( x )",
    "sqr ( x )",
    "abs ( x - 1 )",
    "ln ( x )",
    "log ( x )",
    "int ( x * 2 )",
    "rnd ( x )",
    "sgn ( x - 1 )",
    "n! ( x + 3 )",
    "asi ( x / 4 )",
    "aco ( x / 4 )",
    "ata ( x )",
    "act ( x )",
    "x mod 3",
    "x mod 0.7 + x",
    "pi * x - e",
    "sin ( x ) / x",
    "sqr ( 3 - x ^ 2 )",
    "1 / ( x - 1.5 ) ^ 2",
    "( x - 1.02 ) ^ 2 * x ^ 8 - 0.000000001",
    "x - 1.02 + 0.01 * sgn ( x - 1.0201 )",
    "ln ( x ) - 1",
    "x ^ 2.5 - sin ( x ^ 2 )",
};

const std::vector<range> RANGES = {
    {-6, 6}, {0.5, 0.75}, {1, 1.05},         {-0.001, 0.001}, {-600, -595},        {1.5, 1.6},
    {0, 0},  {2, 2},      {-1e-300, 1e-300}, {3.1, 3.2},      {1e15, 1e15 + 2048}, {-3, -2.9},
};

TEST_F(IntervalTest, EnclosesTheEvaluatorsValueAndSlopeEverywhereInTheRange) {
  for (const std::string& text : FORMULAS) {
    tippe(text);
    ASSERT_EQ(checkformel(), 0) << text;
    punktprogramm p;
    merkeprogramm(&p);
    for (const range& r : RANGES) {
      SCOPED_TRACE(text + " on " + hexbits(r.lo) + " .. " + hexbits(r.hi));
      interval v, d;
      evaluateinterval(p, r.lo, r.hi, &v, &d);
      int misses = 0;
      for (int i = 0; i <= 200 && misses < 3; i++) {
        double t = i == 200 ? r.hi : r.lo + (r.hi - r.lo) * (i / 200.0);
        if (t > r.hi) t = r.hi;
        double dt;
        double vt = punktwert(p, t, &dt);
        x = t;
        double ev = rechne();
        if (!holds(v, ev) || !holds(v, vt) || !holds(d, dt)) {
          misses++;
          ADD_FAILURE() << "at " << hexbits(t) << ": value " << hexbits(ev) << " in [" << v.lo
                        << ", " << v.hi << "] nan " << v.nan << "; slope " << hexbits(dt) << " in ["
                        << d.lo << ", " << d.hi << "] nan " << d.nan;
        }
      }
    }
  }
}

// The slope's change between two points t1 < t2 of a range is the curvature somewhere
// between them (the mean value theorem): so where the curvature over the range is finite,
// (s2 - s1) / (t2 - t1) lies in it for some slopes s1, s2 the enclosures at the single
// points t1 and t2 allow. Checked for neighbouring points across each range, and for
// x ^ 3 - x and sin x, whose curvature is plain, that the proof comes out where it holds.
TEST_F(IntervalTest, CurvatureHoldsTheChangeOfTheSlope) {
  int finiteranges = 0;
  for (const std::string& text : FORMULAS) {
    tippe(text);
    punktprogramm p;
    merkeprogramm(&p);
    for (const range& r : RANGES) {
      SCOPED_TRACE(text + " on " + hexbits(r.lo) + " .. " + hexbits(r.hi));
      interval v, d, c;
      evaluateinterval(p, r.lo, r.hi, &v, &d, &c);
      if (!finite(c) || !finite(d) || !(r.hi - r.lo > 1e-6)) continue;
      finiteranges++;
      int misses = 0;
      for (int i = 0; i < 20 && misses < 3; i++) {
        double t1 = r.lo + (r.hi - r.lo) * (i / 20.0), t2 = r.lo + (r.hi - r.lo) * ((i + 1) / 20.0);
        if (t2 > r.hi) t2 = r.hi;
        interval v1, s1, v2, s2;
        evaluateinterval(p, t1, t1, &v1, &s1);
        evaluateinterval(p, t2, t2, &v2, &s2);
        ASSERT_TRUE(finite(s1) && finite(s2));
        // The quotient's bounds in long double, so that its own rounding cannot miss.
        long double h = static_cast<long double>(t2) - t1;
        long double qlo = (static_cast<long double>(s2.lo) - s1.hi) / h;
        long double qhi = (static_cast<long double>(s2.hi) - s1.lo) / h;
        if (!(qlo <= c.hi && c.lo <= qhi)) {
          misses++;
          ADD_FAILURE() << "between " << t1 << " and " << t2 << ": change of slope [" << qlo << ", "
                        << qhi << "], curvature [" << c.lo << ", " << c.hi << "]";
        }
      }
    }
  }
  EXPECT_GT(finiteranges, 100);
  struct c {
    const char* text;
    range r;
    bool positive, negative;  // the curvature proven > 0, < 0
  };
  const std::vector<c> table = {
      {"x ^ 3 - x", {0.5, 0.6}, true, false},
      {"x ^ 3 - x", {-0.6, -0.5}, false, true},
      {"x ^ 3 - x", {-0.1, 0.1}, false, false},  // the inflection at 0
      {"sin ( x )", {1.5, 1.6}, false, true},
      {"sin ( x )", {3.1, 3.2}, false, false},
      {"abs ( x - 1 )", {0.9, 1.1}, false, false},  // a kink: the slope jumps
      {"( x mod 10 - 2.5 ) ^ 2", {2.4, 2.6}, true, false},
  };
  for (const c& t : table) {
    SCOPED_TRACE(t.text);
    tippe(t.text);
    punktprogramm p;
    merkeprogramm(&p);
    interval v, d, k;
    evaluateinterval(p, t.r.lo, t.r.hi, &v, &d, &k);
    EXPECT_EQ(finite(k) && k.lo > 0, t.positive) << "[" << k.lo << ", " << k.hi << "]";
    EXPECT_EQ(finite(k) && k.hi < 0, t.negative) << "[" << k.lo << ", " << k.hi << "]";
  }
}

struct proof {
  const char* text;
  range r;
  bool nozero;      // 0 lies outside the value's enclosure
  bool monotone;    // the slope's enclosure keeps one sign
  bool continuous;  // the slope's enclosure is finite
};

// What the search relies on: tight where the curve is plain, honest where it is not.
TEST_F(IntervalTest, ProvesWhatHoldsAndClaimsNothingElse) {
  const std::vector<proof> table = {
      {"x ^ 2 - 2", {1.5, 2}, true, true, true},
      {"x ^ 2 - 2", {-0.1, 0.1}, true, false, true},
      {"sin ( x )", {0.1, 1.5}, true, true, true},
      {"sin ( x )", {1.5, 1.6}, true, false, true},  // the peak at pi / 2
      {"sin ( x )", {3.1, 3.2}, false, true, true},  // the zero at pi
      {"1 / x", {-0.1, 0.1}, false, true, false},    // the pole: falling on both sides, no bound
      {"1 / x", {0.1, 0.2}, true, true, true},
      {"tan ( x )", {1.5, 1.6}, false, true, false},
      {"int ( x ) + 1", {0.2, 0.8}, true, false, true},      // one step: constant
      {"int ( x ) - 0.5", {0.9, 1.1}, false, false, false},  // the jump at 1
      {"sgn ( x - 1.0201 )", {1.02, 1.021}, false, false, false},
      {"abs ( x - 1 )", {0.9, 1.1}, false, false, true},       // a kink is continuous
      {"sqr ( 3 - x ^ 2 )", {1.7, 1.8}, false, false, false},  // the domain ends at sqrt 3
      {"( x - 1.01 ) * ( x - 1.02 ) * ( x - 1.03 )", {1.005, 1.015}, false, false, true},
      {"( x - 1.01 ) * ( x - 1.02 ) * ( x - 1.03 )",
       {1.011, 1.019},
       true,
       false,
       true},  // between two zeros
      {"( x - 1.01 ) * ( x - 1.02 ) * ( x - 1.03 )", {1.04, 1.05}, true, true, true},
      {"e ^ x - 2", {-6, 0}, true, true, true},
      // Within one period mod is a - k b: continuous, with a's slope; across a period's
      // end, or with a divisor that moves, a jump.
      {"x mod 10", {2, 3}, true, true, true},
      {"x mod 10", {-3, -2}, true, true, true},
      {"x mod 0.7 + x", {0.1, 0.6}, true, true, true},
      {"x mod 10", {9.5, 10.5}, false, false, false},
      {"7 mod x", {2.1, 2.2}, false, false, false},
  };
  for (const proof& c : table) {
    SCOPED_TRACE(std::string(c.text) + " on " + std::to_string(c.r.lo) + " .. " +
                 std::to_string(c.r.hi));
    tippe(c.text);
    punktprogramm p;
    merkeprogramm(&p);
    interval v, d;
    evaluateinterval(p, c.r.lo, c.r.hi, &v, &d);
    EXPECT_EQ(!v.nan && !mayzero(v), c.nozero) << "[" << v.lo << ", " << v.hi << "]";
    EXPECT_EQ(!d.nan && (d.lo > 0 || d.hi < 0), c.monotone) << "[" << d.lo << ", " << d.hi << "]";
    EXPECT_EQ(finite(d), c.continuous) << "[" << d.lo << ", " << d.hi << "] nan " << d.nan;
  }
}

// Outside a function's domain the enclosure says "not a number", and only there.
TEST_F(IntervalTest, DomainsAndNotANumber) {
  struct c {
    const char* text;
    range r;
    bool nan;
    bool numbers;
  };
  const std::vector<c> table = {
      {"sqr ( x )", {-2, -1}, true, false},
      {"sqr ( x )", {-1, 1}, true, true},
      {"sqr ( x )", {0, 1}, false, true},
      {"ln ( x )", {-1, 0}, true, true},
      {"asi ( x )", {2, 3}, true, false},
      {"x ^ 0.5", {-1, 1}, true, true},
      {"int ( sqr ( x ) )", {-1, 1}, false, true},  // int of NaN is 0
      {"x ^ 0", {-1, 1}, false, true},
  };
  for (const c& t : table) {
    SCOPED_TRACE(t.text);
    tippe(t.text);
    punktprogramm p;
    merkeprogramm(&p);
    interval v;
    evaluateinterval(p, t.r.lo, t.r.hi, &v, nullptr);
    EXPECT_EQ(v.nan, t.nan);
    EXPECT_EQ(v.lo <= v.hi, t.numbers);
  }
}

}  // namespace
