// The table of values: cells as the screen shows them, the rows' x, typing start and step,
// scrolling to the ends of the doubles, the columns, and the way back to the list.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "formula/bank.h"
#include "formula/rechne.h"
#include "formula/token.h"
#include "home/list.h"
#include "plot/plotwindow.h"
#include "shell/images.h"
#include "shell/loop.h"
#include "support/screen.h"
#include "table/table.h"

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

// Where the table draws: cell k of column c (0 is x) ends at this pixel column, top at row y.
int cellright(int c) { return TABLE_COLUMN_W * (c + 1) - 8; }
int celly(int k) { return TABLE_ROW_Y + TABLE_ROW_H * k; }

class Table : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(openscreen());
    freshstate();
    std::remove("zuvik.dat");
    thetime = 1;
  }
  void TearDown() override {
    flushevents();
    std::remove("zuvik.dat");
  }
  // Appends a formula to the bank, plotted, in the given colour.
  void add(std::initializer_list<Tok> tokens, int colour = 0) {
    setformula(tokens);
    neuformel();
    farben[megaanzahl - 1] = static_cast<unsigned char>(colour);
  }
  // One input step of the table with these buttons held; they are let go afterwards.
  void press(std::initializer_list<int> buttons, double ticks = 1) {
    for (int b : buttons) keys[b] = 1;
    thetime = ticks;
    movetable();
    for (int b : buttons) keys[b] = 0;
  }
  // What cell k of column c reads: the text right-aligned in its 9 places, nothing left of it
  // (the highlighted row lies on a grey bar, so its left part is not looked at).
  bool cellreads(int c, int k, const char* text) {
    int n = static_cast<int>(std::strlen(text));
    int right = cellright(c);
    if (!textshown(3, right - 8 * n, celly(k), text)) return false;
    if (tabtop + k == tabrow) return true;
    return n >= TABLE_CELL || !inked(right - 8 * TABLE_CELL, celly(k), 8 * (TABLE_CELL - n), 13);
  }
  // The glyph text a cell would show, for messages.
  static std::string cell(double v) {
    char out[64];
    tablecell(out, sizeof out, v, TABLE_CELL);
    return out;
  }
};

// The number of digits a cell shows depends only on its width; exponent form where the plain
// form does not fit; the words for NaN in both languages; infinities.
TEST_F(Table, CellFormatsAValueInNineCharacters) {
  struct Case {
    double v;
    int sprache;
    const char* text;
  } cases[] = {
      {0, 0, "0"},
      {3, 0, "3"},
      {0.1 * 30, 0, "3"},  // 3.0000000000000004 shows as 3
      {-2.75, 0, "-2.75"},
      {1.0 / 3, 0, "0.3333333"},
      {-1.0 / 3, 0, "-0.333333"},
      {123456789, 0, "123456789"},
      {1234567890, 0, "1.235e+09"},
      {1e20, 0, "1e+20"},
      {-1e-20, 0, "-1e-20"},
      {1.5e-300, 0, "1.5e-300"},
      {-1.7976931348623157e308, 0, "-1.8e+308"},
      {0.0001234567, 0, "0.0001235"},
      {NAN, 0, "n. def."},
      {NAN, 1, "undef."},
      {INF, 1, "inf"},
      {-INF, 0, "-inf"},
  };
  for (const Case& c : cases) {
    sprache = c.sprache;
    EXPECT_EQ(cell(c.v), c.text) << c.v;
    EXPECT_LE(cell(c.v).size(), static_cast<size_t>(TABLE_CELL));
  }
}

// Each row's x is start + i * step, never a sum of steps: after a million rows of 0.1 the
// sum has drifted, the product has not.
TEST_F(Table, RowsAreStartPlusIndexTimesStep) {
  tabstart = 0;
  tabstep = 0.1;
  EXPECT_EQ(tablex(30), 30 * 0.1);
  double sum = 0;
  for (int i = 0; i < 1000000; i++) sum += 0.1;
  EXPECT_NE(sum, 100000.0);
  EXPECT_EQ(tablex(1000000), 100000.0);
  tabstart = -2;
  tabstep = 0.25;
  EXPECT_EQ(tablex(-4), -3.0);
  EXPECT_EQ(tablex(8), 0.0);
}

