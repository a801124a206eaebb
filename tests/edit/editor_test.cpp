// The keypad editor and the calculator, driven through `keys` one input step at a time.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "edit/calc.h"
#include "edit/editor.h"
#include "edit/formelxy.h"
#include "edit/keypad.h"
#include "formula/bank.h"
#include "formula/rechne.h"
#include "formula/syntax.h"
#include "formula/token.h"
#include "gfx/surface.h"
#include "shell/images.h"
#include "shell/loop.h"
#include "support/screen.h"

namespace {

// Stick direction that selects each digit 1..9 (index 0 unused); 5 is the stick at rest.
const int digitstick[10] = {-1, BTN_UPLEFT, BTN_UP,       BTN_UPRIGHT, BTN_LEFT,
                            -1, BTN_RIGHT,  BTN_DOWNLEFT, BTN_DOWN,    BTN_DOWNRIGHT};

// Each test plays one input step at a time on global state: it sets entries of keys, lets
// moveedit() act on them, then reads the formula (formel, zahlen, stellen, fanzahl), the cursor
// sel, the page tab and the flags. Since that state outlives a test, SetUp resets it every time.
class Editor : public ::testing::Test {
 protected:
  // The result of openscreen() is not checked here, because the tests on this class compare state
  // and not pixels; EditorScreen overrides this and does insist on it.
  void SetUp() override {
    openscreen();
    freshstate();
  }
  // Buttons queued for the menu are events, not entries of keys. One left over would make a choice
  // in the next test's menu.
  void TearDown() override { flushevents(); }

  // One input step with these buttons pressed; the stick is released afterwards.
  void step(std::initializer_list<int> buttons) {
    // Buttons are set and, apart from the stick, never cleared here, so a test can see from keys
    // whether moveedit() consumed the press. One that was not consumed is still down in the next
    // step.
    for (int b : buttons) keys[b] = 1;
    moveedit();
    // moveedit() leaves the stick entries set, so without this loop the direction of one press
    // would still count in the next and could select another key.
    for (int b : {BTN_UP, BTN_UPLEFT, BTN_LEFT, BTN_DOWNLEFT, BTN_DOWN, BTN_DOWNRIGHT, BTN_RIGHT,
                  BTN_UPRIGHT})
      keys[b] = 0;
  }
  // Presses B on the key at (column, row), stick held accordingly.
  void key(int column, int row) {
    // Indexed by row first, then column: key(2, 0) reads stick[0][2], up-right. The centre has no
    // direction, so it is pressed with B alone.
    const int stick[3][3] = {{BTN_UPLEFT, BTN_UP, BTN_UPRIGHT},
                             {BTN_LEFT, -1, BTN_RIGHT},
                             {BTN_DOWNLEFT, BTN_DOWN, BTN_DOWNRIGHT}};
    int dir = stick[row][column];
    if (dir >= 0) step({dir, BTN_B});
    else step({BTN_B});
  }
  // Types a digit in number entry.
  void digit(int d) {
    // Digit 5 has no direction and is B alone. Zero must not be passed: its entry is -1 as well,
    // so it would type a 5. Zeroes come from BTN_L or BTN_CLICK instead.
    if (digitstick[d] >= 0) step({digitstick[d], BTN_B});
    else step({BTN_B});
  }
  // Token codes alone; a test that cares about a number's value or places has to read zahlen and
  // stellen at the same index.
  std::vector<unsigned short> codes() const {
    return std::vector<unsigned short>(formel, formel + fanzahl);
  }
};

TEST_F(Editor, StickSelectsTheFirstHeldDirectionAndTheCentreAtRest) {
  struct Case {
    std::vector<int> held;
    int column, row;
  };
  // The last four cases hold several directions at once. The expected winner is the one that comes
  // first in the clockwise order of the single cases, starting at up-left: right, for example,
  // beats both down-left and left.
  const std::vector<Case> cases = {
      {{}, 1, 1},
      {{BTN_UPLEFT}, 0, 0},
      {{BTN_UP}, 1, 0},
      {{BTN_UPRIGHT}, 2, 0},
      {{BTN_RIGHT}, 2, 1},
      {{BTN_DOWNRIGHT}, 2, 2},
      {{BTN_DOWN}, 1, 2},
      {{BTN_DOWNLEFT}, 0, 2},
      {{BTN_LEFT}, 0, 1},
      {{BTN_UP, BTN_LEFT}, 1, 0},
      {{BTN_LEFT, BTN_DOWN}, 1, 2},
      {{BTN_RIGHT, BTN_UPLEFT}, 0, 0},
      {{BTN_DOWNLEFT, BTN_LEFT, BTN_RIGHT}, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.held));
    // These cases bypass step(), and the stick entries stay set, so the directions of the previous
    // case have to be cleared by hand.
    std::memset(keys, 0, sizeof keys);
    for (int b : c.held) keys[b] = 1;
    moveedit();
    EXPECT_EQ(stickx, c.column);
    EXPECT_EQ(sticky, c.row);
    // The stick is read, never consumed.
    for (int b : c.held) EXPECT_EQ(keys[b], 1);
  }
}

// The same press, B with the stick at rest, has two meanings: the token x with number entry off,
// the digit 5 with it on. The formula is emptied for each page so that codes() holds just this
// press.
TEST_F(Editor, CentreKeyInsertsXOnEveryPageAndFiveInNumberEntry) {
  for (int page = 0; page < 4; page++) {
    SCOPED_TRACE(page);
    setformula({});
    tab = page;
    step({BTN_B});
    EXPECT_EQ(codes(), std::vector<unsigned short>({T_X}));
    EXPECT_EQ(keys[BTN_B], 0);
  }
  setformula({});
  // Select inserts a zero as the formula's first token, so the digit that follows lands in
  // zahlen[0].
  step({BTN_SELECT});
  step({BTN_B});
  EXPECT_EQ(zahlen[0], 5.0);
}

