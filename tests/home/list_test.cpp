// The formula list: its input handlers driven through `keys`, its invariants under any
// buttons and any save file, and the characteristic places of its drawing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "edit/editor.h"
#include "formula/bank.h"
#include "formula/syntax.h"
#include "formula/token.h"
#include "gfx/surface.h"
#include "home/list.h"
#include "shell/images.h"
#include "shell/loop.h"
#include "shell/notice.h"
#include "support/screen.h"

namespace {

class List : public ::testing::Test {
 protected:
  void SetUp() override {
    openscreen();
    freshstate();
    std::remove("zuvik.dat");
  }
  void TearDown() override {
    flushevents();
    std::remove("zuvik.dat");
  }
  // Appends a formula to the bank as the editor would leave it.
  void add(std::initializer_list<Tok> tokens) {
    setformula(tokens);
    neuformel();
  }
  void fill(int count) {
    for (int i = 0; i < count; i++) add({{T_ZAHL, static_cast<double>(i)}});
    selformel = 0;
  }
  // One input step with these buttons pressed. Sub-screens opened by it find a quit event
  // and end at once; no frame of theirs runs.
  void step(std::initializer_list<int> buttons, bool opens = false) {
    for (int b : buttons) keys[b] = 1;
    if (opens) pushquit();
    thetime = 0;
    move();
    flushevents();
  }
  void expectinvariants() {
    if (megaanzahl == 0) {
      EXPECT_EQ(selformel, 0);
      EXPECT_EQ(dazu, 0);
      return;
    }
    EXPECT_LT(selformel, megaanzahl);
    EXPECT_GE(dazu, 0);
    EXPECT_LE(dazu, megaanzahl > 12 ? megaanzahl - 12 : 0);
    EXPECT_LE(dazu, selformel);
    EXPECT_LE(selformel, dazu + 11);
  }
};

TEST_F(List, ScrollingDownAndUpWithTwentyFormulas) {
  fill(20);
  for (int i = 0; i < 14; i++) step({BTN_DOWN});
  EXPECT_EQ(selformel, 14);
  EXPECT_EQ(dazu, 3);
  for (int i = 0; i < 6; i++) step({i % 3 == 0 ? BTN_UP : i % 3 == 1 ? BTN_UPLEFT : BTN_UPRIGHT});
  EXPECT_EQ(selformel, 8);
  EXPECT_EQ(dazu, 3);
  step({BTN_UP});
  EXPECT_EQ(selformel, 7);
  EXPECT_EQ(dazu, 7);
  for (int b : {BTN_UP, BTN_UPLEFT, BTN_UPRIGHT, BTN_DOWN, BTN_DOWNLEFT, BTN_DOWNRIGHT})
    EXPECT_EQ(keys[b], 0);
}

TEST_F(List, TheHighlightStopsAtBothEnds) {
  fill(20);
  step({BTN_UP});
  EXPECT_EQ(selformel, 0);
  EXPECT_EQ(dazu, 0);
  for (int i = 0; i < 25; i++) step({i % 2 ? BTN_DOWNLEFT : BTN_DOWNRIGHT});
  EXPECT_EQ(selformel, 19);
  EXPECT_EQ(dazu, 8);
}

TEST_F(List, TwelveFormulasNeverScroll) {
  fill(12);
  for (int i = 0; i < 15; i++) {
    step({BTN_DOWN});
    EXPECT_EQ(dazu, 0);
  }
  EXPECT_EQ(selformel, 11);
  for (int i = 0; i < 15; i++) step({BTN_UP});
  EXPECT_EQ(dazu, 0);
}

TEST_F(List, DeletingMovesTheHighlightToTheFormulaBefore) {
  fill(10);
  selformel = 5;
  step({BTN_X});
  EXPECT_EQ(megaanzahl, 9);
  EXPECT_EQ(selformel, 4);
  EXPECT_EQ(allzahlen[5 * FORMEL_MAX], 6.0);

  selformel = 8;  // the last one
  step({BTN_X});
  EXPECT_EQ(selformel, 7);
  EXPECT_EQ(megaanzahl, 8);

  selformel = 0;
  step({BTN_X});
  EXPECT_EQ(selformel, 0);
  EXPECT_EQ(allzahlen[0], 1.0);  // the one that followed

  while (megaanzahl > 0) step({BTN_X});
  EXPECT_EQ(selformel, 0);
  EXPECT_EQ(dazu, 0);
  step({BTN_X});
  EXPECT_EQ(keys[BTN_X], 0);
  EXPECT_EQ(megaanzahl, 0);
  // Deleting does not write the save file.
  EXPECT_EQ(std::fopen("zuvik.dat", "rb"), nullptr);
}

TEST_F(List, DeletingWhileScrolledKeepsTheHighlightInItsRow) {
  fill(20);
  for (int i = 0; i < 14; i++) step({BTN_DOWN});
  step({BTN_X});
  EXPECT_EQ(selformel, 13);
  EXPECT_EQ(dazu, 2);
  expectinvariants();
}

TEST_F(List, ColoursCycleThroughFifteen) {
  fill(2);
  struct Case {
    int from, button, to;
  };
  // 200 stands for a colour from a damaged save file: it steps back into the cycle.
  const Case cases[] = {{14, BTN_VOLUP, 0},  {0, BTN_VOLDOWN, 14}, {3, BTN_VOLUP, 4},
                        {3, BTN_VOLDOWN, 2}, {200, BTN_VOLUP, 0},  {200, BTN_VOLDOWN, 14}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    farben[0] = static_cast<unsigned char>(c.from);
    step({c.button});
    EXPECT_EQ(farben[0], c.to);
    EXPECT_EQ(keys[c.button], 0);
  }
  EXPECT_EQ(farben[1], 10);
}

TEST_F(List, SelectFlipsThePlotFlag) {
  fill(1);
  step({BTN_SELECT});
  EXPECT_EQ(selected[0], 0);
  step({BTN_SELECT});
  EXPECT_EQ(selected[0], 1);
}

TEST_F(List, EmptyBankLeavesSomeButtonsSetAndClearsOthers) {
  step({BTN_SELECT, BTN_VOLUP, BTN_VOLDOWN, BTN_B, BTN_X, BTN_DOWN, BTN_UP});
  for (int b : {BTN_SELECT, BTN_VOLUP, BTN_VOLDOWN, BTN_B}) EXPECT_EQ(keys[b], 1);
  for (int b : {BTN_X, BTN_DOWN, BTN_UP}) EXPECT_EQ(keys[b], 0);
  EXPECT_EQ(megaanzahl, 0);
  expectinvariants();
}

TEST_F(List, StartDeselectsWhatFailsTheCheck) {
  add({{T_ZAHL, 2}, {T_PLUS}, {T_ZAHL, 3}});
  add({{T_MAL}, {T_ZAHL, 3}});
  add({{T_ZAHL, 4}});
  selected[2] = 0;
  add({{T_AUF}, {T_ZAHL, 2}});  // a parenthesis error alone
  step({BTN_START}, true);
  EXPECT_EQ(keys[BTN_START], 0);
  EXPECT_EQ(selected[0], 1);
  EXPECT_EQ(selected[1], 0);
  EXPECT_EQ(selected[2], 0);
  EXPECT_EQ(selected[3], 0);
  // The last formula checked failed on its parentheses only.
  EXPECT_EQ(fehler, 0);
}

TEST_F(List, StartKeepsTheRefusedTokenCodeBehindAParenthesisError) {
  add({{T_AUF}, {T_AUF}, {T_MAL}, {T_ZAHL, 2}, {T_ZU}});
  step({BTN_START}, true);
  EXPECT_EQ(selected[0], 0);
  EXPECT_EQ(fehler, -2);
  add({{T_X}});
  step({BTN_START}, true);
  EXPECT_EQ(fehler, 0);
  EXPECT_EQ(selected[1], 1);
}

TEST_F(List, ANewFormulaIsAppendedHighlightedAndSaved) {
  fill(12);
  step({BTN_A}, true);
  EXPECT_EQ(megaanzahl, 13);
  EXPECT_EQ(allfanzahl[12], 0);
  EXPECT_EQ(selformel, 12);
  EXPECT_EQ(dazu, 1);
  EXPECT_EQ(selected[12], 1);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(keys[BTN_A], 0);
  std::FILE* f = std::fopen("zuvik.dat", "rb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(std::fgetc(f), 13);
  std::fclose(f);
  expectinvariants();
}

TEST_F(List, AOnAFullBankSaysSoAndOpensNoEditor) {
  fill(BANK_MAX);
  selformel = 100;
  dazu = 95;
  // The working formula as the editor never leaves it: A would empty it before the editor.
  setformula({{T_X}, {T_PLUS}, {T_X}});
  step({BTN_A}, true);
  EXPECT_EQ(fanzahl, 3) << "the editor was opened";
  EXPECT_EQ(megaanzahl, BANK_MAX);
  EXPECT_EQ(selformel, 100);
  EXPECT_EQ(dazu, 95);
  EXPECT_EQ(keys[BTN_A], 0);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(noticedone, 0) << "the notice's flag is left set";
  EXPECT_EQ(std::fopen("zuvik.dat", "rb"), nullptr) << "nothing to save, and nothing saved";
  expectinvariants();
}

TEST_F(List, BEditsTheHighlightedFormulaInPlace) {
  fill(3);
  selformel = 1;
  // One frame of the editor runs: X clears the formula, the quit ends the editor.
  pushbutton(BTN_X);
  pushquit();
  keys[BTN_B] = 1;
  thetime = 1;
  move();
  EXPECT_EQ(megaanzahl, 3);
  EXPECT_EQ(allfanzahl[1], 0);
  EXPECT_EQ(allfanzahl[0], 1);
  EXPECT_EQ(allfanzahl[2], 1);
  EXPECT_EQ(done, 0);
  std::FILE* f = std::fopen("zuvik.dat", "rb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
}

TEST_F(List, YOpensTheCalculatorOnAnEmptyFormulaAndStoresNothing) {
  fill(2);
  setformula({{T_X}});
  step({BTN_Y}, true);
  EXPECT_EQ(fanzahl, 0);
  EXPECT_EQ(megaanzahl, 2);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(keys[BTN_Y], 0);
}

TEST_F(List, LAndRQuitInsteadOfOpeningTheOptions) {
  fill(1);
  step({BTN_L, BTN_R});
  EXPECT_EQ(done, 1);
  EXPECT_EQ(keys[BTN_L], 1);
  EXPECT_EQ(keys[BTN_R], 1);

  freshstate();
  step({BTN_R}, true);
  EXPECT_EQ(keys[BTN_R], 0);
  EXPECT_EQ(done, 0);
}

// Any buttons, with sub-screens that end at once, keep the bank and the list consistent.
TEST_F(List, RandomButtonsKeepTheInvariants) {
  std::mt19937 rng(99);
  const int opening[] = {BTN_A, BTN_B, BTN_Y, BTN_R, BTN_START, BTN_RIGHT, BTN_LEFT};
  fill(5);
  int scrolled = 0;  // steps with more formulas than rows
  for (int stepno = 0; stepno < 4000; stepno++) {
    for (int b = 0; b < BUTTON_COUNT; b++) keys[b] = rng() % 3 == 0;
    // At most one sub-screen per step, so one quit event ends it.
    for (int b : opening) keys[b] = 0;
    bool opens = rng() % 4 == 0;
    if (opens) keys[opening[rng() % 7]] = 1;
    keys[BTN_X] = rng() % 40 == 0;  // rarer than new formulas, so the bank is seldom empty
    if (megaanzahl > 200) keys[BTN_A] = 0;
    step({}, opens);
    if (megaanzahl > 12) scrolled++;
    done = 0;
    ASSERT_NO_FATAL_FAILURE(expectinvariants());
    for (int i = 0; i < megaanzahl; i++) ASSERT_LE(farben[i], 14);
    if (stepno % 50 == 0) draw();
  }
  EXPECT_GT(scrolled, 1000);
}

TEST_F(List, ADamagedSaveFileGivesAUsableList) {
  std::mt19937 rng(7);
  for (int round = 0; round < 25; round++) {
    SCOPED_TRACE(round);
    freshstate();
    std::vector<unsigned char> bytes(rng() % 3000);
    for (auto& b : bytes) b = static_cast<unsigned char>(rng());
    if (!bytes.empty() && round % 2) bytes[0] = 255;
    std::FILE* f = std::fopen("zuvik.dat", "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    openformel();
    // The first save keeps the damaged file as a copy and says so on a notice of its own;
    // later saves of the bank as the list left it have nothing to tell.
    saveformel();
    EXPECT_EQ(takesavenotes(), bytes.empty() ? 0 : static_cast<int>(SAVE_KEPT_DAMAGED));
    std::remove("zuvik.dat.damaged");
    draw();
    for (int stepno = 0; stepno < 40; stepno++) {
      int b = static_cast<int>(rng() % BUTTON_COUNT);
      if (b == BTN_A || b == BTN_B || b == BTN_Y || b == BTN_R || b == BTN_START ||
          b == BTN_RIGHT || b == BTN_LEFT)
        step({b}, true);
      else step({b});
      // Right stays held on an empty bank, left and right while L and R end the list; let
      // go, so that they open no screen on a later step that queued no quit for it.
      keys[BTN_RIGHT] = 0;
      keys[BTN_LEFT] = 0;
      done = 0;
      ASSERT_NO_FATAL_FAILURE(expectinvariants());
      if (stepno % 4 == 0) draw();
    }
  }
}

class ListScreen : public List {
 protected:
  void SetUp() override {
    List::SetUp();
    ASSERT_TRUE(openscreen()) << "fonts not loaded from $ZUVIK_SOURCE_DIR/data";
  }
};

TEST_F(ListScreen, RowsShowMarkNumberPreviewSwatchAndHighlight) {
  add({{T_X}, {T_PLUS}, {T_X}, {T_PLUS}, {T_X}, {T_PLUS}});  // six tokens, colour 9
  add({{T_X}, {T_PLUS}, {T_X}, {T_PLUS}, {T_X}});            // five tokens, colour 10
  selected[1] = 0;
  selformel = 0;
  draw();
  EXPECT_TRUE(textshown(3, 0, 60,
                        "\xE0"
                        "001:"));
  EXPECT_TRUE(textshown(3, 48, 60, "f(x)="));
  EXPECT_TRUE(textshown(3, 88, 60, "x"));
  EXPECT_TRUE(textshown(1, 96, 60, "+"));
  // Five preview tokens take columns 5..9 from x = 48; the mark, the swatch, the marker follow.
  EXPECT_TRUE(smallcellshown(18, 4, 128, 60));
  EXPECT_TRUE(smallcellshown(3 + 9, 4, 144, 60));
  EXPECT_TRUE(textshown(3, 152, 60, "\xE9"));

  EXPECT_TRUE(textshown(3, 0, 75,
                        "\xE1"
                        "002:"));
  EXPECT_FALSE(smallcellshown(18, 4, 128, 75));
  EXPECT_TRUE(smallcellshown(3 + 10, 4, 136, 75));
  EXPECT_FALSE(textshown(3, 144, 75, "\xE9"));
}

TEST_F(ListScreen, AnEmptyFormulaShowsThePrefixAlone) {
  add({});
  draw();
  EXPECT_TRUE(textshown(3, 48, 60, "f(x)="));
  EXPECT_TRUE(smallcellshown(3 + 9, 4, 96, 60));
  EXPECT_FALSE(inked(88, 60, 8, 13));
}

TEST_F(ListScreen, ArrowsShowWhatLiesBeyondTheRows) {
  struct Case {
    int count, scroll;
    bool up, down;
  };
  const Case cases[] = {
      {12, 0, false, false}, {20, 0, false, true}, {20, 3, true, true}, {20, 8, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.count << " formulas from " << c.scroll);
    freshstate();
    fill(c.count);
    dazu = c.scroll;
    selformel = static_cast<unsigned char>(c.scroll);
    draw();
    EXPECT_EQ(smallcellshown(20, 4, 225, 5), c.up);
    EXPECT_EQ(smallcellshown(19, 4, 225, 25), c.down);
    char label[32];
    std::snprintf(label, sizeof label, "\xE0%.3i:", c.scroll + 1);
    EXPECT_TRUE(textshown(3, 0, 60, label));
  }
}

TEST_F(ListScreen, HelpPanelInBothLanguages) {
  draw();
  EXPECT_TRUE(textshown(3, 248, 3, "(L)+(R):"));
  EXPECT_TRUE(textshown(3, 252, 16, "beenden"));
  EXPECT_TRUE(textshown(3, 244, 45, "ausw\xE4hlen"));
  EXPECT_TRUE(textshown(3, 244, 181, "Zeichnen"));
  EXPECT_TRUE(textshown(5, 254, 232, "Version 1.21"));
  if (badge) {
    EXPECT_TRUE(imageshown(badge, 264, 200, badge->w < 56 ? badge->w : 56, 20));
  }
  sprache = 1;
  draw();
  EXPECT_FALSE(inked(248, 16, 72, 13));
  EXPECT_TRUE(textshown(3, 256, 45, "select"));
  EXPECT_TRUE(textshown(3, 256, 74, "colors"));
  EXPECT_TRUE(textshown(3, 244, 89, "(A): New"));
  EXPECT_TRUE(textshown(3, 256, 181, "Draw"));
}

}  // namespace

namespace {

// The home screen with a scrolled list, against a checked-in screenshot (see
// tests/support/screen.h for the update command).
TEST_F(ListScreen, ReferenceScreenshot) {
  add({{T_SIN}, {T_AUF}, {T_X}, {T_ZU}, {T_PLUS}, {T_ZAHL, 2.5, 1}});
  add({{T_X}, {T_HOCH}, {T_ZAHL, 2}});
  for (int i = 0; i < 14; i++) add({{T_ZAHL, static_cast<double>(i)}, {T_MAL}, {T_X}});
  selected[1] = 0;
  selformel = 13;
  dazu = 2;
  draw();
  EXPECT_TRUE(matchesreference("tests/home/reference/list.bmp"));
}

}  // namespace
