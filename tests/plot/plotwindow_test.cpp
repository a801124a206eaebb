// The plot window: mapping, sampling, column runs, rendering and the colour table.
#include <cmath>
#include <limits>
#include <vector>

#include "formula/rechne.h"
#include "plottest.h"

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

using PlotWindow = PlotTest;

TEST_F(PlotWindow, DefaultWindowMapsColumnsAndRows) {
  EXPECT_EQ(columnx(0), -6.0);
  EXPECT_EQ(columnx(120), 0.0);  // exactly: (120 * 12) / 240 - 6
  EXPECT_DOUBLE_EQ(columnx(239), 5.95);
  EXPECT_EQ(rowof(0.0), 120.0);
  EXPECT_EQ(rowof(6.0), 0.0);     // bisy is row 0
  EXPECT_EQ(rowof(-6.0), 239.0);  // vony is row 240, limited to 239
  EXPECT_EQ(rowof(1.0), 100.0);
  EXPECT_DOUBLE_EQ(rowof(0.01), 119.8);  // not rounded
  EXPECT_EQ(rowof(100.0), 0.0);          // above the window
  EXPECT_EQ(rowof(-100.0), 239.0);       // below it
  EXPECT_EQ(rowof(INF), 0.0);
  EXPECT_EQ(rowof(-INF), 239.0);
  EXPECT_TRUE(std::isnan(rowof(NaN)));
  EXPECT_EQ(rowy(120), 0.0);
  EXPECT_EQ(rowy(0), 6.0);
  EXPECT_EQ(yaxiscolumn(), 120);
  EXPECT_EQ(xaxisrow(), 120);
}

TEST_F(PlotWindow, AxesExistOnlyWhereTheWindowSpansZero) {
  struct Case {
    double vonx, bisx, vony, bisy;
    int column, row;
  } cases[] = {
      {-6, 6, -6, 6, 120, 120},
      {-3, 9, -9, 3, 60, 60},
      {0, 6, 0, 6, -1, -1},  // a bound on 0 is not "below 0"
      {-6, 0, -6, 0, -1, -1},
      {1, 2, -1, 1, -1, 120},
      {-1, 1, 1, 2, 120, -1},
      {-1, 1e-17, -1e-300, 1, 239, 239},  // rounding puts the axis on 240: the last column/row
      {-1e307, 1e307, -1e307, 1e307, 120, 120},
      {-1e308, 1e308, -1e308, 1e308, 0, 239},  // the width overflows to inf
      {-INF, INF, -INF, INF, -1, -1},          // inf / inf: no axis rather than a NaN index
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.vonx << ".." << c.bisx << " x " << c.vony << ".." << c.bisy);
    vonx = c.vonx;
    bisx = c.bisx;
    vony = c.vony;
    bisy = c.bisy;
    EXPECT_EQ(yaxiscolumn(), c.column);
    EXPECT_EQ(xaxisrow(), c.row);

    double none[240];
    for (double& r : none) r = NaN;
    const double* caches[1] = {none};
    const unsigned char colours[1] = {3};
    renderplot(caches, colours, 1);
    for (int k : {1, 50, 200, 238}) {
      if (c.column >= 0) {
        EXPECT_EQ(plotcolour(c.column, k), WHITE) << "row " << k;
      }
      if (c.row >= 0) {
        EXPECT_EQ(plotcolour(k, c.row), WHITE) << "column " << k;
      }
    }
    int lit = 0;
    for (int y = 1; y < 239; y++)
      for (int x = 1; x < 239; x++) lit += plotcolour(x, y) != BLACK;
    bool columnin = c.column >= 1 && c.column <= 238, rowin = c.row >= 1 && c.row <= 238;
    int expected = (columnin ? 238 : 0) + (rowin ? 238 : 0) - (columnin && rowin ? 1 : 0);
    EXPECT_EQ(lit, expected);
    EXPECT_TRUE(legendareablack());
  }
}

