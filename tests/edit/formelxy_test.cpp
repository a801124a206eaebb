// The formula display: columns per token, the cursor under the token it precedes, number
// texts with their places and the pending decimal point.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "edit/formelxy.h"
#include "formula/token.h"
#include "gfx/surface.h"
#include "shell/images.h"
#include "support/screen.h"

namespace {

// formelxy() draws the working formula at a pixel position and returns how many columns of 8
// pixels it took, counting the five of "f(x)=". The tests check that count and the text on the
// screen.
class Formelxy : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(openscreen()) << "fonts not loaded from $ZUVIK_SOURCE_DIR/data";
    freshstate();
    eraseall(screen, 0);
  }
};

// One token at a time, so the count minus 5 is its width. The codes 9 and 300 still take one
// column each.
TEST_F(Formelxy, ColumnsOfEachTokenFollowTheTable) {
  struct Case {
    unsigned short code;
    int columns;
  };
  const Case cases[] = {
      {T_AUF, 1}, {T_ZU, 1},  {T_PLUS, 1}, {T_MINUS, 1}, {T_MAL, 1}, {T_DURCH, 1}, {T_HOCH, 1},
      {T_MOD, 3}, {T_PI, 2},  {T_E, 1},    {T_SIN, 3},   {T_ABS, 3}, {T_LN, 2},    {T_INT, 3},
      {T_FAK, 2}, {T_ACT, 3}, {T_X, 1},    {T_ANS, 3},   {T_M, 1},   {9, 1},       {300, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    setformula({{c.code}});
    EXPECT_EQ(formelxy(0, 0), 5 + c.columns);
  }
}

TEST_F(Formelxy, EmptyFormulaShowsOnlyThePrefix) {
  setformula({});
  EXPECT_EQ(formelxy(0, 0), 5);
  EXPECT_TRUE(textshown(3, 0, 0, "f(x)="));
  EXPECT_FALSE(inked(40, 0, 280, 20));
}

TEST_F(Formelxy, TokensSitOnTheEightPixelGridInTheirFonts) {
  setformula({{T_SIN}, {T_AUF}, {T_X}, {T_ZU}});
  sel = 4;
  EXPECT_EQ(formelxy(0, 0), 11);
  EXPECT_TRUE(textshown(3, 40, 0, "sin"));
  EXPECT_TRUE(textshown(1, 64, 0, "("));
  EXPECT_TRUE(textshown(3, 72, 0, "x"));
  EXPECT_TRUE(textshown(1, 80, 0, ")"));
  // The cursor at the end is the caller's to draw.
  EXPECT_FALSE(textshown(1, 40, 0, "_"));
  EXPECT_FALSE(textshown(1, 88, 0, "_"));
}

TEST_F(Formelxy, CursorStandsUnderTheTokenItPrecedes) {
  setformula({{T_SIN}, {T_AUF}, {T_X}, {T_ZU}});
  // Running sums of the widths: the prefix takes 5, "sin" 3 more, then one for each single
  // character.
  const int columns[] = {5, 8, 9, 10};
  for (int at = 0; at < 4; at++) {
    SCOPED_TRACE(at);
    // The mark of the previous round would otherwise still be on the screen and be found at a
    // second place.
    eraseall(screen, 0);
    sel = at;
    formelxy(0, 0);
    for (int other = 0; other < 4; other++)
      EXPECT_EQ(textshown(1, 8 * columns[other], 0, "_"), other == at);
  }
}

TEST_F(Formelxy, ListRowsStartAtTheirOwnPosition) {
  setformula({{T_X}});
  // Beyond the single token, so no cursor mark is drawn. The returned count does not depend on the
  // position: 6 at x = 48 as well.
  sel = 6;
  EXPECT_EQ(formelxy(48, 60), 6);
  EXPECT_TRUE(textshown(3, 48, 60, "f(x)="));
  EXPECT_TRUE(textshown(3, 88, 60, "x"));
}

TEST_F(Formelxy, NumbersShowTheirTypedPlaces) {
  struct Case {
    double value;
    unsigned char places;
    const char* text;
  };
  // The places set the number of decimals, so 2.5 with 3 is padded to "2.500"; infinities ignore
  // them.
  const Case cases[] = {
      {3, 0, "3"},
      {2.5, 1, "2.5"},
      {2.5, 3, "2.500"},
      {-4, 0, "-4"},
      {1e20, 0, "100000000000000000000"},
      {INFINITY, 0, "inf"},
      {-INFINITY, 2, "-inf"},
      {NAN, 0, "nan"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    eraseall(screen, 0);
    setformula({{T_ZAHL, c.value, c.places}});
    EXPECT_EQ(formelxy(0, 0), 5 + static_cast<int>(std::strlen(c.text)));
    EXPECT_TRUE(textshown(3, 40, 0, c.text));
  }
}

// "12." takes three columns, 5 + 3 = 8. With the cursor before the number the point is left out,
// and the cell at x = 7 * 8 = 56 stays empty.
TEST_F(Formelxy, PendingPointOnlyAfterTheNumberBeforeTheCursor) {
  setformula({{T_ZAHL, 12, 0}});
  komma = 1;
  sel = 1;
  EXPECT_EQ(formelxy(0, 0), 8);
  EXPECT_TRUE(textshown(3, 40, 0, "12."));

  eraseall(screen, 0);
  sel = 0;
  EXPECT_EQ(formelxy(0, 0), 7);
  EXPECT_FALSE(inked(56, 0, 8, 13));

  // With places typed the point is part of the number's own text.
  setformula({{T_ZAHL, 12.5, 1}});
  EXPECT_EQ(formelxy(0, 0), 9);
}

TEST_F(Formelxy, AHugeNumberIsCutAt255Characters) {
  // In full the text would have 301 digits, a point and 255 decimals. The "+" after it must still
  // be counted.
  setformula({{T_ZAHL, 1e300, 255}, {T_PLUS}});
  sel = 0;
  EXPECT_EQ(formelxy(0, 0), 5 + 255 + 1);
}

TEST_F(Formelxy, AFullFormulaOfLongNumbersIsMeasuredWithoutTrouble) {
  setformula({});
  // Each number reaches the 255-character cut, the widest a formula can get, so the sum must hold
  // far beyond the screen's width.
  for (int i = 0; i < FORMEL_MAX; i++) {
    formel[i] = T_ZAHL;
    zahlen[i] = -1e300;
    stellen[i] = 255;
  }
  fanzahl = FORMEL_MAX;
  sel = 3;
  EXPECT_EQ(formelxy(0, 0), 5 + 255 * FORMEL_MAX);
}

}  // namespace