// The cells of the proof: x, x^2 - 2, 1/x, sqr(x), 10^x and a formula of 1023 tokens, each in
// the first formula column, at start -2 and step 0.5 (rows 0..12 are x = -2 .. 4).
TEST_F(Table, CellsOfFormulasAlongTheRows) {
  std::vector<Tok> big = {{T_X}};
  while (big.size() + 2 <= 1023) {
    big.push_back({T_PLUS});
    big.push_back({T_X});
  }
  ASSERT_EQ(big.size(), 1023u);  // x + x + ... + x, 512 times x
  struct Case {
    std::vector<Tok> formula;
    int sprache;
    std::vector<std::pair<int, const char*>> rows;  // row on screen, text
  } cases[] = {
      {{{T_X}}, 1, {{0, "-2"}, {3, "-0.5"}, {4, "0"}, {12, "4"}}},
      {{{T_X}, {T_HOCH}, {T_ZAHL, 2}, {T_MINUS}, {T_ZAHL, 2}},
       1,
       {{0, "2"}, {4, "-2"}, {7, "0.25"}, {12, "14"}}},
      // 1/x at 0 is +infinity, as the evaluator divides; 0/x at 0 is not a number.
      {{{T_ZAHL, 1}, {T_DURCH}, {T_X}}, 1, {{0, "-0.5"}, {4, "inf"}, {5, "2"}, {12, "0.25"}}},
      {{{T_ZAHL, 0}, {T_DURCH}, {T_X}}, 0, {{4, "n. def."}, {5, "0"}}},
      {{{T_SQR}, {T_AUF}, {T_X}, {T_ZU}},
       1,
       {{0, "undef."}, {3, "undef."}, {4, "0"}, {8, "1.4142136"}, {12, "2"}}},
      {{{T_SQR}, {T_AUF}, {T_X}, {T_ZU}}, 0, {{0, "n. def."}}},
      {{{T_ZAHL, 10}, {T_HOCH}, {T_X}}, 1, {{0, "0.01"}, {5, "3.1622777"}, {12, "10000"}}},
      {big, 1, {{0, "-1024"}, {4, "0"}, {12, "2048"}}},
  };
  for (const Case& c : cases) {
    freshstate();
    sprache = c.sprache;
    setformula({});
    for (const Tok& t : c.formula) {
      formel[fanzahl] = t.code;
      zahlen[fanzahl] = t.value;
      stellen[fanzahl] = t.places;
      fanzahl++;
    }
    neuformel();
    tabstart = -2;
    tabstep = 0.5;
    tabrow = 6;  // the bar on a row no case looks at
    drawtable();
    for (const auto& [k, text] : c.rows)
      EXPECT_TRUE(cellreads(1, k, text)) << "row " << k << " should read " << text;
  }
  // Far out, 10^x leaves the plain form and then the doubles.
  freshstate();
  add({{T_ZAHL, 10}, {T_HOCH}, {T_X}});
  tabstart = 20;
  tabstep = 100;
  drawtable();
  EXPECT_TRUE(cellreads(0, 1, "120"));
  EXPECT_TRUE(cellreads(1, 1, "1e+120"));
  EXPECT_TRUE(cellreads(1, 3, "inf"));
  tabstart = -20;
  tabstep = -100;
  drawtable();
  EXPECT_TRUE(cellreads(1, 0, "1e-20"));
  EXPECT_TRUE(cellreads(1, 3, "1e-320"));  // below the normal doubles, still not 0
  EXPECT_TRUE(cellreads(1, 4, "0"));       // 10^-420 is below the smallest double
}