TEST_F(PlotWindow, SamplingStoresTheRowOfEachColumn) {
  struct Case {
    std::initializer_list<const char*> formula;
    int column;
    double row;  // NaN: a value that is not a number
  } cases[] = {
      {{"0"}, 0, 120},
      {{"0"}, 239, 120},
      {{"x"}, 0, 239},  // x = -6 lies on row 240, limited
      {{"x"}, 120, 120},
      {{"x"}, 150, 90},
      {{"x", "*", "2"}, 180, 0},   // 6 is bisy
      {{"x", "*", "2"}, 200, 0},   // above the window
      {{"x", "*", "2"}, 10, 239},  // below it
      {{"1", "/", "0"}, 77, 0},    // +inf
      {{"-", "1", "/", "0"}, 77, 239},
      {{"0", "/", "0"}, 77, NaN},
      {{"sqr", "(", "x", ")"}, 119, NaN},
      {{"sqr", "(", "x", ")"}, 120, 120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "column " << c.column);
    workingformula(c.formula);
    double cache[240];
    sampleformel(cache);
    if (std::isnan(c.row)) {
      EXPECT_TRUE(std::isnan(cache[c.column]));
    } else {
      EXPECT_EQ(cache[c.column], c.row);
    }
    EXPECT_EQ(x, columnx(239));  // x is left at the last column
  }
}

TEST_F(PlotWindow, ColumnRunsCoverTheRowsTowardTheNextColumn) {
  struct Case {
    double a, b;
    bool drawn;
    int lo, hi;
  } cases[] = {
      {10, 11, true, 10, 10},  // 10 < 11, then 11 is not < 11
      {10.5, 13.2, true, 10, 13}, {13.2, 10.5, true, 11, 13}, {11, 10, true, 11, 11},
      {10.5, 10.2, true, 10, 10},  // trunc(a) is not above b: the point alone
      {30, 30, true, 30, 30},     {0, 239, true, 0, 238},     {239, 0, true, 1, 239},
      {NaN, 50, false, 0, 0},                            // a NaN row draws nothing in its column
      {50, NaN, true, 50, 50},                           // a NaN next row leaves the point
      {NaN, NaN, false, 0, 0},    {-1, 5, false, 0, 0},  // rows outside the square are never drawn
      {240.5, 5, false, 0, 0},    {5, INF, true, 5, 239},     {5, -INF, true, 0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "a " << c.a << " b " << c.b);
    int lo = -7, hi = -7;
    ASSERT_EQ(columnrun(c.a, c.b, &lo, &hi), c.drawn);
    if (!c.drawn) continue;
    EXPECT_EQ(lo, c.lo);
    EXPECT_EQ(hi, c.hi);
  }
}

// Renders one curve in colour `colour` whose cache is NaN but for column 50 (a) and 51 (b).
static void renderpair(double a, double b, int colour) {
  double cache[240];
  for (double& r : cache) r = NaN;
  cache[50] = a;
  cache[51] = b;
  const double* caches[1] = {cache};
  const unsigned char colours[1] = {static_cast<unsigned char>(colour)};
  renderplot(caches, colours, 1);
}

static std::vector<int> litrows(int column) {
  std::vector<int> rows;
  for (int r = 1; r < 239; r++)
    if (plotcolour(column, r) != BLACK) rows.push_back(r);
  return rows;
}

TEST_F(PlotWindow, RenderingDrawsTheRunsInTheCurveColour) {
  constexpr rgb RED = {255, 0, 0};
  struct Case {
    double a, b;
    int colour;
    std::vector<int> rows;
  } cases[] = {
      {10, 11, 3, {10}},
      {10.5, 13.2, 3, {10, 11, 12, 13}},
      {13.2, 10.5, 3, {11, 12, 13}},
      {30, 30, 3, {30}},
      {30, 30, 15, {}},  // colour index 15 draws nothing
      {NaN, 30, 3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "a " << c.a << " b " << c.b << " colour " << c.colour);
    vonx = 1, bisx = 2, vony = 1, bisy = 2;  // no axes
    renderpair(c.a, c.b, c.colour);
    EXPECT_EQ(litrows(50), c.rows);
    for (int r : c.rows) EXPECT_EQ(plotcolour(50, r), RED) << "row " << r;
    EXPECT_EQ(plotcolour(50, 0), FRAME);
    EXPECT_EQ(plotcolour(50, 239), FRAME);
    EXPECT_TRUE(legendareablack());
  }
}