TEST_F(Editor, KeysInsertTheirTokensAndFunctionsTheirParenthesis) {
  struct Case {
    int page, column, row;
    std::vector<unsigned short> inserted;
  };
  // A function key inserts two tokens, its own and the opening parenthesis, and the cursor must
  // end up behind both. Operators, constants and T_MOD come alone.
  const std::vector<Case> cases = {
      {0, 0, 0, {T_HOCH}},       {0, 2, 0, {T_INT, T_AUF}}, {0, 0, 2, {T_ABS, T_AUF}},
      {0, 2, 2, {T_MOD}},        {0, 1, 2, {T_MINUS}},      {1, 0, 0, {T_SIN, T_AUF}},
      {1, 2, 1, {T_ACT, T_AUF}}, {1, 2, 2, {T_ATA, T_AUF}}, {2, 2, 0, {T_E}},
      {2, 0, 2, {T_PI}},         {2, 2, 2, {T_FAK, T_AUF}}, {2, 1, 0, {T_LOG, T_AUF}},
      {3, 0, 2, {T_M}},          {3, 2, 2, {T_ANS}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "page " << c.page << " key " << c.column << "," << c.row);
    setformula({});
    tab = c.page;
    // Labels are laid out row by row, so key (2, 1) is entry 3 * 1 + 2 = 5 of its page.
    key(c.column, c.row);
    EXPECT_EQ(codes(), c.inserted);
    EXPECT_EQ(sel, fanzahl);
    // jetzt names what the keys of the page show.
    EXPECT_STREQ(jetzt[3 * c.row + c.column], keypad[c.page][3 * c.row + c.column].label);
  }
}

// The tokens from the cursor on move up by one and take their values along: the 3 goes from
// zahlen[1] to zahlen[2], and the cursor steps from 1 to 2, behind the new "+".
TEST_F(Editor, InsertionHappensAtTheCursor) {
  setformula({{T_ZAHL, 2}, {T_ZAHL, 3}});
  sel = 1;
  key(1, 0);  // "+"
  EXPECT_EQ(codes(), std::vector<unsigned short>({T_ZAHL, T_PLUS, T_ZAHL}));
  EXPECT_EQ(zahlen[2], 3.0);
  EXPECT_EQ(sel, 2);
}

// One place is left. The sine takes it and its parenthesis is dropped, so fanzahl stops at
// FORMEL_MAX. The x pressed next finds no room and must change neither the formula nor the cursor.
TEST_F(Editor, FunctionKeyInAlmostFullFormulaInsertsOnlyTheFunction) {
  setformula({});
  for (int i = 0; i < FORMEL_MAX - 1; i++) formel[i] = T_X;
  fanzahl = FORMEL_MAX - 1;
  sel = fanzahl;
  tab = 1;
  key(0, 0);
  EXPECT_EQ(fanzahl, FORMEL_MAX);
  EXPECT_EQ(formel[FORMEL_MAX - 1], T_SIN);
  key(1, 1);
  EXPECT_EQ(fanzahl, FORMEL_MAX);
  EXPECT_EQ(sel, FORMEL_MAX);
}

// The four pages form a ring: from 0, R leads to 1, L back to 0, L again to 3 and R to 0. The
// cursor under Y does not wrap but stops at both ends.
TEST_F(Editor, LAndRTurnPagesAndWithYMoveTheCursor) {
  setformula({{T_X}, {T_PLUS}, {T_X}});
  step({BTN_R});
  EXPECT_EQ(tab, 1);
  EXPECT_EQ(keys[BTN_R], 0);
  step({BTN_L});
  step({BTN_L});
  EXPECT_EQ(tab, 3);
  step({BTN_R});
  EXPECT_EQ(tab, 0);

  // Y is set once and stays down, since neither step() nor moveedit() clears it; the L and R
  // presses from here on therefore move the cursor, 3 to 2, back to 3, and then no further.
  keys[BTN_Y] = 1;
  step({BTN_L});
  EXPECT_EQ(sel, 2);
  EXPECT_EQ(keys[BTN_Y], 1);  // Y is a held modifier
  step({BTN_R});
  step({BTN_R});
  EXPECT_EQ(sel, 3);  // not beyond the end
  EXPECT_EQ(tab, 0);
  sel = 0;
  step({BTN_L});
  EXPECT_EQ(sel, 0);  // not before the start
  EXPECT_EQ(tab, 0);
}

// Both shoulders in one step mean leaving, not two page turns. In number entry, where L alone
// would type a zero and R alone would turn the page, the pair still wins.
TEST_F(Editor, LAndRTogetherEndTheEditorKeepingThePage) {
  tab = 2;
  step({BTN_L, BTN_R});
  EXPECT_EQ(done, 1);
  EXPECT_EQ(tab, 2);

  // In number entry the same press also ends number entry.
  freshstate();
  tab = 2;
  step({BTN_SELECT});
  // Without this check the later expectation that inzahl is 0 would hold even if number entry had
  // never started.
  ASSERT_EQ(inzahl, 1);
  step({BTN_L, BTN_R});
  EXPECT_EQ(done, 1);
  EXPECT_EQ(inzahl, 0);
  EXPECT_EQ(tab, 2);
}