// The highlighted row's first formula column in full, ten significant digits, left of the help.
TEST_F(Table, TheHighlightedRowShowsItsFullValueAtTheBottom) {
  add({{T_ZAHL, 1}, {T_DURCH}, {T_X}});
  sprache = 1;
  tabstart = 3;
  drawtable();
  EXPECT_TRUE(textshown(5, 0, 232, "0.3333333333"));
  press({BTN_DOWN});
  drawtable();
  EXPECT_TRUE(textshown(5, 0, 232, "0.25"));
  tabstart = 0;
  tabrow = tabtop = 0;
  drawtable();
  EXPECT_TRUE(textshown(5, 0, 232, "inf"));
  const char* english = "^v<>:scroll A:start B:step Vol:step*/10 X,Start:back L+R:quit";
  const char* german = "^v<>:Zeile A:Start B:Schritt Vol:*/10 X,Start:Liste L+R:Ende";
  EXPECT_TRUE(textshown(5, 320 - 4 * static_cast<int>(std::strlen(english)), 232, english));
  sprache = 0;
  drawtable();
  EXPECT_TRUE(textshown(5, 320 - 4 * static_cast<int>(std::strlen(german)), 232, german));
  EXPECT_TRUE(textshown(5, 0, 1, "(A) Start = 0    (B) Schritt = 1"));
  // The longest value of the bottom line still leaves the help whole.
  tabstart = -1.234567891e-300;
  drawtable();
  char longest[32];
  std::snprintf(longest, sizeof longest, "%.10g", 1 / tabstart);
  EXPECT_EQ(std::strlen(longest), 17u);
  EXPECT_TRUE(textshown(5, 0, 232, longest));
  EXPECT_TRUE(textshown(5, 320 - 4 * static_cast<int>(std::strlen(german)), 232, german));
  EXPECT_LE(4 * 17 + 4 + 4 * static_cast<int>(std::strlen(german)), 320);
  EXPECT_LE(4 * 17 + 4 + 4 * static_cast<int>(std::strlen(english)), 320);
}

// Step 0.1: thirty presses of down put the highlight on row 30, which reads 3.
TEST_F(Table, ThirtyRowsOfATenthReadThree) {
  add({{T_X}});
  sprache = 1;
  tabstep = 0.1;
  for (int i = 0; i < 30; i++) {
    press({BTN_DOWN});
    press({});
  }
  EXPECT_EQ(tabrow, 30);
  EXPECT_EQ(tabtop, 30 - (TABLE_ROWS - 1));
  drawtable();
  EXPECT_TRUE(cellreads(0, TABLE_ROWS - 1, "3"));
  EXPECT_TRUE(cellreads(1, TABLE_ROWS - 1, "3"));
  EXPECT_TRUE(textshown(5, 0, 232, "3"));
  EXPECT_FALSE(inked(4, 232, 60, 6));  // "3" alone, not 3.000000000
}

// Up and down: one row per press; held past the delay, one row per `movebreak` ticks; the
// diagonals a page; scrolling goes on past row 0 in both directions.
TEST_F(Table, UpDownRepeatAndPages) {
  add({{T_X}});
  press({BTN_UP});
  EXPECT_EQ(tabrow, -1);
  EXPECT_EQ(tabtop, -1);
  press({BTN_UP}, 3);  // still held, inside the delay
  EXPECT_EQ(tabrow, -1);
  press({});
  // Held: the first press moves one row, the delay passes, then paced stepping.
  keys[BTN_DOWN] = 1;
  thetime = 1;
  movetable();
  EXPECT_EQ(tabrow, 0);
  thetime = TABLE_REPEAT_DELAY;
  movetable();
  EXPECT_EQ(tabrow, 0);
  movebreak = 1;
  thetime = 3;
  movetable();
  EXPECT_EQ(tabrow, 3);
  movebreak = 2;
  movetable();  // ticks 1 and 3
  EXPECT_EQ(tabrow, 5);
  movebreak = 3;
  thetime = 7;
  movetable();  // ticks 1, 4 and 7
  EXPECT_EQ(tabrow, 8);
  keys[BTN_DOWN] = 0;
  press({});
  press({BTN_DOWNRIGHT});
  EXPECT_EQ(tabrow, 8 + TABLE_ROWS);
  press({BTN_DOWNLEFT});
  EXPECT_EQ(tabrow, 8 + 2 * TABLE_ROWS);
  press({BTN_UPLEFT});
  press({BTN_UPRIGHT});
  press({BTN_UPRIGHT});
  EXPECT_EQ(tabrow, 8 - TABLE_ROWS);
  EXPECT_EQ(tabtop, tabrow);
  EXPECT_EQ(keys[BTN_UPRIGHT], 0);
}

