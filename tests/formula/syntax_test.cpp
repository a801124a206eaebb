// The token rule and the whole-formula check.
#include <string>
#include <vector>

#include "formula_helpers.h"

namespace {

using SyntaxTest = FormulaTest;

constexpr int UNMOVED =
    -1;  // the check found no refused token: the cursor stays behind the formula

TEST_F(SyntaxTest, FormulaChecks) {
  const struct {
    const char* text;
    int result;
    int sel;
  } table[] = {
      {"", 0, UNMOVED},
      {"2 * 3", 0, UNMOVED},
      {"* 3", -2, 0},
      {"2 3", -2, 1},
      {"- 2", 0, UNMOVED},
      {"( - 2 )", 0, UNMOVED},
      {"2 - - 3", -2, 2},
      {"2 * - 3", 0, UNMOVED},
      {"2 ^ - 1", 0, UNMOVED},
      {"sin ( x )", 0, UNMOVED},
      {"sin x", -2, 1},
      {"sin - x", -2, 1},
      {"( 2 ) ( 3 )", -2, 3},
      {"Ans ( 2 )", -2, 1},
      {"M ( 2 )", -2, 1},
      {"2 ( 3 )", -2, 1},
      {"x ( 3 )", -2, 1},
      {"( 2 + 3", 1, UNMOVED},
      {"( 2 ) )", -1, UNMOVED},
      {"2 ) + ( 3", -1, UNMOVED},
      {"( * 2 )", -2, 1},
      {"( ( * 2 )", 1, 2},  // the parenthesis code wins, the cursor moves all the same
      {")", -1, 0},
      {"pi 2", -2, 1},
      {"pi (", 1, 1},  // an unclosed "(" wins over the refused "(" behind the constant
      {"2 +", 0, UNMOVED},
      {"2 + sin", 0, UNMOVED},
      {"-", 0, UNMOVED},
      {"e * pi - abs ( - x ) mod n! ( 3 ) / int ( Ans ) ^ M", 0, UNMOVED},
      {"( ( ( 1 ) ) ) )", -1, UNMOVED},
      {"sin ( ) ", -2, 2},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.text);
    tippe(row.text);
    int behind = fanzahl;
    EXPECT_EQ(checkformel(), row.result);
    EXPECT_EQ(sel, row.sel == UNMOVED ? behind : row.sel);
  }
}

// The rule grid: for every token (row) and every token before it (column), allowed or not.
TEST_F(SyntaxTest, TokenRuleGrid) {
  const std::vector<std::vector<std::string>> kinds = {
      {"("},
      {")"},
      {"+", "*", "/", "^", "mod"},
      {"-"},
      {"pi", "e"},
      {"sin", "cos", "tan", "sqr", "| |", "ln", "log", "[ ]", "rnd", "sgn", "n!", "cot", "asi",
       "aco", "ata", "act"},
      {"Zahl", "x", "Ans", "M"},
  };
  enum { AUF, ZU, OP, MINUS, KONST, FN, WERT };
  // Columns: start, then the kinds above in order.  token kind -> allowed after ...
  const struct {
    int kind;
    const char* allowed;  // start ( ) op - const fn value
  } grid[] = {
      {ZU, "0 0 1 0 0 1 0 1"},   {OP, "0 0 1 0 0 1 0 1"},    {MINUS, "1 1 1 1 0 1 0 1"},
      {AUF, "1 1 0 1 1 0 1 0"},  {KONST, "1 1 0 1 1 0 0 0"}, {FN, "1 1 0 1 1 0 0 0"},
      {WERT, "1 1 0 1 1 0 0 0"},
  };
  const int column_of_kind[] = {1, 2, 3, 4, 5, 6, 7};  // AUF..WERT -> column
  for (const auto& row : grid) {
    for (const std::string& token : kinds[row.kind]) {
      unsigned short code = tokencode(token.c_str());
      SCOPED_TRACE("token " + token);
      EXPECT_EQ(check2(code, 0), row.allowed[0] - '0') << "at the start";
      for (int before = AUF; before <= WERT; before++) {
        for (const std::string& previous : kinds[before]) {
          formel[0] = tokencode(previous.c_str());
          fanzahl = 1;
          EXPECT_EQ(check2(code, 1), row.allowed[2 * column_of_kind[before]] - '0')
              << "after " << previous;
        }
      }
    }
  }
}

TEST_F(SyntaxTest, CodesNoKeyProducesAreRefused) {
  // A damaged save file can bring in any code; such a formula never passes.
  for (unsigned short code : {0, 9, 63, 66, 127, 144, 200, 255, 260, 999, 65535}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(check2(code, 0), 0);
    formel[0] = T_X;
    EXPECT_EQ(check2(code, 1), 0) << "after x";
    formel[0] = code;
    EXPECT_EQ(check2(T_PLUS, 1), 0) << "+ after it";
    EXPECT_EQ(check2(T_ZU, 1), 0) << ") after it";
    EXPECT_EQ(check2(T_MINUS, 1), 0) << "- after it";
    EXPECT_EQ(check2(T_X, 1), 0) << "x after it";

    tippe("2 + x");
    formel[1] = code;
    EXPECT_EQ(checkformel(), -2);
    EXPECT_EQ(sel, 1);
  }
}

TEST_F(SyntaxTest, PositionsBeyondTheFormulaAreRefused) {
  formel[1023] = T_X;
  EXPECT_EQ(check2(T_PLUS, 1024), 1);  // looks at slot 1023
  EXPECT_EQ(check2(T_PLUS, 1025), 0);
  EXPECT_EQ(check2(T_MINUS, 65535), 0);
}

TEST_F(SyntaxTest, LongFormulasAreCheckedToTheEnd) {
  tippe(repeated("x +", 511) + " x");
  ASSERT_EQ(fanzahl, 1023);
  EXPECT_EQ(checkformel(), 0);
  neuzeichen("x");  // slot 1023: two values in a row
  EXPECT_EQ(checkformel(), -2);
  EXPECT_EQ(sel, 1023);
}

TEST_F(SyntaxTest, CheckLeavesTheFormulaAndFehlerAlone) {
  tippe("( 2 * * 3");
  fehler = 7;
  EXPECT_EQ(checkformel(), 1);
  EXPECT_EQ(fehler, 7);
  EXPECT_EQ(fanzahl, 5);
  EXPECT_EQ(formel[3], T_MAL);
  EXPECT_EQ(sel, 3);
}

TEST_F(SyntaxTest, InsertionTimeCheckAcceptsEveryLabel) {
  for (const char* label : {"(", "mod", "Zahl", "abs", ""}) EXPECT_EQ(check(label), 1) << label;
}

}  // namespace
