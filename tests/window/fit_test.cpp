// Fitting the y range, equal axes and which windows the plotters accept.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "window/fit.h"

namespace {

const double INF = std::numeric_limits<double>::infinity();
// The underscore keeps the name apart from NAN, which is a macro of <cmath>.
const double NAN_ = std::numeric_limits<double>::quiet_NaN();

TEST(FitY, ShowsTheFiniteExtremesWithAMarginOfFivePercent) {
  double a[4] = {-1, 3, NAN_, 2};
  double b[4] = {INF, 0.5, -INF, 1};
  const double* curves[2] = {a, b};
  yrange r = fity(curves, 2, 4);
  ASSERT_TRUE(r.found);
  // The finite values of both curves span -1 to 3. Five percent of that width of 4 is 0.2 on each
  // side.
  EXPECT_DOUBLE_EQ(r.lo, -1 - 0.2);
  EXPECT_DOUBLE_EQ(r.hi, 3 + 0.2);
}

TEST(FitY, PutsAConstantInTheMiddleOfASensibleRange) {
  struct constcase {
    double c, lo, hi;
  };
  // The expected half-width is a tenth of the constant's size but at least 1: 4 gets 1 rather than
  // 0.4, and -250 gets 25.
  const constcase cases[] = {{0, -1, 1}, {4, 3, 5}, {-250, -275, -225}, {1e300, 0.9e300, 1.1e300}};
  for (const constcase& k : cases) {
    SCOPED_TRACE(k.c);
    double v[3] = {k.c, k.c, NAN_};
    const double* curves[1] = {v};
    yrange r = fity(curves, 1, 3);
    ASSERT_TRUE(r.found);
    EXPECT_DOUBLE_EQ(r.lo, k.lo);
    EXPECT_DOUBLE_EQ(r.hi, k.hi);
  }
}

TEST(FitY, FindsNothingWithoutAFiniteValueAndStaysFiniteAtTheExtremes) {
  double none[2] = {NAN_, INF};
  const double* curves[1] = {none};
  EXPECT_FALSE(fity(curves, 1, 2).found);
  EXPECT_FALSE(fity(curves, 0, 2).found);
  // The width, 3.4e308, overflows a double, and so would a full margin beyond either end. The
  // bounds are therefore checked as finite and wide enough, not for exact values.
  double huge[2] = {-1.7e308, 1.7e308};
  curves[0] = huge;
  yrange r = fity(curves, 1, 2);
  ASSERT_TRUE(r.found);
  EXPECT_TRUE(std::isfinite(r.lo) && std::isfinite(r.hi));
  EXPECT_LE(r.lo, -1.7e308);
  EXPECT_GE(r.hi, 1.7e308);
}

TEST(EqualAxes, GivesYTheWidthOfXAboutItsOwnCentre) {
  double vony = -1, bisy = 3;
  ASSERT_TRUE(equalaxes(0, 100, &vony, &bisy));
  EXPECT_DOUBLE_EQ(vony, 1 - 50);
  EXPECT_DOUBLE_EQ(bisy, 1 + 50);
  // Here bisy - vony is 2e308, which overflows, so the plain difference can't be used for the
  // width or the result would be infinite.
  vony = -1e308;
  bisy = 1e308;
  ASSERT_TRUE(equalaxes(-1e308, 1e308, &vony, &bisy));
  EXPECT_TRUE(std::isfinite(vony) && std::isfinite(bisy));
  // A y centre so far out that the new range has no width: nothing changes.
  vony = 1e300;
  // Doubles near 1e300 lie about 1.5e284 apart, so adding or subtracting the half-width of 0.5
  // gives the centre back.
  bisy = 1e300 + 1e285;
  EXPECT_FALSE(equalaxes(0, 1, &vony, &bisy));
  EXPECT_EQ(vony, 1e300);
}

TEST(WindowAcceptable, RefusesEmptyReversedAndNonFiniteWindows) {
  EXPECT_TRUE(windowacceptable(-6, 6, -6, 6));
  EXPECT_TRUE(windowacceptable(0, 100, -1e-9, 1e-9));
  EXPECT_FALSE(windowacceptable(1, 1, -6, 6));
  EXPECT_FALSE(windowacceptable(-6, 6, 6, -6));
  EXPECT_FALSE(windowacceptable(-INF, 6, -6, 6));
  // Comparisons with NaN are false, so a check for lo >= hi alone would let this window through.
  EXPECT_FALSE(windowacceptable(-6, 6, NAN_, 6));
}

}  // namespace