// Scrolling far: the highlight never reaches a row whose x is not a finite double, nor a row
// index beyond 2^53; the rows below it may show x = inf.
TEST_F(Table, ScrollingStopsWhereTheDoublesEnd) {
  add({{T_X}});
  tabstep = 1e306;
  keys[BTN_DOWN] = 1;
  for (int i = 0; i < 40; i++) {
    thetime = 50;
    movetable();
  }
  keys[BTN_DOWN] = 0;
  EXPECT_EQ(tabrow, 179);  // 1.79e308 is finite, 1.8e308 is not
  EXPECT_TRUE(std::isfinite(tablex(tabrow)));
  EXPECT_FALSE(std::isfinite(tablex(tabrow + 1)));
  press({});
  press({BTN_DOWNRIGHT});
  EXPECT_EQ(tabrow, 179);
  sprache = 1;
  tabtop = tabrow;
  drawtable();
  EXPECT_TRUE(cellreads(0, 1, "inf"));
  EXPECT_TRUE(cellreads(1, 1, "inf"));
  // Up, just as far the other way.
  tabrow = tabtop = 0;
  keys[BTN_UP] = 1;
  for (int i = 0; i < 40; i++) {
    thetime = 50;
    movetable();
  }
  keys[BTN_UP] = 0;
  EXPECT_EQ(tabrow, -179);
  // A tiny step: the row index stops at 2^53, where every index is still a double.
  press({});
  tabstep = 1e-300;
  tabrow = TABLE_ROW_LIMIT - 1;
  tabtop = tabrow - 5;
  press({BTN_DOWN});
  press({});
  press({BTN_DOWN});
  press({});
  EXPECT_EQ(tabrow, TABLE_ROW_LIMIT);
  press({BTN_DOWNRIGHT});
  EXPECT_EQ(tabrow, TABLE_ROW_LIMIT);
  EXPECT_LE(tabtop, tabrow);
  EXPECT_GE(tabtop, tabrow - (TABLE_ROWS - 1));
  tabrow = tabtop = -TABLE_ROW_LIMIT;
  press({BTN_UPLEFT});
  press({BTN_UP});
  EXPECT_EQ(tabrow, -TABLE_ROW_LIMIT);
  EXPECT_EQ(tablex(tabrow), -9007199254740992e-300);
  drawtable();  // every row drawn, nothing out of range
}

// The volume buttons scale the step by ten, never to 0 or beyond the doubles.
TEST_F(Table, VolumeMultipliesAndDividesTheStep) {
  add({{T_X}});
  press({BTN_VOLUP});
  EXPECT_EQ(tabstep, 10);
  press({BTN_VOLDOWN});
  press({BTN_VOLDOWN});
  EXPECT_EQ(tabstep, 0.1);
  tabstep = 1e308;
  press({BTN_VOLUP});
  EXPECT_EQ(tabstep, 1e308);
  tabstep = 4.9406564584124654e-324;
  press({BTN_VOLDOWN});
  EXPECT_EQ(tabstep, 4.9406564584124654e-324);
  // Not when it would put the highlighted row beyond the doubles.
  tabstep = 1e307;
  tabrow = 5;
  press({BTN_VOLUP});
  EXPECT_EQ(tabstep, 1e307);
}

