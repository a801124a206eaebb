// The single-formula plotter: the working formula alone, in colour 9.
#include "plot/plotter.h"

#include <cmath>

#include "formula/rechne.h"
#include "plottest.h"

namespace {

using Plotter = PlotTest;

TEST_F(Plotter, SamplesTheWorkingFormulaAndDrawsItInCyan) {
  bankformula({"2"}, 3);  // its own colour is not used
  workingformula({"x", "/", "2"});
  for (double& r : positionen) r = -1;
  neuplottern = 1;
  moveplotter();
  EXPECT_EQ(neuplottern, 0);
  EXPECT_EQ(positionen[0], 180.0);
  EXPECT_EQ(positionen[120], 120.0);
  EXPECT_EQ(x, columnx(239));
  neuplottern = 1;
  drawplotter();
  EXPECT_EQ(plotcolour(40, 160), CYAN);  // x = -4, y = -2
  EXPECT_EQ(screencolour(40, 160), CYAN);
  EXPECT_EQ(plotcolour(40, 80), BLACK);  // the bank formula is not drawn
  // The working formula is left as it was.
  EXPECT_EQ(fanzahl, 3);
  EXPECT_EQ(formel[0], T_X);
  EXPECT_EQ(zahlen[2], 2.0);
}

TEST_F(Plotter, SharesTheViewControls) {
  workingformula({"0"});
  keys[BTN_B] = 1;
  moveplotter();
  EXPECT_EQ(vonx, -9.0);
  EXPECT_EQ(positionen[50], 120.0);
  keys[BTN_A] = 1;
  moveplotter();
  EXPECT_EQ(inzoomplus, 1);
}

TEST_F(Plotter, AVisitStartsAtTheDefaultWindow) {
  closeplotter();
  workingformula({"x"});
  vonx = 100, bisx = 200;
  keys[BTN_START] = 1;
  plottermain();
  EXPECT_EQ(plotter, nullptr);
  EXPECT_EQ(vonx, -6.0);
  EXPECT_EQ(positionen[150], 90.0);
  EXPECT_EQ(screencolour(150, 90), CYAN);  // the last frame was shown
}

}  // namespace
