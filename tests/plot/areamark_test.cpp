// The area under the snapped curve: A marks the first bound, the area follows the
// cross-hair to the second, A fixes it and A again clears it; the read-out gives the signed
// integral and its bounds, or why there is no number; the square shades the area.
#include "plot/areamark.h"

#include <cmath>
#include <string>
#include <vector>

#include "formula/bank.h"
#include "plot/crosshair.h"
#include "plot/plotscreen.h"
#include "plot/plotter.h"
#include "plot/tangent.h"
#include "plottest.h"

namespace {

class AreaMark : public PlotFrames {
 protected:
  static std::vector<std::string> area() { return minilines(113, 127); }
  static std::vector<std::string> hints() { return minilines(68, 82); }
};

// The colour a shade of (r, g, b) has on the 16-bit screen.
rgb onscreen(int r, int g, int b) {
  Uint32 v = SDL_MapRGB(screen->format, static_cast<Uint8>(r), static_cast<Uint8>(g),
                        static_cast<Uint8>(b));
  Uint8 sr, sg, sb;
  SDL_GetRGB(v, screen->format, &sr, &sg, &sb);
  return {sr, sg, sb};
}

TEST_F(AreaMark, BetweenTheZerosOfAParabolaFromMarkToMark) {
  bankformula({"x", "^", "2", "-", "2"}, 3);
  ASSERT_TRUE(snapat(120));
  EXPECT_EQ(hints(), (std::vector<std::string>{"(A) Fl\xe4"
                                               "che ab hier",
                                               "(B) Tangente",
                                               "(Sel) l\xf6"
                                               "sen"}));
  press(BTN_CLICK);  // sqrt 2
  press(BTN_CLICK);  // around: -sqrt 2
  ASSERT_EQ(xx, 92);
  press(BTN_A);
  EXPECT_EQ(areamarks(), 1);
  EXPECT_EQ(inzoomplus, 0);  // A marked, it did not start a zoom
  EXPECT_EQ(hints()[0],
            "(A) Fl\xe4"
            "che bis hier");
  EXPECT_EQ(area(), (std::vector<std::string>{"=0", "a:-1.414213562", "b:-1.414213562"}));
  press(BTN_CLICK);  // the minimum
  press(BTN_CLICK);  // sqrt 2: the area follows the cross-hair
  EXPECT_EQ(area(), (std::vector<std::string>{"=-3.771236166", "a:-1.414213562", "b:1.414213562"}));
  press(BTN_A);
  EXPECT_EQ(areamarks(), 2);
  EXPECT_EQ(hints()[0],
            "(A) Fl\xe4"
            "che l\xf6"
            "schen");
  hold(BTN_RIGHT, 30);  // fixed: walking on changes nothing
  EXPECT_EQ(area(), (std::vector<std::string>{"=-3.771236166", "a:-1.414213562", "b:1.414213562"}));
  hold(BTN_LEFT, 30);

  // Shaded: below the axis, so every other row, between the axis (row 120) and the curve,
  // over the columns between the zeros, in red at half strength; cleared, nothing else
  // differs.
  std::vector<rgb> shaded = drawnsquare();
  sprache = 1;
  EXPECT_EQ(hints(), (std::vector<std::string>{"(A) clear area", "(B) tangent", "(Sel) release"}));
  press(BTN_A);
  EXPECT_EQ(areamarks(), 0);
  EXPECT_TRUE(area().empty());
  EXPECT_EQ(hints()[0], "(A) area from here");
  std::vector<rgb> plain = drawnsquare();
  const rgb half = onscreen(127, 0, 0);
  int count = 0;
  for (int py = 0; py < 240; py++)
    for (int px = 0; px < 240; px++) {
      if (shaded[py * 240 + px] == plain[py * 240 + px]) continue;
      count++;
      ASSERT_EQ(shaded[py * 240 + px], half) << px << "," << py;
      double wx = columnx(px);
      EXPECT_LE(std::fabs(wx), std::sqrt(2.0)) << px;
      EXPECT_GT(py, 120);
      EXPECT_LE(py, rowof(wx * wx - 2)) << px << "," << py;
      EXPECT_EQ(py % 2, 0);
    }
  EXPECT_GT(count, 300);

  press(BTN_CLICK);  // from sqrt 2 back to -sqrt 2: the negative
  press(BTN_A);
  press(BTN_CLICK);
  press(BTN_A);
  EXPECT_EQ(area(), (std::vector<std::string>{"=3.771236166", "a:1.414213562", "b:-1.414213562"}));
}

TEST_F(AreaMark, AboveTheAxisIsShadedSolidBelowItEveryOtherRow) {
  bankformula({"x"}, 7);    // green
  ASSERT_TRUE(snapat(80));  // x = -2
  press(BTN_A);
  hold(BTN_RIGHT, 120);  // x = 4
  press(BTN_A);
  EXPECT_EQ(area(), (std::vector<std::string>{"=6", "a:-2", "b:4"}));
  std::vector<rgb> shaded = drawnsquare();
  press(BTN_A);
  std::vector<rgb> plain = drawnsquare();
  const rgb half = onscreen(0, 127, 0);
  auto at = [&](const std::vector<rgb>& s, int px, int py) { return s[py * 240 + px]; };
  // x = 2 at column 160: the curve at row 80, above the axis; x = -1 at column 100: row 140.
  for (int py = 81; py < 120; py++) EXPECT_EQ(at(shaded, 160, py), half) << py;
  for (int py = 121; py < 140; py++)
    EXPECT_EQ(at(shaded, 100, py), py % 2 == 0 ? half : at(plain, 100, py)) << py;
  // Outside the bounds, and beyond the curve, nothing.
  for (int py = 0; py < 240; py++) {
    EXPECT_EQ(at(shaded, 70, py), at(plain, 70, py));
    EXPECT_EQ(at(shaded, 210, py), at(plain, 210, py));
  }
  for (int py = 0; py < 80; py++) EXPECT_EQ(at(shaded, 160, py), at(plain, 160, py));
}

TEST_F(AreaMark, WhereThereIsNoNumberItSaysWhyInBothLanguages) {
  struct row {
    std::vector<const char*> formula;
    int from, to;  // columns
    const char* german;
    const char* english;
  };
  const std::vector<row> rows = {
      {{"sqr", "(", "x", ")"}, 140, 100, "nicht definiert", "not defined"},  // 1 to -1
      {{"1", "/", "x"}, 100, 140, "divergiert", "diverges"},                 // -1 to 1 across 0
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.german);
    freshstate();
    thetime = 1;
    workingformula(r.formula);
    neuformel();
    ASSERT_TRUE(snapat(r.from));
    press(BTN_A);
    hold(r.to > r.from ? BTN_RIGHT : BTN_LEFT, std::abs(r.to - r.from));
    press(BTN_A);
    sprache = 0;
    EXPECT_EQ(area()[0], r.german);
    sprache = 1;
    EXPECT_EQ(area()[0], r.english);
  }
}

