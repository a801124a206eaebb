// The cross-hair's answers in both plotters: Select snaps to a curve and walks along it,
// the stick click jumps to the next point of interest; the legend reads them out.
#include <cmath>
#include <string>
#include <vector>

#include "formula/rechne.h"
#include "plot/answers.h"
#include "plot/crosshair.h"
#include "plot/moreplotter.h"
#include "plot/plotscreen.h"
#include "plot/plotter.h"
#include "plottest.h"

namespace {

class Crosshair : public PlotFrames {
 protected:
  static std::vector<std::string> legend() { return readout(); }
};

int row(double y) { return static_cast<int>(rowof(y)); }

TEST_F(Crosshair, SelectSnapsToTheNearestCurveAndUpDownGoByValueAround) {
  bankformula({"x"}, 9);                      // 1: 0 at the centre column
  bankformula({"x", "^", "2", "-", "2"}, 3);  // 2: -2
  bankformula({"0", "*", "x", "+", "3"}, 5);  // 3: 3
  bankformula({"0", "*", "x", "-", "3"}, 6);  // 4: -3, not plotted
  selected[3] = 0;
  start();
  drawmode = 1;
  yy = row(-1.9);
  press(BTN_SELECT);
  EXPECT_EQ(answercurve(), 1);
  EXPECT_EQ(yy, row(-2));
  EXPECT_EQ(legend(), (std::vector<std::string>{"Kurve 2", "X:0", "Y:-2", "dy/dx:0"}));
  // Up: the next larger value, around past the largest; down the other way.
  std::vector<int> ups;
  for (int i = 0; i < 4; i++) {
    press(BTN_UP);
    ups.push_back(answercurve());
  }
  EXPECT_EQ(ups, (std::vector<int>{0, 2, 1, 0}));
  EXPECT_EQ(yy, row(0));
  press(BTN_DOWN);
  EXPECT_EQ(answercurve(), 1);
  press(BTN_DOWN);
  EXPECT_EQ(answercurve(), 2);
  // A tie in rows goes to the lower bank index: x and x^2 - 2 meet at -1 and 2.
  press(BTN_SELECT);
  EXPECT_EQ(answercurve(), -1);
  xx = 160;  // x = 2
  yy = row(2);
  press(BTN_SELECT);
  EXPECT_EQ(answercurve(), 0);
}

TEST_F(Crosshair, WalkingFollowsTheCurveAndSaysWhereItIsNoNumber) {
  bankformula({"sqr", "(", "x", ")"}, 9);
  start();
  press(BTN_SELECT);  // Move mode: to Show, snapped in one press
  EXPECT_EQ(drawmode, 1);
  EXPECT_EQ(answercurve(), 0);
  hold(BTN_RIGHT, 20);  // x = 1
  EXPECT_EQ(xx, 140);
  EXPECT_EQ(yy, row(1));
  hold(BTN_UPRIGHT, 20);  // only the horizontal part walks
  EXPECT_EQ(xx, 160);
  EXPECT_EQ(yy, row(std::sqrt(2.0)));
  int before = yy;
  hold(BTN_LEFT, 50);  // x = -0.5: no number, the cross-hair stays in its row
  EXPECT_EQ(xx, 110);
  EXPECT_EQ(yy, before);
  EXPECT_EQ(legend(),
            (std::vector<std::string>{"Kurve 1", "X:-0.5", "Y: keine Zahl", "keine Steigung"}));
  sprache = 1;
  EXPECT_EQ(legend()[2], "Y: not a number");
  EXPECT_EQ(legend()[3], "no slope");
  press(BTN_SELECT);  // freed where it stands
  EXPECT_EQ(answercurve(), -1);
  EXPECT_EQ(xx, 110);
  EXPECT_EQ(yy, before);
  EXPECT_TRUE(legend().empty());
}

TEST_F(Crosshair, ClickJumpsToTheNextPointAndNeverChangesTheWindow) {
  bankformula({"x", "^", "2", "-", "2"}, 9);
  start();
  drawmode = 1;
  press(BTN_CLICK);  // from x = 0, where the minimum is, strictly right: sqrt 2
  EXPECT_EQ(xx, 148);
  EXPECT_EQ(yy, row(0));
  EXPECT_EQ(legend(), (std::vector<std::string>{"Nullstelle 1", "X:1.414213562",
                                                "Y:-4.440892099e-16", "dy/dx:2.82842712"}));
  sprache = 1;
  EXPECT_EQ(legend()[0], "Zero 1");
  press(BTN_CLICK);  // around: -sqrt 2
  EXPECT_EQ(xx, 92);
  press(BTN_CLICK);
  EXPECT_EQ(xx, 120);
  EXPECT_EQ(legend()[0], "Minimum 1");
  EXPECT_EQ(vonx, -6);
  EXPECT_EQ(bisx, 6);
  EXPECT_EQ(vony, -6);
  EXPECT_EQ(bisy, 6);
  hold(BTN_RIGHT, 1);  // moving leaves the point
  EXPECT_TRUE(legend().empty());
}

TEST_F(Crosshair, ASnappedCrossHairStaysOnItsCurveWhenTheWindowChanges) {
  bankformula({"x"}, 9);
  start();
  drawmode = 1;
  xx = 160;  // x = 2
  yy = row(2);
  press(BTN_CLICK);  // a point first: the zoom leaves it
  press(BTN_SELECT);
  ASSERT_EQ(answercurve(), 0);
  // While snapped B is the tangent's; Y still goes to the home window, here -9..9.
  homevonx = homevony = -9;
  homebisx = homebisy = 9;
  xx = 160;
  press(BTN_Y);  // column 160 is x = 3
  EXPECT_EQ(vonx, -9);
  EXPECT_EQ(yy, 80);
  EXPECT_FALSE(answerpoint());
  EXPECT_EQ(legend(), (std::vector<std::string>{"Kurve 1", "X:3", "Y:3", "dy/dx:1"}));
}

TEST_F(Crosshair, PointsOutsideTheWindowsYStillStopOnTheEdgeRow) {
  bankformula({"x", "^", "2", "-", "20"}, 9);  // minimum -20 below the window
  start();
  drawmode = 1;
  xx = 100;
  press(BTN_CLICK);
  EXPECT_EQ(xx, 120);
  EXPECT_EQ(yy, 239);
  EXPECT_EQ(legend()[0], "Minimum 1");
}

TEST_F(Crosshair, SnappedSeesItsIntersectionsFreeSeesEveryCurve) {
  bankformula({"x"}, 9);
  bankformula({"0", "*", "x", "+", "1"}, 3);
  bankformula({"0", "*", "x", "+", "4"}, 5);
  start();
  drawmode = 1;
  xx = 100;  // x = -1
  yy = row(-1);
  press(BTN_SELECT);
  ASSERT_EQ(answercurve(), 0);
  press(BTN_CLICK);  // x = 0: zero and y axis of curve 1, one stop
  EXPECT_EQ(legend()[0], "Nullstelle 1");
  press(BTN_CLICK);  // x = 1: meets curve 2
  EXPECT_EQ(legend()[0], "Schnittpunkt 1/2");
  EXPECT_EQ(xx, 140);
  press(BTN_CLICK);  // x = 4: meets curve 3
  EXPECT_EQ(legend()[0], "Schnittpunkt 1/3");
  EXPECT_EQ(yy, row(4));
  EXPECT_EQ(answercurve(), 0);  // still snapped to its own curve
  press(BTN_UP);                // on to the constant 4... at x = 4 both are 4: by index
  EXPECT_EQ(answercurve(), 2);
  press(BTN_CLICK);  // curve 3's points: its y axis crossing (around) and its meeting with x
  EXPECT_EQ(legend()[0], "y-Achse 3");
  EXPECT_EQ(xx, 120);
}

// A curve that turns between every two doubles, too fast for any proof: the click stops
// where the search ran out of time and says that there may be more, in both languages.
TEST_F(Crosshair, WhereTheSearchRunsOutOfTimeItSaysSo) {
  bankformula({"2", "+", "sin", "(", "x", "*", "1e300", ")"}, 9);
  start();
  drawmode = 1;
  xx = 130;  // right of the y axis
  press(BTN_CLICK);
  EXPECT_TRUE(answerpoint());
  EXPECT_GE(xx, 130);
  ASSERT_EQ(legend().size(), 3u);
  EXPECT_EQ(legend()[0], "Vielleicht mehr hier");
  sprache = 1;
  EXPECT_EQ(legend()[0], "Maybe more here");
}

TEST_F(Crosshair, TheSinglePlotterAnswersOnTheWorkingFormula) {
  workingformula({"sin", "(", "x", ")"});
  neuplottern = 1;
  moveplotter();
  neuplottern = 0;
  drawmode = 1;
  xx = 125;
  keys[BTN_CLICK] = 1;
  moveplotter();
  EXPECT_EQ(keys[BTN_CLICK], 0);
  EXPECT_EQ(xx, 151);  // the maximum at pi / 2
  legendtext lines[LEGEND_MAX];
  int n = legendtexts(lines);
  std::vector<std::string> mini;
  for (int i = 0; i < n; i++)
    if (lines[i].mini) mini.push_back(lines[i].text);
  ASSERT_EQ(mini.size(), 4u);
  EXPECT_EQ(mini[0], "Maximum 1");
  EXPECT_EQ(mini[1], "X:1.570796327");
  EXPECT_EQ(mini[2], "Y:1");
  EXPECT_TRUE(mini[3].rfind("dy/dx:", 0) == 0) << mini[3];  // about 0 at the maximum
  // The working formula is left as it was.
  ASSERT_EQ(fanzahl, 4);
  EXPECT_EQ(formel[0], T_SIN);
  keys[BTN_SELECT] = 1;
  moveplotter();  // snapped on the one curve
  keys[BTN_SELECT] = 0;
  EXPECT_EQ(answercurve(), 0);
  keys[BTN_SELECT] = 1;
  moveplotter();
  keys[BTN_SELECT] = 0;
}

}  // namespace