// Leaving needs both entries set in the same step. The entry of L is used up by the first
// moveedit(), so the later R counts as a plain page turn, 1 to 0 to 1, although L is physically
// still held.
TEST_F(Editor, LThenRWhileLIsHeldTurnsBackAndForth) {
  tab = 1;
  keys[BTN_L] = 1;
  moveedit();
  EXPECT_EQ(tab, 0);
  // L is still held, but its entry was consumed; R comes down now.
  EXPECT_EQ(keys[BTN_L], 0);
  keys[BTN_R] = 1;
  moveedit();
  EXPECT_EQ(tab, 1);
  EXPECT_EQ(done, 0);
}

// With the cursor at 2, A removes token 1, the "+". The 9 moves down from index 2 to 1 and must
// bring its places with it, or it would be shown with those of the token it replaced.
TEST_F(Editor, ADeletesBeforeTheCursorAndXClearsTheFormula) {
  setformula({{T_ZAHL, 7, 1}, {T_PLUS}, {T_ZAHL, 9, 2}});
  sel = 2;
  step({BTN_A});
  EXPECT_EQ(codes(), std::vector<unsigned short>({T_ZAHL, T_ZAHL}));
  EXPECT_EQ(zahlen[1], 9.0);
  EXPECT_EQ(stellen[1], 2);
  EXPECT_EQ(sel, 1);
  sel = 0;
  step({BTN_A});
  EXPECT_EQ(fanzahl, 2);
  EXPECT_EQ(keys[BTN_A], 1);  // at the start A does nothing and stays set
  // The refused A was not consumed and would still be down in the next step, so it is released by
  // hand.
  keys[BTN_A] = 0;
  tab = 3;
  // A code other than 0 makes it visible that X empties the formula and resets the cursor but
  // touches neither the error code nor the page.
  fehler = -1;
  step({BTN_X});
  EXPECT_EQ(fanzahl, 0);
  EXPECT_EQ(sel, 0);
  EXPECT_EQ(tab, 3);
  EXPECT_EQ(fehler, -1);
}

TEST_F(Editor, VolumeKeysInsertParentheses) {
  step({BTN_VOLDOWN});
  step({BTN_VOLUP});
  EXPECT_EQ(codes(), std::vector<unsigned short>({T_AUF, T_ZU}));
  // They do nothing in number entry.
  step({BTN_SELECT});
  // The count of 3 is made up of the two parentheses and the zero inserted by Select; a
  // parenthesis accepted here would make it 4.
  step({BTN_VOLDOWN});
  EXPECT_EQ(fanzahl, 3);
}

// The cursor runs 3, 0, 0, 1, 3, 3: the two arrow presses at the ends change nothing. These keys
// insert no token, so the length stays 3.
TEST_F(Editor, NavigatorMovesTheCursor) {
  setformula({{T_X}, {T_PLUS}, {T_X}});
  tab = 3;
  key(1, 0);  // Anf
  EXPECT_EQ(sel, 0);
  key(0, 1);  // <-
  EXPECT_EQ(sel, 0);
  key(2, 1);  // ->
  EXPECT_EQ(sel, 1);
  key(1, 2);  // End
  EXPECT_EQ(sel, 3);
  key(2, 1);
  EXPECT_EQ(sel, 3);
  EXPECT_EQ(fanzahl, 3);
}

TEST_F(Editor, MemoryKeysRoundToSinglePrecision) {
  tab = 3;
  // 0.1 has no exact single-precision form. The nearest float is about 0.10000000149, which the
  // status line's ten decimals show as 0.1000000015, so the rounding can be seen by the user.
  ergebnis = 0.1;
  key(0, 0);  // M+
  EXPECT_EQ(M, 0.1f);
  char line[256];
  statusline(line, sizeof line, "M=", static_cast<double>(M));
  EXPECT_STREQ(line, "M=0.1000000015");

  M = 2.5f;
  // Two presses exchange the memory and the result and then exchange them back. 2.5 is exact as a
  // float and returns unchanged, while 0.1 has passed through the float and comes back as 0.1f
  // widened to double.
  ergebnis = 0.1;
  key(2, 0);  // A2M
  key(2, 0);
  EXPECT_EQ(M, 2.5f);
  EXPECT_EQ(ergebnis, static_cast<double>(0.1f));
  EXPECT_EQ(fanzahl, 0);

  // Beyond the float range the memory holds an infinity, as IEEE rounding gives.
  ergebnis = 1e300;
  key(0, 0);
  EXPECT_TRUE(std::isinf(M));
}

// Number entry, with the examples the keypad is known by.
class NumberEntry : public Editor {
 protected:
  // Switches number entry on with a fresh number at the cursor.
  void start() {
    // Select is a toggle, so number entry must be off when start() is called. A failed ASSERT
    // leaves this helper only; the calling test runs on.
    step({BTN_SELECT});
    ASSERT_EQ(inzahl, 1);
  }
  // Reads the token before the cursor, as p() does, so the cursor must be at 1 or later. start()
  // sees to that by inserting a number.
  double n() const { return zahlen[sel - 1]; }
  int p() const { return stellen[sel - 1]; }
};