TEST_F(AreaMark, TheOpenBoundFollowsTheSnappedCurveAFixedAreaStaysWithItsOwn) {
  bankformula({"x"}, 9);
  bankformula({"0", "*", "x", "+", "1"}, 3);
  ASSERT_TRUE(snapat(120));  // on x, at 0
  ASSERT_EQ(answercurve(), 0);
  press(BTN_A);
  hold(BTN_RIGHT, 20);  // x = 1
  EXPECT_EQ(area()[0], "=0.5");
  press(BTN_UP);  // to the constant 1: its area from 0 to 1
  EXPECT_EQ(answercurve(), 1);
  EXPECT_EQ(area()[0], "=1");
  press(BTN_A);
  press(BTN_DOWN);  // back on x; the fixed area is still the constant's
  EXPECT_EQ(answercurve(), 0);
  EXPECT_EQ(area()[0], "=1");
}

TEST_F(AreaMark, FreeingTheCrossHairClearsTheAreaAndGivesABackToTheZoom) {
  bankformula({"x"}, 9);
  ASSERT_TRUE(snapat(120));
  press(BTN_A);
  ASSERT_EQ(areamarks(), 1);
  press(BTN_SELECT);
  EXPECT_EQ(areamarks(), 0);
  press(BTN_A);
  EXPECT_EQ(inzoomplus, 2);  // Show mode: the zoom starts at the cross-hair
}

// The single plotter shares the input step: the working formula's tangent and area.
TEST_F(AreaMark, TheSinglePlotterHasTheToolsToo) {
  workingformula({"x", "^", "2", "-", "2"});
  auto frame = [](int button) {
    if (button >= 0) keys[button] = 1;
    moveplotter();
    neuplottern = 0;
    if (button >= 0) keys[button] = 0;
  };
  neuplottern = 1;
  frame(-1);
  drawmode = 1;
  for (int button : {BTN_SELECT, BTN_B, BTN_CLICK, BTN_CLICK, BTN_A, BTN_CLICK, BTN_CLICK, BTN_A})
    frame(button);
  EXPECT_TRUE(tangenton());
  EXPECT_EQ(areamarks(), 2);
  EXPECT_EQ(area(), (std::vector<std::string>{"=-3.771236166", "a:-1.414213562", "b:1.414213562"}));
  EXPECT_EQ(minilines(92, 106), (std::vector<std::string>{"Tangente:", "y=2.828427125x", "-4"}));
}

}  // namespace
