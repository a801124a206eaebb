// The options screen: rows, the move percent and its bounds, the language, and the save
// file written on every exit. Runs in a fresh temporary working directory.
#include "options/options.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "formula/bank.h"
#include "shell/images.h"
#include "shell/loop.h"
#include "support/fresh.h"

namespace {

class Options : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    screen = SDL_SetVideoMode(320, 240, 16, 0);
    ASSERT_NE(screen, nullptr) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_Quit(); }

  void SetUp() override {
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_NE(mkdtemp(dir), nullptr);
    ASSERT_EQ(chdir(dir), 0);
    freshstate();
    thetime = 1;
  }
  void TearDown() override {
    unlink("zuvik.dat");
    ASSERT_EQ(chdir(old), 0);
    rmdir(dir);
  }

  // Runs the input step once with `button` held for `ticks` ticks.
  static void hold(int button, int ticks) {
    keys[button] = 1;
    thetime = ticks;
    moveoptions();
  }

  // The settings as a fresh start would read them from the save file.
  static void reload() {
    bankreset();
    openformel();
  }

  char old[4096];
  char dir[32] = "/tmp/zuvik-options-XXXXXX";
};

TEST_F(Options, DownAndUpWalkTheRowsAndWrapAround) {
  struct Case {
    int from, button, to;
  } cases[] = {{0, BTN_DOWN, 1},      {1, BTN_DOWN, 2},   {2, BTN_DOWN, 0},
               {2, BTN_UP, 1},        {0, BTN_UP, 2},     {1, BTN_DOWNLEFT, 1},
               {1, BTN_DOWNRIGHT, 1}, {1, BTN_UPLEFT, 1}, {1, BTN_UPRIGHT, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " button " << c.button);
    optpos = c.from;
    for (auto& k : keys) k = 0;
    hold(c.button, 1);
    EXPECT_EQ(optpos, c.to);
    EXPECT_EQ(keys[c.button], c.button == BTN_DOWN || c.button == BTN_UP ? 0 : 1);
  }
}

TEST_F(Options, MovePercentChangesOncePerTickWithinItsBounds) {
  struct Case {
    double from;
    int button, ticks;
    double to;
  } cases[] = {
      {0.25, BTN_RIGHT, 1, 0.2525}, {0.25, BTN_RIGHT, 4, 0.26},    {0.25, BTN_LEFT, 2, 0.245},
      {0.25, BTN_LEFT, 101, 0},  // a second of holding reaches 0 and stays there
      {0.001, BTN_LEFT, 1, 0},      {99.999, BTN_RIGHT, 3, 100.0}, {100.0, BTN_RIGHT, 1, 100.0},
      {0.25, BTN_RIGHT, 0, 0.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " button " << c.button << " ticks " << c.ticks);
    for (auto& k : keys) k = 0;
    prozent = c.from;
    hold(c.button, c.ticks);
    EXPECT_NEAR(prozent, c.to, 1e-12);
    EXPECT_GE(prozent, 0.0);
    EXPECT_LE(prozent, 100.0);
    EXPECT_EQ(keys[c.button], 1);  // held: it keeps acting
  }
}

TEST_F(Options, LanguageTogglesOncePerPress) {
  optpos = 1;
  hold(BTN_LEFT, 5);
  EXPECT_EQ(sprache, 1);
  EXPECT_EQ(keys[BTN_LEFT], 0);
  hold(BTN_RIGHT, 3);
  EXPECT_EQ(sprache, 0);
  // A stray stored value reads as English and toggles to German.
  sprache = 7;
  hold(BTN_RIGHT, 1);
  EXPECT_EQ(sprache, 0);
  EXPECT_EQ(done, 0);
}

TEST_F(Options, BackRowAndXAndStartLeave) {
  for (int button : {BTN_LEFT, BTN_RIGHT}) {
    done = 0;
    optpos = 2;
    hold(button, 1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(keys[button], 1);  // still held for the screen below
  }
  for (int button : {BTN_X, BTN_START}) {
    done = 0;
    optpos = 0;
    hold(button, 1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(keys[BTN_X], 0);
    EXPECT_EQ(keys[BTN_START], 0);
  }
}

TEST_F(Options, EveryExitWritesTheSaveFileAndClearsDone) {
  struct Case {
    int button, row;
  } cases[] = {{BTN_X, 0}, {BTN_START, 1}, {BTN_LEFT, 2}, {BTN_RIGHT, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    unlink("zuvik.dat");
    for (auto& k : keys) k = 0;
    prozent = 0.5;
    sprache = 1;
    optpos = c.row;
    keys[c.button] = 1;
    EXPECT_EQ(mainoptions(), 0);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(optpos, c.row);  // remembered for the next visit
    reload();
    EXPECT_EQ(prozent, 0.5);
    EXPECT_EQ(sprache, 1);
  }
}

TEST_F(Options, OpeningWithDoneSetOnlyClearsItAndSaves) {
  done = 1;
  prozent = 3.0;
  keys[BTN_DOWN] = 1;
  EXPECT_EQ(mainoptions(), 0);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(optpos, 0);  // no frame ran
  reload();
  EXPECT_EQ(prozent, 3.0);
}

TEST_F(Options, DrawingClearsTheScreen) {
  SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 255, 255, 255));
  drawoptions();
  const Uint16* p = static_cast<const Uint16*>(screen->pixels);
  EXPECT_EQ(p[300], 0);
  EXPECT_EQ(p[239 * screen->pitch / 2 + 319], 0);
}

}  // namespace