// A types the start, B the step, with the editor's number entry: the stick picks the digit
// for B, L is 0, A the point, Y the sign, X clears; Start takes it, Select drops it. A number
// not typed and a step of 0 are refused, with a message in the chosen language.
TEST_F(Table, StartAndStepAreTypedOrRefused) {
  using Presses = std::vector<std::vector<int>>;
  const Presses nines(30, {BTN_B, BTN_DOWNRIGHT});
  Presses ones(20, {BTN_B, BTN_UPLEFT});
  ones.insert(ones.begin(), {BTN_A});  // the point first
  struct Case {
    const char* what;
    int entry;  // BTN_A the start, BTN_B the step
    Presses presses;
    const char* english;  // the refusal; null when the number is taken
    const char* german;
    double taken;
  } cases[] = {
      {"-1.05",
       BTN_A,
       {{BTN_B, BTN_UPLEFT}, {BTN_A}, {BTN_L}, {BTN_B}, {BTN_Y}},
       nullptr,
       nullptr,
       -1.05},
      {"6.8", BTN_B, {{BTN_B, BTN_RIGHT}, {BTN_A}, {BTN_B, BTN_DOWN}}, nullptr, nullptr, 6.8},
      {"nothing typed", BTN_B, {}, "No number typed!", "Keine Zahl eingegeben!", 0},
      {"a step of 0", BTN_B, {{BTN_L}}, "Step must not be 0!", "Schritt 0 geht nicht!", 0},
      {"a 0 start", BTN_A, {{BTN_L}}, nullptr, nullptr, 0},
      {"09, then X",
       BTN_B,
       {{BTN_B, BTN_DOWNRIGHT}, {BTN_X}},
       "No number typed!",
       "Keine Zahl eingegeben!",
       0},
      // The editor's limits: at most 15 integer digits, 10 places.
      {"30 nines", BTN_B, nines, nullptr, nullptr, 999999999999999.0},
      {"20 ones after the point", BTN_A, ones, nullptr, nullptr, 0.1111111111},
  };
  add({{T_X}});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.entry == BTN_A ? "start " : "step ") + c.what);
    tablereset();
    press({c.entry});
    ASSERT_EQ(tabentry, c.entry == BTN_A ? 1 : 2);
    for (const std::vector<int>& buttons : c.presses) {
      for (int b : buttons) keys[b] = 1;
      thetime = 1;
      movetable();
      for (int b : buttons) keys[b] = 0;
    }
    press({BTN_START});
    // While typing, the stick picks digits and moves no row.
    EXPECT_EQ(tabrow, 0);
    if (!c.english) {
      EXPECT_EQ(tabentry, 0);
      EXPECT_DOUBLE_EQ(c.entry == BTN_A ? tabstart : tabstep, c.taken);
      continue;
    }
    EXPECT_EQ(tabentry, c.entry == BTN_A ? 1 : 2);
    EXPECT_EQ(tabstep, 1);
    sprache = 1;
    drawtable();
    EXPECT_TRUE(textshown(3, 0, 214, c.english));
    sprache = 0;
    drawtable();
    EXPECT_TRUE(textshown(3, 0, 214, c.german));
    // A digit clears the message.
    press({BTN_B, BTN_DOWNRIGHT});
    drawtable();
    EXPECT_FALSE(inked(0, 214, 320, 13));
  }
}

// The entry line shows the number as typed and its help in the chosen language; Select
// drops what was typed.
TEST_F(Table, TheEntryLineShowsTheNumberAndSelectDropsIt) {
  add({{T_X}});
  sprache = 1;
  press({BTN_A});
  press({BTN_B, BTN_UPLEFT});  // 1
  press({BTN_A});              // point
  press({BTN_L});              // 0
  press({BTN_B});              // 5, the centre
  press({BTN_Y});              // sign
  drawtable();
  EXPECT_TRUE(textshown(3, 0, 155, "Start = -1.05"));
  EXPECT_TRUE(textshown(5, 64, 172, "Stick and B: digit"));
  EXPECT_TRUE(textshown(5, 64, 202, "Start: OK   Select: cancel"));
  sprache = 0;
  drawtable();
  EXPECT_TRUE(textshown(5, 64, 172, "Steuerkreuz und B: Ziffer"));
  EXPECT_TRUE(textshown(5, 64, 192, "A: Komma   X: l\xF6schen"));
  press({BTN_SELECT});
  EXPECT_EQ(tabentry, 0);
  EXPECT_EQ(tabstart, 0);
}