// 1 and 2 build 12; after the point, 5 counts tenths and gives 12.5 with one place. Once the sign
// is turned, the 3 is added away from zero, so -12.5 becomes -12.53 and not -12.47.
TEST_F(NumberEntry, TypedDigitsBuildTheNumberBeforeTheCursor) {
  start();
  EXPECT_EQ(fanzahl, 1);
  EXPECT_EQ(n(), 0.0);
  digit(1);
  digit(2);
  step({BTN_A});
  EXPECT_EQ(komma, 1);
  digit(5);
  EXPECT_DOUBLE_EQ(n(), 12.5);
  EXPECT_EQ(p(), 1);
  step({BTN_Y});
  EXPECT_DOUBLE_EQ(n(), -12.5);
  digit(3);
  EXPECT_DOUBLE_EQ(n(), -12.53);
  EXPECT_EQ(p(), 2);
  step({BTN_A});  // a second point is ignored
  EXPECT_EQ(komma, 1);
  EXPECT_EQ(keys[BTN_A], 1);
}

// A zero after the point leaves the value at 5 but must raise the places to 1, so that the
// following 3 counts hundredths: 5.03. In the integer part a zero multiplies by ten, 5 to 50.
TEST_F(NumberEntry, ZeroesComeFromLAndTheStickClick) {
  start();
  digit(5);
  step({BTN_A});
  step({BTN_L});
  digit(3);
  EXPECT_DOUBLE_EQ(n(), 5.03);
  EXPECT_EQ(p(), 2);
  EXPECT_EQ(tab, 0);  // L is a digit here, not a page turn

  setformula({});
  // Number entry is switched off by hand before start(), whose Select would otherwise end it
  // instead of inserting a fresh number.
  inzahl = 0;
  start();
  digit(5);
  step({BTN_CLICK});
  EXPECT_EQ(n(), 50.0);
  EXPECT_EQ(p(), 0);
}

// There is no pending sign: turning a zero negative has no effect on the digits that follow, so
// the sign has to be given after the first digit.
TEST_F(NumberEntry, MinusBeforeTheFirstDigitDoesNotLast) {
  start();
  step({BTN_Y});
  digit(7);
  EXPECT_EQ(n(), 7.0);
}

// X resets value, places and the point together. If komma stayed 1, the 2 would be taken as a
// decimal and the result would not be 2.3. The token itself remains, hence the length of 1.
TEST_F(NumberEntry, XStartsTheNumberAgainInTheIntegerPart) {
  start();
  digit(1);
  step({BTN_A});
  digit(5);
  step({BTN_X});
  EXPECT_EQ(komma, 0);
  EXPECT_EQ(n(), 0.0);
  EXPECT_EQ(p(), 0);
  digit(2);
  step({BTN_A});
  digit(3);
  EXPECT_DOUBLE_EQ(n(), 2.3);
  EXPECT_EQ(p(), 1);
  EXPECT_EQ(fanzahl, 1);
}

// Leaving number entry without a digit does not take the inserted token back: the zero stays as
// the third token, and the 4 at the front is untouched.
TEST_F(NumberEntry, SelectTwiceLeavesAZero) {
  setformula({{T_ZAHL, 4, 0}, {T_PLUS}});
  start();
  step({BTN_SELECT});
  EXPECT_EQ(inzahl, 0);
  EXPECT_EQ(codes(), std::vector<unsigned short>({T_ZAHL, T_PLUS, T_ZAHL}));
  EXPECT_EQ(zahlen[2], 0.0);
  EXPECT_EQ(zahlen[0], 4.0);
}

// R is not a digit key, so in number entry it does two things in one press: it ends the entry,
// keeping the 4, and turns page 0 to page 1.
TEST_F(NumberEntry, RightShoulderEndsItAndTurnsThePage) {
  start();
  digit(4);
  step({BTN_R});
  EXPECT_EQ(inzahl, 0);
  EXPECT_EQ(tab, 1);
  EXPECT_EQ(zahlen[0], 4.0);
}

TEST_F(NumberEntry, FurtherDigitsBeyondTheLimitsAreIgnored) {
  start();
  // Fifteen digits are kept, the number of decimal digits a double holds reliably; the last five
  // nines are dropped. With the integer part full there is no room for decimals either, so the
  // places stay 0.
  for (int i = 0; i < 20; i++) digit(9);
  EXPECT_EQ(n(), 999999999999999.0);
  step({BTN_L});
  EXPECT_EQ(n(), 999999999999999.0);
  step({BTN_A});
  digit(9);
  step({BTN_L});
  EXPECT_EQ(n(), 999999999999999.0);
  EXPECT_EQ(p(), 0);

  // Fifteen digits in all: 12345 takes ten decimals, then no more.
  setformula({});
  inzahl = 0;
  start();
  for (int d = 1; d <= 5; d++) digit(d);
  step({BTN_A});
  for (int i = 0; i < 12; i++) digit(7);
  EXPECT_EQ(p(), 10);
  EXPECT_DOUBLE_EQ(n(), 12345.7777777777);
  setformula({});
  inzahl = 0;
  start();
  // Nine digits before the point leave six for the decimals, 9 + 6 = 15, although twelve are
  // typed.
  for (int d = 1; d <= 9; d++) digit(d);
  step({BTN_A});
  for (int i = 0; i < 12; i++) digit(1);
  EXPECT_EQ(p(), 6);
  EXPECT_DOUBLE_EQ(n(), 123456789.111111);

  setformula({});
  inzahl = 0;
  start();
  // With no digit before the point it is PLACES_LIMIT that stops the entry, at ten decimals,
  // before fifteen digits are reached. An eleventh 1 would add 1e-11, far more than the tolerance.
  step({BTN_A});
  for (int i = 0; i < 14; i++) digit(1);
  step({BTN_L});
  EXPECT_EQ(p(), PLACES_LIMIT);
  EXPECT_NEAR(n(), 0.1111111111, 1e-15);
}

