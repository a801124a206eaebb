// The window screen: bounds typed on the entry line, refusals that keep the old window,
// fit y, equal axes, standard, and the plotters opening with and resetting to the window.
#include "window/windowscreen.h"

#include <cmath>
#include <string>

#include "formula/rechne.h"
#include "plot/moreplotter.h"
#include "plot/plotscreen.h"
#include "plot/plottest.h"
#include "window/fit.h"

namespace {

class WindowScreen : public PlotTest {
 protected:
  static void press(int button) {
    keys[button] = 1;
    movewindowscreen();
    keys[button] = 0;
  }
  // Types a number with the entry line: digits by the stick and B, 0 by L, the point by A,
  // the sign by Y after the digits; then Start.
  static void type(const std::string& number) {
    for (char ch : number) {
      if (ch == '-') {
        continue;
      } else if (ch == '.') {
        press(BTN_A);
      } else if (ch == '0') {
        press(BTN_L);
      } else {
        static constexpr int stick[9] = {BTN_UPLEFT, BTN_UP,       BTN_UPRIGHT, BTN_LEFT,     -1,
                                         BTN_RIGHT,  BTN_DOWNLEFT, BTN_DOWN,    BTN_DOWNRIGHT};
        int d = stick[ch - '1'];
        if (d >= 0) keys[d] = 1;
        press(BTN_B);
        if (d >= 0) keys[d] = 0;
      }
    }
    if (number[0] == '-') press(BTN_Y);
    press(BTN_START);
  }
  static void to(int row) {
    while (windowpos != row) press(BTN_DOWN);
  }
  void SetUp() override {
    PlotTest::SetUp();
    windowpos = 0;
    windowentry = 0;
    windowrefused = WREFUSE_NONE;
  }
};

TEST_F(WindowScreen, TypedBoundsBecomeTheHomeWindow) {
  to(WROW_XMIN);
  press(BTN_A);
  ASSERT_EQ(windowentry, 1);
  type("0");
  EXPECT_EQ(windowentry, 0);
  to(WROW_XMAX);
  press(BTN_A);
  type("100");
  to(WROW_YMIN);
  press(BTN_A);
  type("-2.5");
  EXPECT_EQ(homevonx, 0);
  EXPECT_EQ(homebisx, 100);
  EXPECT_EQ(homevony, -2.5);
  EXPECT_EQ(homebisy, 6);
  drawwindowscreen();  // draws without a fault in either language
  sprache = 1;
  drawwindowscreen();
}

TEST_F(WindowScreen, RefusesWithAMessageAndKeepsTheOldWindow) {
  to(WROW_XMAX);
  press(BTN_A);
  press(BTN_START);  // nothing typed
  EXPECT_EQ(windowrefused, WREFUSE_NONUMBER);
  EXPECT_EQ(windowentry, 1);
  type("-7");  // below x min
  EXPECT_EQ(windowrefused, WREFUSE_ORDER);
  EXPECT_EQ(homebisx, 6);
  press(BTN_SELECT);
  EXPECT_EQ(windowentry, 0);
  to(WROW_YMIN);
  press(BTN_A);
  type("6");  // equal to y max
  EXPECT_EQ(windowrefused, WREFUSE_ORDER);
  EXPECT_EQ(homevony, -6);
  EXPECT_FALSE(sethomebound(WROW_XMIN, NAN));
  EXPECT_FALSE(sethomebound(WROW_YMAX, INFINITY));
  EXPECT_EQ(homevonx, -6);
  EXPECT_EQ(homebisy, 6);
}

TEST_F(WindowScreen, FitYTakesTheSelectedCurvesOverTheXRange) {
  bankformula({"x", "^", "2"}, 3);
  bankformula({"x", "-", "5"}, 5);
  bankformula({"100"}, 7);
  selected[2] = 0;  // not plotted: not fitted
  ASSERT_TRUE(sethomebound(WROW_XMIN, 0));
  ASSERT_TRUE(sethomebound(WROW_XMAX, 4));
  double keptx = x;
  to(WROW_FITY);
  press(BTN_A);
  EXPECT_EQ(x, keptx);
  // Columns sample x = 0 .. 4 - 4/240: the values run from -5 to (4 - 1/60)^2.
  double top = std::pow(4 - 4.0 / 240, 2);
  double half = (top + 5) / 2;
  EXPECT_DOUBLE_EQ(homevony, -5 - 0.1 * half);
  EXPECT_DOUBLE_EQ(homebisy, top + 0.1 * half);
  EXPECT_EQ(homevonx, 0);
  EXPECT_EQ(homebisx, 4);
}

TEST_F(WindowScreen, FitYWithoutValuesRefusesAndKeepsTheWindow) {
  bankformula({"sqr", "(", "x", ")"}, 3);
  ASSERT_TRUE(sethomebound(WROW_XMIN, -10));
  ASSERT_TRUE(sethomebound(WROW_XMAX, -1));
  to(WROW_FITY);
  press(BTN_A);
  EXPECT_EQ(windowrefused, WREFUSE_NOVALUES);
  EXPECT_EQ(homevony, -6);
  EXPECT_EQ(homebisy, 6);
}

TEST_F(WindowScreen, EqualAxesAndStandard) {
  ASSERT_TRUE(sethomebound(WROW_XMAX, 94));  // x -6..94, width 100
  to(WROW_EQUAL);
  press(BTN_A);
  EXPECT_EQ(homevony, -50);
  EXPECT_EQ(homebisy, 50);
  to(WROW_STANDARD);
  press(BTN_A);
  EXPECT_EQ(homevonx, -6);
  EXPECT_EQ(homebisx, 6);
  EXPECT_EQ(homevony, -6);
  EXPECT_EQ(homebisy, 6);
}

TEST_F(WindowScreen, BackXAndStartLeave) {
  for (int button : {BTN_X, BTN_START}) {
    windowdone = 0;
    press(button);
    EXPECT_EQ(windowdone, 1);
  }
  windowdone = 0;
  to(WROW_BACK);
  press(BTN_A);
  EXPECT_EQ(windowdone, 1);
}

TEST_F(WindowScreen, ThePlottersOpenWithTheHomeWindowAndYReturnsToIt) {
  ASSERT_TRUE(sethomebound(WROW_XMIN, 0));
  ASSERT_TRUE(sethomebound(WROW_XMAX, 100));
  resetwindow();  // what opening a plotter does
  EXPECT_EQ(vonx, 0);
  EXPECT_EQ(bisx, 100);
  keys[BTN_B] = 1;  // zoom out, then Y
  moremoveplotter();
  EXPECT_NE(bisx, 100);
  keys[BTN_Y] = 1;
  moremoveplotter();
  EXPECT_EQ(vonx, 0);
  EXPECT_EQ(bisx, 100);
  EXPECT_EQ(vony, -6);
  EXPECT_EQ(bisy, 6);
}

}  // namespace