// Columns: the highlighted formula, then the other plotted formulas in bank order; three
// fit, left and right scroll. Heads show the numbers in the plot colours.
TEST_F(Table, ColumnsHeadsAndScrolling) {
  for (int i = 0; i < 5; i++) add({{T_X}, {T_PLUS}, {T_ZAHL, static_cast<double>(i)}}, 3 + i);
  selected[3] = 0;
  selformel = 2;
  int columns[255];
  ASSERT_EQ(tablecolumns(columns), 4);
  EXPECT_EQ(std::vector<int>(columns, columns + 4), (std::vector<int>{2, 0, 1, 4}));
  sprache = 1;
  drawtable();
  EXPECT_TRUE(textshown(3, cellright(0) - 8, 10, "x"));
  const char* heads[] = {"003", "001", "002"};
  for (int c = 0; c < 3; c++) {
    int right = cellright(c + 1);
    EXPECT_TRUE(inked(right - 24, 10, 24, 13)) << c;
    EXPECT_TRUE(cellreads(c + 1, 1, std::to_string(1 + (c == 0 ? 2 : c - 1)).c_str())) << heads[c];
  }
  // The head of formula 3 (colour 5) in the plot colour: every lit pixel of it.
  Uint16 want = static_cast<Uint16>(
      SDL_MapRGB(screen->format, plotfarben[5][2], plotfarben[5][1], plotfarben[5][0]));
  int lit = 0;
  for (int y = 10; y < 23; y++)
    for (int x = cellright(1) - 24; x < cellright(1); x++) {
      Uint16 v;
      std::memcpy(&v, static_cast<Uint8*>(screen->pixels) + y * screen->pitch + 2 * x, 2);
      if (v == 0) continue;
      lit++;
      EXPECT_EQ(v, want);
    }
  EXPECT_GT(lit, 10);
  EXPECT_TRUE(textshown(3, 312, 10, ">"));
  EXPECT_FALSE(inked(80, 10, 8, 13));  // no "<"
  press({BTN_RIGHT});
  EXPECT_EQ(tabcol, 1);
  press({BTN_RIGHT});
  EXPECT_EQ(tabcol, 1);
  drawtable();
  EXPECT_TRUE(textshown(3, 80, 10, "<"));
  EXPECT_TRUE(cellreads(3, 1, "5"));  // formula 5, x + 4 at x = 1
  press({BTN_LEFT});
  press({BTN_LEFT});
  EXPECT_EQ(tabcol, 0);
  // The bottom line follows the first column shown.
  drawtable();
  EXPECT_TRUE(textshown(5, 0, 232, "2"));
}

// A formula that fails the check shows the check's message down its column.
TEST_F(Table, AFormulaFailingTheCheckShowsTheMessage) {
  add({{T_AUF}, {T_X}});
  add({{T_X}, {T_ZU}});
  add({{T_X}, {T_PLUS}, {T_MAL}, {T_ZAHL, 2}});
  selformel = 0;
  int left = 80;
  sprache = 1;
  drawtable();
  EXPECT_TRUE(textshown(3, left, celly(0), ")"));
  EXPECT_TRUE(textshown(3, left, celly(1), "expected!"));
  EXPECT_TRUE(textshown(3, left + 80, celly(0), "too much"));
  EXPECT_TRUE(textshown(3, left + 160, celly(0), "Error at"));
  EXPECT_TRUE(textshown(3, left + 160, celly(1), "this"));
  EXPECT_TRUE(textshown(3, left + 160, celly(2), "point!"));
  EXPECT_FALSE(inked(0, 232, 60, 6));  // no value for the bottom line
  sprache = 0;
  drawtable();
  EXPECT_TRUE(textshown(3, left, celly(1), "erwartet!"));
  EXPECT_TRUE(textshown(3, left + 80, celly(0), "zu viele"));
  EXPECT_TRUE(textshown(3, left + 160, celly(0), "Fehler an"));
  EXPECT_TRUE(textshown(3, left + 160, celly(2), "Stelle!"));
}

// The table changes neither the calculator's x nor anything of the list.
TEST_F(Table, DrawingKeepsXAndTheBank) {
  add({{T_X}, {T_MAL}, {T_ZAHL, 2}});
  x = 7.5;
  drawtable();
  EXPECT_EQ(x, 7.5);
  EXPECT_EQ(megaanzahl, 1);
  EXPECT_EQ(allfanzahl[0], 3);
}

class TableFromList : public Table {
 protected:
  // The list's pixels as they are now.
  std::vector<Uint16> pixels() {
    std::vector<Uint16> out(320 * 240);
    for (int y = 0; y < 240; y++)
      std::memcpy(&out[320 * y], static_cast<Uint8*>(screen->pixels) + y * screen->pitch, 640);
    return out;
  }
};