// Without a number token before the cursor the keys change nothing (and are consumed), and
// number entry stays on until Select or R ends it.
TEST_F(NumberEntry, WithoutANumberBeforeTheCursorTheKeysChangeNothing) {
  struct Case {
    const char* what;
    std::vector<Tok> formula;
    int cursor;
  };
  const std::vector<Case> cases = {
      {"empty formula", {}, 0},
      {"cursor at the start", {{T_ZAHL, 3, 1}}, 0},
      {"operator before the cursor", {{T_ZAHL, 3, 1}, {T_MAL}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The formula is written straight into the arrays so that the cursor can be placed where no
    // number stands before it.
    freshstate();
    fanzahl = 0;
    for (const Tok& t : c.formula) {
      formel[fanzahl] = t.code;
      zahlen[fanzahl] = t.value;
      stellen[fanzahl] = t.places;
      fanzahl++;
    }
    sel = c.cursor;
    // Set directly, because Select would insert a number before the cursor and so undo the
    // situation under test.
    inzahl = 1;
    for (int b : {BTN_B, BTN_Y, BTN_A, BTN_X, BTN_L, BTN_CLICK}) {
      step({b});
      EXPECT_EQ(keys[b], 0);
    }
    // The same keys once more with the point already typed, when a digit would go to the decimals
    // instead of the integer part.
    komma = 1;
    for (int b : {BTN_B, BTN_Y, BTN_X, BTN_L}) step({b});
    EXPECT_EQ(fanzahl, c.formula.size());
    EXPECT_EQ(sel, c.cursor);
    EXPECT_EQ(inzahl, 1);
    for (std::size_t i = 0; i < c.formula.size(); i++) {
      EXPECT_EQ(formel[i], c.formula[i].code);
      EXPECT_EQ(zahlen[i], c.formula[i].value);
      EXPECT_EQ(stellen[i], c.formula[i].places);
    }
  }
}

// In a full formula Select is refused, so the number before the cursor is never reset.
TEST_F(NumberEntry, SelectInAFullFormulaIsRefused) {
  // Number entry edits whatever number stands before the cursor. If Select switched it on without
  // room for a new token, the next digits would change the 7.25 already there.
  for (int i = 0; i < FORMEL_MAX; i++) {
    formel[i] = T_ZAHL;
    zahlen[i] = 7.25;
    stellen[i] = 2;
  }
  fanzahl = FORMEL_MAX;
  sel = FORMEL_MAX;
  step({BTN_SELECT});
  EXPECT_EQ(inzahl, 0);
  EXPECT_EQ(keys[BTN_SELECT], 0);
  EXPECT_EQ(zahlen[FORMEL_MAX - 1], 7.25);
  EXPECT_EQ(stellen[FORMEL_MAX - 1], 2);
  EXPECT_EQ(fanzahl, FORMEL_MAX);
}

TEST_F(Editor, StartShowsTheCheckResultAndLeavesTheFormula) {
  struct Case {
    const char* what;
    std::vector<Tok> formula;
    int code, cursor;
  };
  // Code 1 stands for a missing ")", -1 for one too many, -2 for a token out of place. The third
  // case has both faults: the code reports the open parenthesis, while the cursor goes to the "*"
  // at index 2.
  const std::vector<Case> cases = {
      {"sin ( x", {{T_SIN}, {T_AUF}, {T_X}}, 1, 3},
      {"* 2", {{T_MAL}, {T_ZAHL, 2}}, -2, 0},
      {"( ( * 2 )", {{T_AUF}, {T_AUF}, {T_MAL}, {T_ZAHL, 2}, {T_ZU}}, 1, 2},
      {"2 )", {{T_ZAHL, 2}, {T_ZU}}, -1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    freshstate();
    fanzahl = 0;
    for (const Tok& t : c.formula) {
      formel[fanzahl] = t.code;
      zahlen[fanzahl] = t.value;
      fanzahl++;
    }
    sel = fanzahl;
    inzahl = 1;  // Start works in number entry too and keeps it
    // No button is queued here, so a formula that fails the check must not open the menu, which
    // would wait for a choice.
    step({BTN_START});
    EXPECT_EQ(fehler, c.code);
    EXPECT_EQ(sel, c.cursor);
    EXPECT_EQ(fanzahl, c.formula.size());
    EXPECT_EQ(inzahl, 1);
    EXPECT_EQ(done, 0);
  }
}

// The menu runs its own loop on the events queued before Start.
TEST_F(Editor, MenuChoices) {
  setformula({{T_X}, {T_MAL}, {T_X}});
  M = 3;
  ergebnis = 1;
  // A code left from an earlier check; a formula that passes has to set it back to 0.
  fehler = 1;
  // The choice is queued as an event because the menu reads events in its own loop, inside the
  // moveedit() call that handles Start.
  pushbutton(BTN_Y);  // cancel
  step({BTN_START});
  EXPECT_EQ(fehler, 0);
  EXPECT_EQ(ergebnis, 1.0);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(keys[BTN_Y], 0);
  EXPECT_EQ(fanzahl, 3);

  // The formula is x * x and the memory holds 3, so solving gives 9 and leaves the global x at 3.
  pushbutton(BTN_B);  // solve at x = M
  step({BTN_START});
  EXPECT_EQ(ergebnis, 9.0);
  EXPECT_EQ(x, 3.0);
  EXPECT_EQ(done, 0);

  // The result is set back to 1 so that a solve triggered by the queued B would show up as 9.
  ergebnis = 1;
  pushbutton(BTN_A);
  pushbutton(BTN_B);
  pushbutton(BTN_X);  // X wins over the others
  step({BTN_START});
  EXPECT_EQ(done, 1);
  EXPECT_EQ(ergebnis, 1.0);
  // An entry still set after the menu would act in the editor's next step, where X, for example,
  // clears the formula.
  for (int b : {BTN_A, BTN_B, BTN_X, BTN_Y}) EXPECT_EQ(keys[b], 0);
}

TEST_F(Editor, ButtonsHeldBeforeStartDoNotChooseInTheMenu) {
  setformula({{T_X}});
  ergebnis = 1;
  // B is down in keys before the step while Y arrives as an event. The menu has to go by the
  // event; a B taken as its choice would replace the result of 1.
  keys[BTN_B] = 1;
  keys[BTN_START] = 1;
  pushbutton(BTN_Y);
  moveedit();
  EXPECT_EQ(ergebnis, 1.0);  // B was consumed before the menu: cancelled, not solved
  EXPECT_EQ(done, 0);
}

TEST_F(Editor, TheCloseButtonLeavesTheMenuForTheEditor) {
  // Closed while the menu is open: back in the editor, which stays open, as Y (cancel) leaves it.
  setformula({{T_X}});
  // Closing the window ends just the menu's loop. If done were set as well, the editor would end
  // with it.
  pushquit();
  step({BTN_START});
  EXPECT_EQ(done, 0);
  EXPECT_EQ(fanzahl, 1);
  // A button pressed together with the close is not taken as a choice.
  pushquit();
  // The X is dropped in both senses: it does not leave the editor through the menu, and its entry
  // is cleared so that the next step does not empty the formula.
  pushbutton(BTN_X);
  step({BTN_START});
  EXPECT_EQ(done, 0);
  EXPECT_EQ(keys[BTN_X], 0);
}

// No token at all counts as a formula that passes the check, so Start offers the menu and X can
// leave with nothing typed.
TEST_F(Editor, EmptyFormulaOpensTheMenu) {
  pushbutton(BTN_X);
  step({BTN_START});
  EXPECT_EQ(fehler, 0);
  EXPECT_EQ(done, 1);
}

// Runs the same state and keys through movecalc(). The inherited step(), key() and digit() call
// moveedit(), so calculator tests have to use calc(), press() and number() instead.
class Calculator : public Editor {
 protected:
  void calc(std::initializer_list<int> buttons) {
    for (int b : buttons) keys[b] = 1;
    movecalc();
    for (int b : {BTN_UP, BTN_UPLEFT, BTN_LEFT, BTN_DOWNLEFT, BTN_DOWN, BTN_DOWNRIGHT, BTN_RIGHT,
                  BTN_UPRIGHT})
      keys[b] = 0;
  }
  // Types a whole number as a person would: Select, the digits, Select.
  void number(int value) {
    calc({BTN_SELECT});
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    // The value must not be negative: a minus sign would give an index below 0 into digitstick. A
    // zero has no stick position and is typed with L.
    for (const char* c = text; *c; c++) {
      int d = *c - '0';
      if (d == 0) calc({BTN_L});
      else if (digitstick[d] >= 0) calc({digitstick[d], BTN_B});
      else calc({BTN_B});
    }
    // Leaves number entry again, otherwise the next press() would type a digit instead of using
    // the keypad.
    calc({BTN_SELECT});
  }
  void press(int column, int row) {
    const int stick[3][3] = {{BTN_UPLEFT, BTN_UP, BTN_UPRIGHT},
                             {BTN_LEFT, -1, BTN_RIGHT},
                             {BTN_DOWNLEFT, BTN_DOWN, BTN_DOWNRIGHT}};
    int dir = stick[row][column];
    if (dir >= 0) calc({dir, BTN_B});
    else calc({BTN_B});
  }
};

// 2 + 3 gives 5, which goes to the memory; memory * 2 gives 10; Ans + 1 gives 11. X empties the
// formula between the calculations but must leave the memory and the last result alone, as the
// following ones build on them.
TEST_F(Calculator, ChainOfCalculations) {
  number(2);
  press(1, 0);  // "+"
  number(3);
  calc({BTN_START});
  EXPECT_EQ(ergebnis, 5.0);
  EXPECT_EQ(fehler, 0);

  // One L from page 0 wraps round to the navigator on page 3, and a later R returns to the
  // operators.
  calc({BTN_L});  // to the navigator
  ASSERT_EQ(tab, 3);
  press(0, 0);  // M+
  EXPECT_EQ(M, 5.0f);
  calc({BTN_X});
  EXPECT_EQ(fanzahl, 0);
  press(0, 2);  // RM
  calc({BTN_R});
  press(0, 1);  // "*"
  number(2);
  calc({BTN_START});
  EXPECT_EQ(ergebnis, 10.0);

  calc({BTN_X});
  calc({BTN_L});
  press(2, 2);  // Ans
  calc({BTN_R});
  press(1, 0);
  number(1);
  calc({BTN_START});
  EXPECT_EQ(ergebnis, 11.0);
  EXPECT_EQ(done, 0);
}

// Start calculates at once here, with no menu to answer: 2 * 2 = 4. The unclosed parenthesis then
// fails the check with code 1, and the old result stays available.
TEST_F(Calculator, XStandsForTheMemoryAndAFailedCheckKeepsTheResult) {
  setformula({{T_X}, {T_MAL}, {T_X}});
  M = 2;
  calc({BTN_START});
  EXPECT_EQ(ergebnis, 4.0);

  setformula({{T_AUF}, {T_ZAHL, 2}});
  calc({BTN_START});
  EXPECT_EQ(fehler, 1);
  EXPECT_EQ(ergebnis, 4.0);
  calc({BTN_L, BTN_R});
  EXPECT_EQ(done, 1);
}

TEST(Statusline, LongResultsSwitchToSignificantDigits) {
  struct Case {
    const char* prefix;
    double v;
    const char* text;
  };
  // Ten decimals are used while the line fits, ten significant digits otherwise. Seventeen or
  // eighteen integer digits still pass: "Solution: " with 123456789012345680 takes 10 + 18 + 11 =
  // 39 characters. With twenty digits it would take 41, so the exponent form is used. The 680 at
  // the end is the double nearest to 678.
  const Case cases[] = {
      {"Solution: ", 9, "Solution: 9.0000000000"},
      {"Solution: ", -0.5, "Solution: -0.5000000000"},
      {"Solution: ", 1e300, "Solution: 1e+300"},
      {"Solution: ", -1.2345678912345e250, "Solution: -1.234567891e+250"},
      {"Solution: ", 1e20, "Solution: 1e+20"},
      {"Solution: ", 12345678901234567890.0, "Solution: 1.23456789e+19"},
      {"Solution: ", 123456789012345678.0, "Solution: 123456789012345680.0000000000"},
      {"Solution: ", 1234567890123456.0, "Solution: 1234567890123456.0000000000"},
      {"M=", 3.4028234663852886e38, "M=3.402823466e+38"},
      {"Solution: ", INFINITY, "Solution: inf"},
      {"Solution: ", -NAN, "Solution: -nan"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    char line[256];
    statusline(line, sizeof line, c.prefix, c.v);
    EXPECT_STREQ(line, c.text);
    EXPECT_LE(std::strlen(line), 40u);
  }
}

// Drawing: the parts of the screen that tell the user where things are.
class EditorScreen : public Editor {
 protected:
  // Here the fonts are required, since the tests compare drawn text. A fatal failure in SetUp
  // keeps the test body from running.
  void SetUp() override {
    ASSERT_TRUE(openscreen()) << "fonts not loaded from $ZUVIK_SOURCE_DIR/data";
    freshstate();
  }
};

TEST_F(EditorScreen, SelectedKeyAndLabelsOfThePage) {
  ASSERT_TRUE(voll && leer);
  tab = 0;
  keys[BTN_DOWNRIGHT] = 1;
  // The selection is drawn from stickx and sticky, which moveedit() sets; the stick entry alone
  // would not mark a key.
  moveedit();
  drawedit();
  for (int r = 0; r < 3; r++) {
    for (int c = 0; c < 3; c++) {
      SCOPED_TRACE(::testing::Message() << c << "," << r);
      bool chosen = c == 2 && r == 2;
      // The key images, compared where no label covers them.
      EXPECT_TRUE(imageshown(chosen ? leer : voll, 32 * c, 144 + 32 * r, 32, 8));
      const char* label = keypad[0][3 * r + c].label;
      // Centres the label on its key: the middle is at 32 * c + 16, and each character of 8 pixels
      // moves the start 4 to the left. Three characters in column 0 start at 16 - 12 = 4.
      int lx = 32 * c + 16 - 4 * static_cast<int>(std::strlen(label));
      EXPECT_TRUE(textshown(chosen ? 4 : 3, lx, 154 + 32 * r, label));
    }
  }
  EXPECT_TRUE(textshown(3, 232, 147, "<Standard>"));
  EXPECT_TRUE(textshown(3, 260, 169, "L-R"));
  EXPECT_TRUE(textshown(3, 230, 194, "<--"));
  EXPECT_TRUE(textshown(3, 293, 194, "ok"));
  EXPECT_TRUE(textshown(3, 260, 215, "XXX"));
}

TEST_F(EditorScreen, DigitPadAndItsCaptionsInNumberEntry) {
  sprache = 1;
  inzahl = 1;
  drawedit();
  for (int d = 1; d <= 9; d++) {
    SCOPED_TRACE(d);
    // Digits run row by row from the top left: 6 is in column 2, row 1, so its text starts at x =
    // 74. Digit 5 has a different font because the resting stick selects it.
    int c = (d - 1) % 3, r = (d - 1) / 3;
    char text[2] = {static_cast<char>('0' + d), 0};
    EXPECT_TRUE(textshown(d == 5 ? 2 : 1, 32 * c + 10, 154 + 32 * r, text));
  }
  EXPECT_TRUE(textshown(3, 256, 147, "Edit"));
  EXPECT_TRUE(textshown(3, 268, 169, "-"));
  EXPECT_TRUE(textshown(3, 238, 194, ","));
}

TEST_F(EditorScreen, TitlesInBothLanguages) {
  struct Case {
    int page, language;
    const char* text;
    int x;
  };
  // Titles are centred near x = 272: "<Winkels>" has nine characters, 72 pixels, and starts at 272
  // - 36 = 236. The eleven characters of "<Navigator>" start at 229, one pixel right of that rule.
  const Case cases[] = {{1, 0, "<Winkels>", 236},
                        {1, 1, "<Angles>", 240},
                        {2, 0, "<Extended>", 232},
                        {3, 1, "<Navigator>", 229}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    tab = c.page;
    sprache = c.language;
    drawedit();
    EXPECT_TRUE(textshown(3, c.x, 147, c.text));
  }
}

TEST_F(EditorScreen, CursorAtTheEndAndStatusLines) {
  setformula({});
  drawedit();
  EXPECT_TRUE(textshown(1, 40, 0, "_"));
  EXPECT_TRUE(textshown(3, 0, 100, "M=0.0000000000"));
  EXPECT_TRUE(textshown(3, 0, 115, "L\xF6sung: 0.0000000000"));
  // The literal is split because a hex escape takes in every hex digit that follows it; joined,
  // the "e" of "erhalb" would become part of the escape.
  EXPECT_TRUE(textshown(3, 0, 130,
                        "Achtung, x=M au\xDF"
                        "erhalb des Plotters!"));
  // With no error code the message line at y = 85 has to stay blank.
  EXPECT_FALSE(inked(0, 85, 200, 13));

  setformula({{T_SIN}, {T_AUF}, {T_X}});
  // With the cursor at 0 its mark belongs under "sin" at column 5, x = 40. The end of the formula
  // is column 5 + 3 + 1 + 1 = 10, x = 80, and must have none.
  sel = 0;
  fehler = -2;
  sprache = 1;
  ergebnis = 9;
  drawedit();
  EXPECT_TRUE(textshown(1, 40, 0, "_"));
  EXPECT_FALSE(textshown(1, 80, 0, "_"));  // none at the end
  EXPECT_TRUE(textshown(3, 0, 85, "Error at this point!"));
  EXPECT_TRUE(textshown(3, 0, 115, "Solution: 9.0000000000"));
  EXPECT_TRUE(textshown(3, 0, 130, "Attention, x=M out of drawing!"));
}

TEST_F(EditorScreen, MessagesForEachCode) {
  const struct {
    int code, language;
    const char* text;
  } cases[] = {{1, 0, ") erwartet!"},
               {1, 1, ") expected!"},
               {-1, 0, "zu viele )!"},
               {-1, 1, "too much )!"},
               {-2, 0, "Fehler an dieser Stelle!"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    fehler = c.code;
    sprache = c.language;
    // drawcalc() is used here, so the calculator is shown to place the same messages on the same
    // line as the editor.
    drawcalc();
    EXPECT_TRUE(textshown(3, 0, 85, c.text));
  }
}

TEST_F(EditorScreen, MenuDrawsOverTheEditor) {
  ASSERT_TRUE(window);
  setformula({{T_X}});
  sprache = 1;
  drawedit();
  // The queued Y lets the menu's loop end; what it drew stays on the screen to be compared.
  pushbutton(BTN_Y);
  step({BTN_START});
  EXPECT_TRUE(textshown(1, 140, 60, "Menu"));
  EXPECT_TRUE(textshown(1, 65, 105, "(B) Solve f(x)"));
  EXPECT_TRUE(textshown(3, 65, 165, "     Exit editing"));
  EXPECT_TRUE(textshown(1, 65, 165, "(X) "));
}

// Any button sequence keeps the working formula and the editor's state in their ranges.
TEST_F(Editor, RandomButtonsKeepEverythingInRange) {
  for (int screenkind = 0; screenkind < 2; screenkind++) {
    // A fixed seed per screen repeats the same presses on each run, so a failure can be
    // reproduced.
    std::mt19937 rng(1234 + screenkind);
    freshstate();
    for (int stepno = 0; stepno < 20000; stepno++) {
      if (stepno % 5000 == 0) {
        // Near the capacity, to reach the full formula often.
        setformula({});
        // Written directly to leave just three free places, which random presses soon fill; the
        // limits at a full formula are thus met in both the editor and the calculator.
        for (int i = 0; i < FORMEL_MAX - 3; i++) formel[i] = (i % 2) ? T_PLUS : T_ZAHL;
        fanzahl = FORMEL_MAX - 3;
        sel = static_cast<int>(rng() % (fanzahl + 1));
      }
      // Every entry is set afresh, each down in about one step of four, so unusual combinations
      // occur and nothing carries over from the step before.
      for (int b = 0; b < BUTTON_COUNT; b++) keys[b] = (rng() % 4 == 0) ? 1 : 0;
      // Start in the editor opens the menu, which waits for a choice: queue one.
      if (keys[BTN_START]) pushbutton(BTN_Y);
      if (screenkind == 0) moveedit();
      else movecalc();
      // The queued Y is not always read, as a formula that fails the check opens no menu. Without
      // this, unread events would pile up for later steps.
      flushevents();
      done = 0;
      ASSERT_LE(fanzahl, FORMEL_MAX);
      ASSERT_GE(sel, 0);
      ASSERT_LE(sel, fanzahl);
      ASSERT_GE(tab, 0);
      ASSERT_LE(tab, 3);
      ASSERT_LE(inzahl, 1);
      ASSERT_GE(stickx, 0);
      ASSERT_LE(stickx, 2);
      ASSERT_GE(sticky, 0);
      ASSERT_LE(sticky, 2);
      // Drawing now and then runs the display code on these unusual states too; the picture itself
      // is not compared.
      if (stepno % 97 == 0) drawedit();
    }
  }
}

}  // namespace

namespace {

// The whole editor in a typical state, against a checked-in screenshot (see
// tests/support/screen.h for the update command).
TEST_F(EditorScreen, ReferenceScreenshot) {
  // The cursor stands at 4, under the "+". The error code is set by hand although the parentheses
  // match, so that the picture includes the message line.
  setformula({{T_SIN}, {T_AUF}, {T_X}, {T_ZU}, {T_PLUS}, {T_ZAHL, 2.5, 1}});
  sel = 4;
  tab = 1;
  M = 3;
  ergebnis = 9;
  fehler = 1;
  keys[BTN_UPRIGHT] = 1;
  // Takes over the up-right position as the selected key before drawing. No button is down, so the
  // state set above remains as it is.
  moveedit();
  drawedit();
  EXPECT_TRUE(matchesreference("tests/edit/reference/editor.bmp"));
}

}  // namespace
