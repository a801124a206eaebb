// Token codes and insertion at the cursor.
#include "formula_helpers.h"

namespace {

using TokenTest = FormulaTest;

TEST_F(TokenTest, EveryKeyLabelInsertsItsCode) {
  const struct {
    const char* label;
    unsigned short code;
  } table[] = {
      {"(", 1},     {")", 2},     {"+", 3},      {"-", 4},     {"*", 5},     {"/", 6},
      {"^", 7},     {"mod", 8},   {"pi", 64},    {"e", 65},    {"sin", 128}, {"cos", 129},
      {"tan", 130}, {"sqr", 131}, {"| |", 132},  {"ln", 133},  {"log", 134}, {"[ ]", 135},
      {"rnd", 136}, {"sgn", 137}, {"n!", 138},   {"cot", 139}, {"asi", 140}, {"aco", 141},
      {"ata", 142}, {"act", 143}, {"Zahl", 256}, {"x", 257},   {"Ans", 258}, {"M", 259},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.label);
    // Both are reset so that each label lands in slot 0; otherwise the second label would go to
    // slot 1 and formel[0] would still hold the first code.
    fanzahl = 0;
    sel = 0;
    neuzeichen(row.label);
    EXPECT_EQ(fanzahl, 1);
    EXPECT_EQ(sel, 1);
    EXPECT_EQ(formel[0], row.code);
  }
}

TEST_F(TokenTest, UnknownLabelsChangeNothing) {
  tippe("2 + 3");
  // A label must match exactly: case, the single space inside "| |" and "[ ]", and a trailing
  // space all count.
  for (const char* label : {"abs", "int", "", "SIN", "|  |", "[]", "Zahl "}) {
    SCOPED_TRACE(label);
    neuzeichen(label);
    EXPECT_EQ(fanzahl, 3);
    EXPECT_EQ(sel, 3);
    EXPECT_EQ(formel[2], T_ZAHL);
  }
}

TEST_F(TokenTest, InsertionOpensAGapAtTheCursorAndMovesValuesAlong) {
  tippe("1.5 + 2.25");
  // The cursor now stands between 1.5 and +, so "(" takes slot 1, + moves from slot 1 to 2, and
  // 2.25 moves from slot 2 to 3 with its value and its count of decimals.
  sel = 1;
  neuzeichen("(");
  const unsigned short want[] = {256, 1, 3, 256};
  EXPECT_EQ(fanzahl, 4);
  EXPECT_EQ(sel, 2);
  for (int i = 0; i < 4; i++) EXPECT_EQ(formel[i], want[i]) << "slot " << i;
  EXPECT_EQ(zahlen[0], 1.5);
  EXPECT_EQ(stellen[0], 1);
  EXPECT_EQ(zahlen[3], 2.25);
  EXPECT_EQ(stellen[3], 2);
}

TEST_F(TokenTest, InsertingAtTheStartShiftsEverything) {
  tippe("x * 7");
  sel = 0;
  neuzeichen("-");
  const unsigned short want[] = {4, 257, 5, 256};
  EXPECT_EQ(fanzahl, 4);
  EXPECT_EQ(sel, 1);
  for (int i = 0; i < 4; i++) EXPECT_EQ(formel[i], want[i]) << "slot " << i;
  EXPECT_EQ(zahlen[3], 7.0);
}

TEST_F(TokenTest, NewSlotKeepsTheValueOfTheTokenItDisplaced) {
  // Only number tokens give their value slot a meaning; a new token simply inherits the
  // slot contents the gap opening left behind.
  tippe("9.5");
  sel = 0;
  neuzeichen("sin");
  EXPECT_EQ(zahlen[0], 9.5);
  EXPECT_EQ(zahlen[1], 9.5);
}

TEST_F(TokenTest, AFullFormulaIgnoresFurtherKeys) {
  // Even slots get x and odd slots +, so slot 500 holds x and slot 1023 holds +.
  for (int i = 0; i < 1024; i++) neuzeichen(i % 2 ? "+" : "x");
  ASSERT_EQ(fanzahl, 1024);
  // From mid-formula, a wrongly accepted + would show twice: slot 500 would turn into +, and the
  // shift would bring the x of slot 1022 into slot 1023.
  sel = 500;
  neuzeichen("+");
  EXPECT_EQ(fanzahl, 1024);
  EXPECT_EQ(sel, 500);
  EXPECT_EQ(formel[500], T_X);
  EXPECT_EQ(formel[1023], T_PLUS);
}

}  // namespace