// Right opens the table; X or Start bring the list back exactly as it was.
TEST_F(TableFromList, RightOpensAndXOrStartReturnsToTheSameList) {
  for (int i = 0; i < 20; i++) add({{T_ZAHL, static_cast<double>(i)}}, i % 15);
  selformel = 15;
  dazu = 6;
  draw();
  std::vector<Uint16> before = pixels();
  for (int leave : {BTN_X, BTN_START}) {
    pushbutton(BTN_DOWN);
    pushbutton(leave);
    keys[BTN_RIGHT] = 1;
    thetime = 0;
    move();
    EXPECT_EQ(keys[BTN_RIGHT], 0);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(tabdone, 1);
    EXPECT_EQ(selformel, 15);
    EXPECT_EQ(dazu, 6);
    draw();
    EXPECT_TRUE(pixels() == before) << "the list differs after leaving with " << leave;
    flushevents();
    std::memset(keys, 0, sizeof keys);
  }
}

// L and R together end the program from the table as from the list; a closed window goes
// back to the list, as it does from every screen opened there.
TEST_F(TableFromList, LAndREndTheProgramAClosedWindowReturns) {
  add({{T_X}});
  pushbutton(BTN_L);
  pushbutton(BTN_R);
  keys[BTN_RIGHT] = 1;
  move();
  EXPECT_EQ(done, 1);
  EXPECT_EQ(keys[BTN_R], 1);  // the options do not open on the way out

  freshstate();
  add({{T_X}});
  pushquit();
  keys[BTN_RIGHT] = 1;
  move();
  EXPECT_EQ(tabdone, 1);
  EXPECT_EQ(done, 0);
}

// With an empty bank right does nothing and stays held, like select.
TEST_F(TableFromList, AnEmptyBankOpensNothing) {
  keys[BTN_RIGHT] = 1;
  tabdone = 7;
  move();
  EXPECT_EQ(keys[BTN_RIGHT], 1);
  EXPECT_EQ(tabdone, 7);
  EXPECT_EQ(done, 0);
}

// Any buttons in any order keep the table's state within its bounds.
TEST_F(Table, RandomButtonsKeepTheBounds) {
  for (int i = 0; i < 6; i++) add({{T_X}, {T_HOCH}, {T_ZAHL, static_cast<double>(i)}}, i);
  unsigned state = 12345;
  for (int i = 0; i < 20000; i++) {
    state = state * 1103515245u + 12345u;
    int b = static_cast<int>((state >> 16) % BUTTON_COUNT);
    keys[b] = keys[b] ? 0 : 1;
    thetime = 1 + (state >> 8) % 40;
    movebreak = 1 + static_cast<int>((state >> 4) % 3);
    movetable();
    if (i % 97 == 0) drawtable();
    ASSERT_GE(tabcol, 0);
    ASSERT_LE(tabrow, TABLE_ROW_LIMIT);
    ASSERT_GE(tabrow, -TABLE_ROW_LIMIT);
    ASSERT_LE(tabtop, tabrow);
    ASSERT_GE(tabtop, tabrow - (TABLE_ROWS - 1));
    ASSERT_NE(tabstep, 0);
    ASSERT_TRUE(std::isfinite(tabstep));
    ASSERT_TRUE(std::isfinite(tabstart));
    ASSERT_TRUE(std::isfinite(tablex(tabrow)));
    if (tabdone) tabdone = 0;
  }
}

}  // namespace

namespace {

// The first formula column's slope at the highlighted row, from the compiled derivative;
// none at a corner.
TEST_F(Table, TheFrameCarriesTheFirstColumnsSlopeAtTheHighlightedRow) {
  add({{T_ABS},
       {T_AUF},
       {T_X},
       {T_MINUS},
       {T_ZAHL, 2},
       {T_ZU},
       {T_PLUS},
       {T_X},
       {T_HOCH},
       {T_ZAHL, 2}});
  struct row {
    long long r;
    bool has;
    double slope;  // |x - 2| + x^2: 2x - 1 left of 2, 2x + 1 right of it
  };
  const row rows[] = {{0, true, -1}, {3, true, 7}, {2, false, 0}, {-1, true, -3}};
  for (const row& c : rows) {
    SCOPED_TRACE(c.r);
    tabrow = c.r;
    TableFrame f;
    tableframe(&f);
    EXPECT_EQ(f.hasslope, c.has);
    if (c.has) {
      EXPECT_DOUBLE_EQ(f.slope, c.slope);
    }
  }
}

}  // namespace
