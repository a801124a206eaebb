// The multi-formula plotter: the input step (pan, zoom, reset, modes, speed), sampling of
// the bank, the legend and the loop. The input step and the legend are shared with the
// single-formula plotter.
#include "plot/moreplotter.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "formula/rechne.h"
#include "options/options.h"
#include "plot/plotscreen.h"
#include "plottest.h"

namespace {

using MorePlotter = PlotTest;

struct Window {
  double vonx, bisx, vony, bisy;
};

static void expectwindow(const Window& w) {
  EXPECT_DOUBLE_EQ(vonx, w.vonx);
  EXPECT_DOUBLE_EQ(bisx, w.bisx);
  EXPECT_DOUBLE_EQ(vony, w.vony);
  EXPECT_DOUBLE_EQ(bisy, w.bisy);
}

// Marks every cache entry of formula j so a fresh sampling shows.
static void spoilcache(int j) {
  for (double& r : morepositionen[j]) r = -1;
}
static bool sampled(int j) { return morepositionen[j][0] != -1; }

// Runs the input step once with `button` held.
static void press(int button) {
  keys[button] = 1;
  moremoveplotter();
}

TEST_F(MorePlotter, MoveModePansByTheMovePercentInEightDirections) {
  struct Case {
    int button;
    Window after;
  } cases[] = {
      {BTN_UP, {-6, 6, -3, 9}},    {BTN_UPRIGHT, {-3, 9, -3, 9}},
      {BTN_RIGHT, {-3, 9, -6, 6}}, {BTN_DOWNRIGHT, {-3, 9, -9, 3}},
      {BTN_DOWN, {-6, 6, -9, 3}},  {BTN_DOWNLEFT, {-9, 3, -9, 3}},
      {BTN_LEFT, {-9, 3, -6, 6}},  {BTN_UPLEFT, {-9, 3, -3, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    SetUp();
    bankformula({"x"}, 9);
    spoilcache(0);
    press(c.button);
    expectwindow(c.after);
    EXPECT_EQ(keys[c.button], 0);  // once per press
    EXPECT_TRUE(sampled(0));
    EXPECT_EQ(neuplottern, 0);
  }
}

TEST_F(MorePlotter, ZeroMovePercentStillSamplesAgain) {
  bankformula({"x"}, 9);
  prozent = 0;
  spoilcache(0);
  press(BTN_RIGHT);
  expectwindow({-6, 6, -6, 6});
  EXPECT_TRUE(sampled(0));
}

TEST_F(MorePlotter, ZoomOutMovesEachBoundByHalfItsMagnitude) {
  struct Case {
    Window before, after;
  } cases[] = {
      {{-6, 6, -6, 6}, {-9, 9, -9, 9}},
      {{0, 6, 0, 6}, {0, 9, 0, 9}},
      {{2, 4, -4, -2}, {1, 6, -6, -1}},
  };
  for (const Case& c : cases) {
    SetUp();
    vonx = c.before.vonx, bisx = c.before.bisx, vony = c.before.vony, bisy = c.before.bisy;
    press(BTN_B);
    expectwindow(c.after);
    EXPECT_EQ(keys[BTN_B], 0);
  }
}

TEST_F(MorePlotter, YResetsTheWindowOncePerPress) {
  bankformula({"x"}, 9);
  vonx = 1, bisx = 2, vony = 3, bisy = 4;
  spoilcache(0);
  press(BTN_Y);
  expectwindow({-6, 6, -6, 6});
  EXPECT_EQ(keys[BTN_Y], 0);
  EXPECT_TRUE(sampled(0));
}

// Holds `button` for `ticks` ticks of one frame.
static void hold(int button, int ticks) {
  keys[button] = 1;
  thetime = ticks;
  moremoveplotter();
  keys[button] = 0;
  thetime = 1;
}

TEST_F(MorePlotter, ZoomBoxInMoveModeBecomesTheNewWindow) {
  press(BTN_A);
  EXPECT_EQ(inzoomplus, 1);
  EXPECT_EQ(zx1, 0);
  EXPECT_EQ(zy1, 0);
  hold(BTN_DOWNRIGHT, 60);
  EXPECT_EQ(zx1, 60);
  EXPECT_EQ(zy1, 60);
  expectwindow({-6, 6, -6, 6});  // a corner being placed does not pan
  press(BTN_A);
  EXPECT_EQ(inzoomplus, 2);
  EXPECT_EQ(zx2, 60);
  EXPECT_EQ(zy2, 60);
  hold(BTN_RIGHT, 120);
  hold(BTN_DOWN, 60);
  EXPECT_EQ(zx2, 180);
  EXPECT_EQ(zy2, 120);
  press(BTN_A);
  EXPECT_EQ(inzoomplus, 0);
  // Columns 60..180 and rows 60..120 of the old window.
  expectwindow({-3, 3, 0, 3});
  EXPECT_EQ(neuplottern, 0);  // sampled in the same frame
}

TEST_F(MorePlotter, ZoomBoxWithoutWidthChangesNothing) {
  press(BTN_A);
  press(BTN_A);
  press(BTN_A);
  EXPECT_EQ(inzoomplus, 0);
  EXPECT_EQ(zx1, 0);
  EXPECT_EQ(zx2, 0);
  expectwindow({-6, 6, -6, 6});
}

TEST_F(MorePlotter, ShowModeZoomStartsBothCornersAtTheTraceCursor) {
  drawmode = 1;
  xx = 30, yy = 200;
  press(BTN_A);
  EXPECT_EQ(inzoomplus, 2);
  EXPECT_EQ(zx1, 30);
  EXPECT_EQ(zx2, 30);
  EXPECT_EQ(zy1, 200);
  EXPECT_EQ(zy2, 200);
}

TEST_F(MorePlotter, SecondCornerStaysRightOfAndBelowTheFirst) {
  inzoomplus = 2;
  zx1 = zx2 = 100;
  zy1 = zy2 = 100;
  hold(BTN_UPLEFT, 50);
  EXPECT_EQ(zx2, 100);
  EXPECT_EQ(zy2, 100);
  hold(BTN_DOWNRIGHT, 400);
  EXPECT_EQ(zx2, 239);
  EXPECT_EQ(zy2, 239);
}

TEST_F(MorePlotter, FirstCornerStaysInTheSquare) {
  inzoomplus = 1;
  zx1 = zy1 = 5;
  hold(BTN_UPLEFT, 50);
  EXPECT_EQ(zx1, 0);
  EXPECT_EQ(zy1, 0);
  hold(BTN_DOWNRIGHT, 1000000);
  EXPECT_EQ(zx1, 239);
  EXPECT_EQ(zy1, 239);
}

TEST_F(MorePlotter, OtherKeysWaitWhileACornerIsPlaced) {
  for (int state : {1, 2}) {
    SCOPED_TRACE(state);
    SetUp();
    inzoomplus = state;
    keys[BTN_B] = keys[BTN_Y] = keys[BTN_L] = 1;
    keys[BTN_X] = 1;
    moremoveplotter();
    expectwindow({-6, 6, -6, 6});
    EXPECT_EQ(drawmode, 0);
    EXPECT_EQ(keys[BTN_B], 1);  // not looked at, still held
    EXPECT_EQ(keys[BTN_Y], 1);
    EXPECT_EQ(keys[BTN_L], 1);
    EXPECT_EQ(drawdone, 1);  // X does act
    EXPECT_EQ(inzoomplus, state);
  }
}

TEST_F(MorePlotter, FirstFrameInAZoomStateStillSamples) {
  bankformula({"x"}, 9);
  inzoomplus = 1;
  neuplottern = 1;
  spoilcache(0);
  moremoveplotter();
  EXPECT_TRUE(sampled(0));
  EXPECT_EQ(inzoomplus, 1);
}

TEST_F(MorePlotter, APressedWithAPanStillSamplesTheMovedWindow) {
  bankformula({"0"}, 9);
  spoilcache(0);
  keys[BTN_UP] = 1;
  press(BTN_A);
  expectwindow({-6, 6, -3, 9});
  EXPECT_EQ(inzoomplus, 1);
  EXPECT_TRUE(sampled(0));
  EXPECT_EQ(morepositionen[0][5], 180.0);  // y = 0 in the window -3..9
}

TEST_F(MorePlotter, ShowModeMovesTheTraceCursorWhileHeld) {
  drawmode = 1;
  struct Case {
    int movebreak, ticks, xx;
  } cases[] = {{1, 1, 121}, {1, 3, 123}, {2, 3, 122}, {2, 5, 123},
               {3, 3, 121}, {3, 4, 122}, {1, 0, 120}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "movebreak " << c.movebreak << " ticks " << c.ticks);
    xx = 120;
    movebreak = c.movebreak;
    keys[BTN_RIGHT] = 1;
    thetime = c.ticks;
    moremoveplotter();
    EXPECT_EQ(xx, c.xx);
    EXPECT_EQ(keys[BTN_RIGHT], 1);  // still held: the point keeps moving
  }
  keys[BTN_RIGHT] = 0;
  movebreak = 1;
  hold(BTN_UPLEFT, 500);
  EXPECT_EQ(xx, 0);
  EXPECT_EQ(yy, 0);
  expectwindow({-6, 6, -6, 6});
}

TEST_F(MorePlotter, VolumeButtonsCycleTheSpeed) {
  std::vector<int> up, down;
  for (int i = 0; i < 3; i++) {
    press(BTN_VOLUP);
    up.push_back(movebreak);
  }
  for (int i = 0; i < 3; i++) {
    press(BTN_VOLDOWN);
    down.push_back(movebreak);
  }
  EXPECT_EQ(up, (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(down, (std::vector<int>{2, 3, 1}));
  EXPECT_EQ(keys[BTN_VOLUP], 0);
}

TEST_F(MorePlotter, LTogglesTheModeAndAStrayStoredModeCountsAsShow) {
  press(BTN_L);
  EXPECT_EQ(drawmode, 1);
  press(BTN_L);
  EXPECT_EQ(drawmode, 0);
  drawmode = 7;  // from a foreign save file
  legendtext lines[LEGEND_MAX];
  int n = legendtexts(lines);
  EXPECT_STREQ(lines[3].text, "Mode: Show") << n;
  press(BTN_L);
  EXPECT_EQ(drawmode, 0);
}

TEST_F(MorePlotter, XOrStartEndsTheScreen) {
  for (int button : {BTN_X, BTN_START}) {
    SetUp();
    press(button);
    EXPECT_EQ(drawdone, 1);
    EXPECT_EQ(keys[BTN_X], 0);
    EXPECT_EQ(keys[BTN_START], 0);
  }
}

TEST_F(MorePlotter, SamplingFillsTheSelectedFormulasOnly) {
  bankformula({"1"}, 9);
  bankformula({"2"}, 10);
  bankformula({"x"}, 11);
  selected[1] = 0;
  for (int j = 0; j < 3; j++) spoilcache(j);
  neuplottern = 1;
  moremoveplotter();
  EXPECT_EQ(morepositionen[0][7], 100.0);
  EXPECT_EQ(morepositionen[1][7], -1.0);  // not selected: untouched
  EXPECT_EQ(morepositionen[2][120], 120.0);
  EXPECT_EQ(fanzahl, 1);  // the working formula holds the last selected formula, "x"
  EXPECT_EQ(formel[0], T_X);
  EXPECT_EQ(x, columnx(239));
  EXPECT_EQ(neuplottern, 0);
}

TEST_F(MorePlotter, DrawingShowsEachSelectedCurveInItsColour) {
  bankformula({"2"}, 9);  // row 80, cyan
  bankformula({"x"}, 3);  // red: row 180 at column 60
  bankformula({"4"}, 7);  // row 40, not selected
  selected[2] = 0;
  neuplottern = 1;
  moremoveplotter();
  neuplottern = 1;
  moredrawplotter();
  EXPECT_EQ(plotcolour(60, 80), CYAN);
  EXPECT_EQ(plotcolour(60, 180), (rgb{255, 0, 0}));
  EXPECT_EQ(plotcolour(60, 40), BLACK);
  // The plot surface is copied to the screen.
  EXPECT_EQ(screencolour(60, 80), CYAN);
  EXPECT_EQ(screencolour(60, 180), (rgb{255, 0, 0}));
  EXPECT_EQ(screencolour(120, 30), WHITE);
}

TEST_F(MorePlotter, NoSelectedFormulaDrawsFrameAndAxesOnly) {
  bankformula({"2"}, 9);
  selected[0] = 0;
  neuplottern = 1;
  moredrawplotter();
  int lit = 0;
  for (int y = 1; y < 239; y++)
    for (int x = 1; x < 239; x++) lit += plotcolour(x, y) != BLACK;
  EXPECT_EQ(lit, 238 + 238 - 1);
}

TEST_F(MorePlotter, ZoomRectangleIsOutlinedOnTheScreen) {
  inzoomplus = 2;
  zx1 = 20, zy1 = 30, zx2 = 60, zy2 = 90;
  neuplottern = 1;
  moredrawplotter();
  EXPECT_EQ(screencolour(40, 30), WHITE);
  EXPECT_EQ(screencolour(40, 90), WHITE);
  EXPECT_EQ(screencolour(20, 50), WHITE);
  EXPECT_EQ(screencolour(60, 50), WHITE);
  EXPECT_EQ(screencolour(40, 50), BLACK);
  EXPECT_EQ(plotcolour(40, 30), BLACK);  // on the screen only
}

TEST_F(MorePlotter, WithoutAPlotSurfaceNothingIsDrawnOnItAndTheSquareIsBlack) {
  bankformula({"2"}, 9);
  closeplotter();
  SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 255, 255, 255));
  neuplottern = 1;
  moremoveplotter();
  moredrawplotter();
  EXPECT_EQ(screencolour(60, 80), BLACK);
  EXPECT_EQ(screencolour(120, 120), BLACK);
}

static std::vector<std::string> texts(const legendtext* lines, int n) {
  std::vector<std::string> v;
  for (int i = 0; i < n; i++) v.push_back(lines[i].text);
  return v;
}

TEST_F(MorePlotter, LegendTextsInBothLanguagesAndModes) {
  struct Case {
    int sprache, drawmode, neuplottern;
    std::vector<std::string> lines;
  } cases[] = {
      {0,
       0,
       1,
       {"Berechne...", "(A):", "(B):", "(Y):", "Mode: Move", "mit 25~", "Spd: 3", "(X):",
        "Zur\xfc"
        "ck"}},
      {1,
       0,
       1,
       {"Solving...", "(A):", "(B):", "(Y):", "Mode: Move", "with 25~", "Spd: 3", "(X):", "Back"}},
      {1,
       1,
       0,
       {"(A):", "(B):", "(Y):", "Mode: Show", "X: 0.000000", "Y: 0.000000", "Spd: 3",
        "(X):", "Back"}},
      {0,
       1,
       0,
       {"(A):", "(B):", "(Y):", "Mode: Show", "X: 0.000000", "Y: 0.000000", "Spd: 3", "(X):",
        "Zur\xfc"
        "ck"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "sprache " << c.sprache << " drawmode " << c.drawmode);
    sprache = c.sprache;
    drawmode = c.drawmode;
    neuplottern = static_cast<unsigned char>(c.neuplottern);
    legendtext lines[LEGEND_MAX];
    EXPECT_EQ(texts(lines, legendtexts(lines)), c.lines);
  }
}

TEST_F(MorePlotter, LegendPositions) {
  drawmode = 1;
  neuplottern = 1;
  legendtext lines[LEGEND_MAX];
  int n = legendtexts(lines);
  std::vector<std::pair<int, int>> at;
  for (int i = 0; i < n; i++) at.push_back({lines[i].x, lines[i].y});
  EXPECT_EQ(at, (std::vector<std::pair<int, int>>{{240, 0},
                                                  {245, 75},
                                                  {245, 110},
                                                  {245, 145},
                                                  {240, 170},
                                                  {240, 184},
                                                  {240, 196},
                                                  {240, 210},
                                                  {290, 210},
                                                  {270, 225}}));
  drawmode = 0;
  n = legendtexts(lines);
  EXPECT_EQ(lines[5].x, 250);
  EXPECT_EQ(lines[5].y, 190);
}

TEST_F(MorePlotter, ShowModeReadsOffTheCursorAndTheBounds) {
  drawmode = 1;
  struct Case {
    int xx, yy;
    const char *x, *y;
  } cases[] = {{120, 120, "X: 0.000000", "Y: 0.000000"},
               {0, 0, "X: -6.000000", "Y: 6.000000"},
               {239, 239, "X: 5.950000", "Y: -5.950000"}};
  for (const Case& c : cases) {
    xx = c.xx, yy = c.yy;
    legendtext lines[LEGEND_MAX];
    legendtexts(lines);
    EXPECT_STREQ(lines[4].text, c.x);
    EXPECT_STREQ(lines[5].text, c.y);
  }
  legendtext bounds[8];
  ASSERT_EQ(boundtexts(bounds), 8);
  EXPECT_EQ(texts(bounds, 8), (std::vector<std::string>{"x :-6.000", "min", "x :6.000", "max",
                                                        "y :-6.000", "min", "y :6.000", "max"}));
  EXPECT_EQ(bounds[2].x, 244);
  EXPECT_EQ(bounds[2].y, 20);
  EXPECT_FALSE(bounds[2].mini);
  EXPECT_EQ(bounds[7].x, 250);
  EXPECT_EQ(bounds[7].y, 60);
  EXPECT_TRUE(bounds[7].mini);
}

TEST_F(MorePlotter, AnInfiniteWindowReadsNanTheSameOnEveryProcessor) {
  drawmode = 1;
  vonx = -HUGE_VAL, bisx = HUGE_VAL, vony = -std::numeric_limits<double>::quiet_NaN(), bisy = 6;
  xx = 0, yy = 0;
  legendtext lines[LEGEND_MAX];
  legendtexts(lines);
  EXPECT_STREQ(lines[4].text, "X: nan");
  EXPECT_STREQ(lines[5].text, "Y: nan");
  legendtext bounds[8];
  boundtexts(bounds);
  EXPECT_STREQ(bounds[4].text, "y :nan");
}

TEST_F(MorePlotter, HugeBoundsAreCutToTheTextBuffer) {
  vonx = -1e300, bisx = 1e300, vony = -1e308, bisy = 1e308;
  prozent = 1e300;
  drawmode = 1;
  xx = 0;
  legendtext bounds[8];
  boundtexts(bounds);
  EXPECT_EQ(std::strlen(bounds[0].text), 255u);
  EXPECT_EQ(std::strncmp(bounds[0].text, "x :-1000000000", 14), 0);
  legendtext lines[LEGEND_MAX];
  legendtexts(lines);
  EXPECT_EQ(std::strlen(lines[4].text), 255u);
  drawmode = 0;
  legendtexts(lines);
  EXPECT_EQ(std::strlen(lines[4].text), 255u);
  neuplottern = 1;
  moredrawplotter();  // and drawing them stays in the screen
}

// The whole screen, run by its loop: each case holds X from the start, so exactly one
// frame runs.
TEST_F(MorePlotter, OneVisitSamplesForTheDefaultWindowAndFreesTheSurface) {
  closeplotter();
  bankformula({"x"}, 9);
  spoilcache(0);
  vonx = 1, bisx = 2, vony = 1, bisy = 2;
  xx = yy = 7;
  inzoomplus = 1;  // a selection left open on the last visit
  zx1 = 33;
  keys[BTN_X] = 1;
  moreplottermain();
  EXPECT_EQ(plotter, nullptr);
  expectwindow({-6, 6, -6, 6});
  EXPECT_EQ(xx, 120);
  EXPECT_EQ(yy, 120);
  EXPECT_EQ(inzoomplus, 1);  // resumed, not reset
  EXPECT_EQ(zx1, 33);
  EXPECT_TRUE(sampled(0));
  EXPECT_EQ(morepositionen[0][120], 120.0);
  EXPECT_EQ(neuplottern, 0);
  EXPECT_EQ(screencolour(120, 30), WHITE);  // the last frame was shown
}

TEST_F(MorePlotter, ROpensTheOptionsScreen) {
  char dir[] = "/tmp/zuvik-plot-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  char old[4096];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(chdir(dir), 0);
  // Right on the options' back row leaves them with the button still held, so the
  // plotter then pans with it, as on the device.
  optpos = 2;
  keys[BTN_R] = 1;
  keys[BTN_RIGHT] = 1;
  moremoveplotter();
  EXPECT_EQ(keys[BTN_R], 0);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(access("zuvik.dat", F_OK), 0);  // the options wrote the save file
  expectwindow({-3, 9, -6, 6});
  unlink("zuvik.dat");
  ASSERT_EQ(chdir(old), 0);
  rmdir(dir);
}

// The multi-plotter's input step in the plotters' loop, timed by the real clock: the
// cross-hair held right, let go for an idle spell in which the loop leaves its frames out,
// then held again. The frames after the spell move the cross-hair as far as the frames
// before it did, not by the ticks the spell lasted (at Spd 1 a frame of up to 3 ticks moves
// 1 pixel; a burst of the spell's 50 ticks would move 17).
struct Step {
  bool held;
  int moved;
};
static std::vector<Step> steps;
static void recordmove() {
  int before = xx;
  bool held = keys[BTN_RIGHT] != 0;
  moremoveplotter();
  steps.push_back({held, xx - before});
}

// A drawing step that costs next to nothing, so that the ticks of a frame stay those of its
// 15 ms sleep even on an emulated processor: the cross-hair as a white column on black.
static void drawcolumn() {
  SDL_FillRect(screen, nullptr, 0);
  SDL_Rect column = {static_cast<Sint16>(xx), 0, 1, 240};
  SDL_FillRect(screen, &column, 0xFFFF);
}

static void pushjoy(int button, bool down) {
  SDL_Event e = {};
  e.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
  e.jbutton.type = e.type;
  e.jbutton.button = static_cast<Uint8>(button);
  e.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&e);
}

TEST_F(MorePlotter, AFrameAfterAnIdleSpellMovesTheHeldCrossHairAsFarAsAnOrdinaryFrame) {
  drawmode = 1;
  movebreak = 3;
  steps.clear();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
  }
  std::thread script([] {
    auto at = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    pushjoy(BTN_RIGHT, true);
    at(300);
    pushjoy(BTN_RIGHT, false);
    at(500);  // the idle spell
    pushjoy(BTN_RIGHT, true);
    at(150);
    pushjoy(BTN_X, true);
  });
  oldtime = SDL_GetTicks();
  thetime = 0;
  plotscreen(recordmove, drawcolumn);
  script.join();
  keys[BTN_RIGHT] = keys[BTN_X] = 0;

  // Frames: held ones, a few still ones until the picture stands, the spell, held ones again.
  size_t first = 0;
  while (first < steps.size() && !steps[first].held) first++;
  size_t release = first;
  while (release < steps.size() && steps[release].held) release++;
  size_t again = release;
  while (again < steps.size() && !steps[again].held) again++;
  ASSERT_LT(again, steps.size()) << "the second hold never reached the input step";
  ASSERT_GE(release - first, 5u);
  EXPECT_LE(again - release, 4u) << "frames ran through the idle spell";

  int typical = 0, counts[8] = {};
  for (size_t i = first + 1; i < release; i++)
    if (steps[i].moved >= 0 && steps[i].moved < 8) counts[steps[i].moved]++;
  for (int m = 1; m < 8; m++)
    if (counts[m] > counts[typical]) typical = m;
  EXPECT_EQ(typical, 1);
  // The first frames after the spell: the one that sees the press, and the next ones,
  // whose ticks are measured from the spell's last pass.
  ASSERT_GE(steps.size() - again, 3u);
  for (size_t i = again; i < again + 3; i++)
    EXPECT_EQ(steps[i].moved, typical) << "frame " << i - again << " after the spell";
  for (size_t i = release; i < again; i++) EXPECT_EQ(steps[i].moved, 0);
}

}  // namespace