TEST_F(PlotWindow, FrameCoversTheEdgeRowsAndAxesLieOnTop) {
  renderpair(0, 0, 3);  // a curve above the window
  EXPECT_EQ(plotcolour(50, 0), FRAME);
  EXPECT_EQ(plotcolour(0, 50), FRAME);
  EXPECT_EQ(plotcolour(239, 50), FRAME);
  EXPECT_EQ(plotcolour(0, 0), BLACK);  // corners are not frame
  EXPECT_EQ(plotcolour(239, 239), BLACK);
  EXPECT_EQ(plotcolour(120, 0), WHITE);  // the y axis over the frame
  EXPECT_EQ(plotcolour(0, 120), WHITE);

  renderpair(120, 120, 3);
  EXPECT_EQ(plotcolour(50, 120), WHITE);  // the x axis over the curve
}

TEST_F(PlotWindow, LaterCurvesOverwriteEarlierOnes) {
  double first[240], second[240];
  for (int c = 0; c < 240; c++) {
    first[c] = 40;
    second[c] = c < 100 ? 40 : 60;
  }
  const double* caches[2] = {first, second};
  const unsigned char colours[2] = {7, 13};
  renderplot(caches, colours, 2);
  EXPECT_EQ(plotcolour(50, 40), (rgb{255, 0, 255}));  // both meet: the later wins
  EXPECT_EQ(plotcolour(150, 40), (rgb{0, 255, 0}));   // only the first
  EXPECT_EQ(plotcolour(150, 60), (rgb{255, 0, 255}));
  EXPECT_EQ(plotcolour(99, 50), (rgb{255, 0, 255}));  // the run from 40 toward 60
}

TEST_F(PlotWindow, ColourTableShowsItsColoursOnThePlotSurface) {
  const rgb shown[15] = {{255, 255, 255}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},
                         {128, 0, 0},     {255, 255, 0},   {128, 128, 0},   {0, 255, 0},
                         {0, 128, 0},     {0, 255, 255},   {0, 128, 128},   {64, 0, 255},
                         {0, 0, 128},     {255, 0, 255},   {128, 0, 128}};
  for (int c = 0; c < 15; c++) {
    SCOPED_TRACE(c);
    putpixel2(10 + c, 20, c);
    EXPECT_EQ(plotcolour(10 + c, 20), shown[c]);
  }
  for (int c : {15, 16, 255, -1}) {
    putpixel2(30, 30, c);
    EXPECT_EQ(plotcolour(30, 30), BLACK) << c;
  }
}

TEST_F(PlotWindow, PlotSurfaceIsRedFirstAndGoneAfterClosing) {
  EXPECT_EQ(plotter->w, 320);
  EXPECT_EQ(plotter->h, 240);
  EXPECT_EQ(plotter->format->BitsPerPixel, 24);
  EXPECT_EQ(plotter->format->Rmask, 0xFFu);
  EXPECT_EQ(plotter->format->Gmask, 0xFF00u);
  EXPECT_EQ(plotter->format->Bmask, 0xFF0000u);
  closeplotter();
  EXPECT_EQ(plotter, nullptr);
  // Without a plot surface, rendering and pixels draw nothing and do not crash.
  double cache[240] = {};
  const double* caches[1] = {cache};
  const unsigned char colours[1] = {3};
  renderplot(caches, colours, 1);
  putpixel2(5, 5, 3);
}

TEST_F(PlotWindow, DegenerateWindowsDrawNothingOutsideTheSquare) {
  struct Case {
    double vonx, bisx, vony, bisy;
  } cases[] = {
      {1, 1, 1, 1},                                            // width and height underflowed to 0
      {0, 5e-324, 0, 5e-324}, {-1e308, 1e308, -1e308, 1e308},  // width overflows to inf
      {-INF, INF, -INF, INF}, {NaN, NaN, NaN, NaN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.vonx << ".." << c.bisx);
    for (auto formula : {std::initializer_list<const char*>{"x"}, {"0"}, {"1", "/", "x"}}) {
      vonx = c.vonx, bisx = c.bisx, vony = c.vony, bisy = c.bisy;
      workingformula(formula);
      sampleformel(positionen);
      for (double r : positionen) EXPECT_TRUE(std::isnan(r) || (r >= 0 && r <= 239));
      const double* caches[1] = {positionen};
      const unsigned char colours[1] = {9};
      renderplot(caches, colours, 1);
      EXPECT_TRUE(legendareablack());
    }
  }
}

}  // namespace
