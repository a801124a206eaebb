// The tangent at the snapped cross-hair: B while snapped draws it dashed across the square
// through the curve's point and reads out its equation; it follows the cross-hair, is
// missing where there is no slope, and goes with the snap.
#include "plot/tangent.h"

#include <cmath>
#include <string>
#include <vector>

#include "plot/crosshair.h"
#include "plot/plotscreen.h"
#include "plottest.h"

namespace {

class Tangent : public PlotFrames {};

TEST_F(Tangent, TheLineIsCutToTheInsideOfTheSquare) {
  struct row {
    const char* what;
    double x0, y0, m;
    bool crosses;
    double c0, r0, c1, r1;
  };
  const row rows[] = {
      {"the diagonal through the centre", 0, 0, 1, true, 2, 238, 238, 2},
      {"a level line", 0, 3, 0, true, 1, 60, 238, 60},
      {"a level line above the window", 0, 7, 0, false, 0, 0, 0, 0},
      {"a slope too steep for rows: a vertical line", 1, 0, 1e300, true, 140, 1, 140, 238},
      {"an infinite slope", 0, 0, INFINITY, true, 120, 1, 120, 238},
      {"no slope at all", 0, 0, NAN, false, 0, 0, 0, 0},
      {"a point at an infinite y", 0, INFINITY, 1, false, 0, 0, 0, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    double c0 = -1, r0 = -1, c1 = -1, r1 = -1;
    ASSERT_EQ(tangentends(r.x0, r.y0, r.m, &c0, &r0, &c1, &r1), r.crosses);
    if (!r.crosses) continue;
    EXPECT_DOUBLE_EQ(c0, r.c0);
    EXPECT_DOUBLE_EQ(r0, r.r0);
    EXPECT_DOUBLE_EQ(c1, r.c1);
    EXPECT_DOUBLE_EQ(r1, r.r1);
  }
}

TEST_F(Tangent, BWhileSnappedDrawsTheDashedTangentAndReadsItsEquation) {
  bankformula({"x", "^", "2", "-", "2"}, 3);
  ASSERT_TRUE(snapat(140));  // x = 1: y = -1, slope 2, the tangent y = 2x - 3
  std::vector<rgb> without = drawnsquare();
  press(BTN_B);
  EXPECT_TRUE(tangenton());
  EXPECT_EQ(minilines(75, 75), (std::vector<std::string>{"(B) Tangente aus"}));
  EXPECT_EQ(minilines(92, 106), (std::vector<std::string>{"Tangente:", "y=2x", "-3"}));
  std::vector<rgb> with = drawnsquare();

  // Every pixel the tangent drew is white and lies on the line; it is dashed, so some of
  // the rows it passes through are left as they were.
  int drawn = 0;
  for (int py = 0; py < 240; py++)
    for (int px = 0; px < 240; px++) {
      if (with[py * 240 + px] == without[py * 240 + px]) continue;
      drawn++;
      EXPECT_EQ(with[py * 240 + px], WHITE) << px << "," << py;
      double wx = columnx(px);
      double onrow = 240 - ((2 * wx - 3 + 6) * 240) / 12;  // two rows per column
      EXPECT_LE(std::fabs(py - onrow), 2.5) << px << "," << py;
    }
  // From x = -1.5 to 4.5 the line crosses the square over 236 rows: half of them dashes.
  EXPECT_GT(drawn, 90);
  EXPECT_LT(drawn, 160);

  hold(BTN_RIGHT, 20);  // x = 2: y = 2, slope 4
  EXPECT_EQ(minilines(92, 106), (std::vector<std::string>{"Tangente:", "y=4x", "-6"}));
  sprache = 1;
  EXPECT_EQ(minilines(92, 106), (std::vector<std::string>{"Tangent:", "y=4x", "-6"}));
  EXPECT_EQ(minilines(75, 75), (std::vector<std::string>{"(B) tangent off"}));

  press(BTN_B);  // off again: the square as it was without it
  EXPECT_FALSE(tangenton());
  EXPECT_TRUE(minilines(92, 106).empty());
  hold(BTN_LEFT, 20);
  EXPECT_EQ(drawnsquare(), without);
}

TEST_F(Tangent, ThereIsNoneWhereTheCurveHasNoSlope) {
  bankformula({"| |", "(", "x", ")"}, 9);
  ASSERT_TRUE(snapat(120));  // the corner at 0
  std::vector<rgb> without = drawnsquare();
  press(BTN_B);
  EXPECT_EQ(minilines(92, 106), (std::vector<std::string>{"keine Tangente"}));
  sprache = 1;
  EXPECT_EQ(minilines(92, 106), (std::vector<std::string>{"no tangent"}));
  EXPECT_EQ(drawnsquare(), without);
  hold(BTN_RIGHT, 20);  // beside the corner it has one: y = x
  EXPECT_EQ(minilines(92, 106), (std::vector<std::string>{"Tangent:", "y=1x", "+0"}));
}

TEST_F(Tangent, FreeingTheCrossHairTakesItAwayAndGivesBBackToTheZoom) {
  bankformula({"x"}, 9);
  ASSERT_TRUE(snapat(120));
  press(BTN_B);
  ASSERT_TRUE(tangenton());
  EXPECT_EQ(vonx, -6);  // B did not zoom out
  press(BTN_SELECT);
  EXPECT_EQ(answercurve(), -1);
  EXPECT_FALSE(tangenton());
  press(BTN_B);
  EXPECT_EQ(vonx, -9);
}

}  // namespace
