// The screen loop's tick arithmetic, the button array and the event drain.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "formula/bank.h"
#include "shell/ending.h"
#include "shell/images.h"
#include "shell/loop.h"
#include "shell/platform.h"

namespace {

TEST(Ticks, WholeTicksAreCountedInUnsigned32BitAcrossAWrapOfTheCounter) {
  struct Case {
    Uint32 newer, older, ticks;
  } cases[] = {
      {0, 0, 0},
      {9, 0, 0},
      {10, 0, 1},
      {39, 10, 2},
      {25, 0xFFFFFFF0u, 4},  // 16 ms before the wrap and 25 after: 41 ms
      {5, 0xFFFFFFFBu, 1},
      {0xFFFFFFFFu, 0, 429496729},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.newer) + " - " + std::to_string(c.older));
    EXPECT_EQ(wholeticks(c.newer, c.older), c.ticks);
  }
}

class Events : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_NE(SDL_SetVideoMode(320, 240, 16, 0), nullptr);
    for (auto& k : keys) k = 0;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
  }
  void TearDown() override {
    for (auto& k : keys) k = 0;
    SDL_Quit();
  }
  static void joy(int button, bool down) {
    SDL_Event e = {};
    e.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    e.jbutton.type = e.type;
    e.jbutton.which = 0;
    e.jbutton.button = static_cast<Uint8>(button);
    e.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    ASSERT_EQ(SDL_PushEvent(&e), 0);
  }
  static void key(SDLKey sym, bool down) {
    SDL_Event e = {};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.type = e.type;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    ASSERT_EQ(SDL_PushEvent(&e), 0);
  }
};

TEST_F(Events, JoystickButtonsSetAndClearTheirEntriesAndUnknownOnesAreIgnored) {
  unsigned char before[19];
  joy(3, true);
  joy(18, true);
  joy(19, true);
  joy(255, true);
  int flag = 0;
  drainevents(&flag);
  EXPECT_EQ(keys[3], 1);
  EXPECT_EQ(keys[18], 1);
  EXPECT_EQ(flag, 0);
  for (int i = 0; i < 19; i++) before[i] = keys[i];
  joy(3, false);
  drainevents(&flag);
  EXPECT_EQ(keys[3], 0);
  EXPECT_EQ(keys[18], 1) << "a held button stays held";
  for (int i = 0; i < 19; i++)
    if (i != 3) {
      EXPECT_EQ(keys[i], before[i]);
    }
}

// Quick taps: the levels each of three input steps sees (after a drain of the events before
// it), with taps kept and without. Each step is followed by inputseen, as in screenloop.
TEST_F(Events, AQuickTapIsSeenByExactlyOneInputStepWhenTapsAreKept) {
  struct Event {
    int button;
    bool down;
  };
  struct Case {
    const char* what;
    std::vector<std::vector<Event>> passes;  // the events before each input step
    bool clear;                              // the input step acts once and clears the entry
    const char* plain;                       // what the steps see of button 12, taps not kept
    const char* kept;                        // and kept
  } cases[] = {
      {"press and release in one pass", {{{12, true}, {12, false}}, {}, {}}, false, "000", "100"},
      {"press, release, press: held",
       {{{12, true}, {12, false}, {12, true}}, {}, {{12, false}}},
       false,
       "110",
       "110"},
      {"two taps in one pass count once",
       {{{12, true}, {12, false}, {12, true}, {12, false}}, {}, {}},
       false,
       "000",
       "100"},
      {"a hold over two steps", {{{12, true}}, {}, {{12, false}}}, false, "110", "110"},
      {"a press seen, released later", {{{12, true}}, {{12, false}}, {}}, false, "100", "100"},
      {"a tap the step clears acts once", {{{12, true}, {12, false}}, {}, {}}, true, "000", "100"},
      {"a held button the step clears", {{{12, true}}, {}, {{12, false}}}, true, "100", "100"},
      {"a tap in each pass",
       {{{12, true}, {12, false}}, {{12, true}, {12, false}}, {}},
       false,
       "000",
       "110"},
      {"a button beyond the table", {{{19, true}, {19, false}}, {}, {}}, false, "000", "000"},
  };
  for (int kept = 0; kept <= 1; kept++) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (kept ? ", taps kept" : ", taps not kept"));
      resetbuttons();
      keeptaps = kept;
      std::string seen;
      int flag = 0;
      for (const auto& pass : c.passes) {
        for (const Event& e : pass) joy(e.button, e.down);
        drainevents(&flag);
        seen += keys[12] ? '1' : '0';
        if (c.clear) keys[12] = 0;
        inputseen();
      }
      EXPECT_EQ(seen, kept ? c.kept : c.plain);
      for (int b = 0; b < BUTTON_COUNT; b++)
        EXPECT_EQ(keys[b], 0) << "button " << b << " left held";
    }
  }
  keeptaps = 0;
}

TEST_F(Events, AKeyTapIsKeptLikeAButtonTapAndEscapeTapsLAndRTogether) {
  keeptaps = 1;
  key(SDLK_ESCAPE, true);
  key(SDLK_ESCAPE, false);
  int flag = 0;
  drainevents(&flag);
  EXPECT_EQ(keys[BTN_L], 1);
  EXPECT_EQ(keys[BTN_R], 1);
  inputseen();
  EXPECT_EQ(keys[BTN_L], 0);
  EXPECT_EQ(keys[BTN_R], 0);
  keeptaps = 0;
}

TEST_F(Events, AQuitEventSetsTheFlagItIsGiven) {
  SDL_Event e = {};
  e.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&e), 0);
  int flag = 0;
  drainevents(&flag);
  EXPECT_EQ(flag, 1);
}

TEST_F(Events, KeysStandInForButtonsAndEscapeHoldsLAndRTogether) {
  key(SDLK_ESCAPE, true);
  key(SDLK_KP9, true);
  key(SDLK_F1, true);  // stands for nothing
  int flag = 0;
  drainevents(&flag);
  EXPECT_EQ(keys[BTN_L], 1);
  EXPECT_EQ(keys[BTN_R], 1);
  EXPECT_EQ(keys[BTN_UPRIGHT], 1);
  int held = 0;
  for (auto k : keys) held += k;
  EXPECT_EQ(held, 3);
  key(SDLK_ESCAPE, false);
  drainevents(&flag);
  EXPECT_EQ(keys[BTN_L], 0);
  EXPECT_EQ(keys[BTN_R], 0);
  EXPECT_EQ(keys[BTN_UPRIGHT], 1);
}

TEST(KeyTable, EveryButtonHasItsKeys) {
  struct Case {
    SDLKey key;
    int button;
  } cases[] = {
      {SDLK_UP, 0},     {SDLK_KP8, 0},       {SDLK_HOME, 1},     {SDLK_KP7, 1},
      {SDLK_LEFT, 2},   {SDLK_KP4, 2},       {SDLK_END, 3},      {SDLK_KP1, 3},
      {SDLK_DOWN, 4},   {SDLK_KP2, 4},       {SDLK_PAGEDOWN, 5}, {SDLK_KP3, 5},
      {SDLK_RIGHT, 6},  {SDLK_KP6, 6},       {SDLK_PAGEUP, 7},   {SDLK_KP9, 7},
      {SDLK_RETURN, 8}, {SDLK_KP_ENTER, 8},  {SDLK_SPACE, 9},    {SDLK_l, 10},
      {SDLK_r, 11},     {SDLK_a, 12},        {SDLK_b, 13},       {SDLK_x, 14},
      {SDLK_y, 15},     {SDLK_PLUS, 16},     {SDLK_EQUALS, 16},  {SDLK_KP_PLUS, 16},
      {SDLK_MINUS, 17}, {SDLK_KP_MINUS, 17}, {SDLK_c, 18},       {SDLK_KP5, 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetKeyName(c.key));
    int out[2] = {-1, -1};
    ASSERT_EQ(keybuttons(c.key, out), 1);
    EXPECT_EQ(out[0], c.button);
  }
  int out[2];
  ASSERT_EQ(keybuttons(SDLK_ESCAPE, out), 2);
  EXPECT_EQ(out[0], BTN_L);
  EXPECT_EQ(out[1], BTN_R);
  EXPECT_EQ(keybuttons(SDLK_q, out), 0);
  EXPECT_EQ(keybuttons(SDLK_TAB, out), 0);
}

TEST(Setkey, WritesOnlyTheNineteenEntries) {
  for (auto& k : keys) k = 0;
  setkey(-1, 1);
  setkey(19, 1);
  setkey(1000, 1);
  for (auto k : keys) EXPECT_EQ(k, 0);
  setkey(18, 7);
  EXPECT_EQ(keys[18], 1) << "levels are 0 or 1";
  setkey(18, 0);
  EXPECT_EQ(keys[18], 0);
}

int inputs = 0, draws = 0;
std::string order;
int* loopflag = nullptr;
void countinput() {
  inputs++;
  order += 'i';
  if (inputs == 3) *loopflag = 1;
}
void countdraw() {
  draws++;
  order += 'd';
}

TEST_F(Events, TheLoopRunsInputThenDrawOnlyOnceATickHasPassedAndEndsOnItsFlag) {
  int flag = 1;
  loopflag = &flag;
  inputs = draws = 0;
  order.clear();
  screenloop(&flag, countinput, countdraw);
  EXPECT_EQ(inputs, 0) << "a loop whose flag is set returns at once";

  flag = 0;
  thetime = 0;
  oldtime = SDL_GetTicks();
  screenloop(&flag, countinput, countdraw);
  EXPECT_EQ(order, "ididid");
  EXPECT_EQ(flag, 1);
  EXPECT_GE(thetime, 1.0) << "every frame sleeps 15 ms, so a whole tick has always passed";
}

// What the loop's input steps see of button A, one letter a step.
std::string levels;
void recordinput() {
  levels += keys[BTN_A] ? '1' : '0';
  if (levels.size() == 4) *loopflag = 1;
}
void nodraw() {}

TEST_F(Events, TheLoopShowsATapQueuedBeforeItStartsToItsFirstInputStepOnly) {
  for (int kept = 0; kept <= 1; kept++) {
    SCOPED_TRACE(kept ? "taps kept" : "taps not kept");
    resetbuttons();
    keeptaps = kept;
    levels.clear();
    joy(BTN_A, true);
    joy(BTN_A, false);
    int flag = 0;
    loopflag = &flag;
    thetime = 0;
    oldtime = SDL_GetTicks();
    // The first pass runs no step (no tick has passed yet): the tap waits for the first that runs.
    screenloop(&flag, recordinput, nodraw);
    EXPECT_EQ(levels, kept ? "1000" : "0000");
  }
  keeptaps = 0;
}

// Idle frames. The drawing step paints the whole screen in `shade`; a frame whose input step
// changes the shade shows something new.
int frames = 0;
int framelimit = 0;  // the input step sets the flag at this frame (0: never)
bool animate = false;
Uint32 shade = 0;
std::string seen;  // per frame: 'e' when an event came since the frame before, '.' when not
Uint32 lastcount = 0;
void idleinput() {
  frames++;
  seen += eventcount != lastcount ? 'e' : '.';
  lastcount = eventcount;
  if (animate) shade = (shade + 1) & 0xFFFF;
  if (framelimit && frames >= framelimit) *loopflag = 1;
}
void idledraw() { SDL_FillRect(screen, nullptr, shade); }

class Idle : public Events {
 protected:
  void SetUp() override {
    Events::SetUp();
    screen = SDL_GetVideoSurface();
    frames = framelimit = 0;
    animate = false;
    shade = 0x1234;
    seen.clear();
    lastcount = eventcount;
    thetime = 0;
    oldtime = SDL_GetTicks();
  }
  void TearDown() override {
    screen = nullptr;
    Events::TearDown();
  }
  // Runs the loop while another thread pushes `events` at the given milliseconds after the
  // start, then a quit event `end` ms after the start, which ends the loop.
  void run(std::initializer_list<std::pair<int, Uint8>> events, int end) {
    int flag = 0;
    loopflag = &flag;
    std::vector<std::pair<int, Uint8>> script(events);
    std::atomic<bool> over{false};
    std::thread pusher([script, end, &over] {
      auto start = std::chrono::steady_clock::now();
      // Sleeps in short steps, so a loop that ended by itself does not wait for the script.
      auto until = [&](int ms) {
        while (!over && std::chrono::steady_clock::now() < start + std::chrono::milliseconds(ms))
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return !over;
      };
      for (const auto& [ms, type] : script) {
        if (!until(ms)) return;
        SDL_Event e = {};
        e.type = type;
        SDL_PushEvent(&e);
      }
      if (!until(end)) return;
      SDL_Event e = {};
      e.type = SDL_QUIT;
      SDL_PushEvent(&e);
    });
    screenloop(&flag, idleinput, idledraw);
    over = true;
    pusher.join();
  }
};

TEST_F(Idle, FramesThatRepeatThemselvesAreLeftOutUntilAnEventArrives) {
  // 600 ms hold room for about 35 frames; after two that repeat the first, none runs.
  run({{300, SDL_USEREVENT}}, 600);
  // Three frames until the picture stands, three more after the event, none between; the
  // quit event too is an event, and the pass that sees it still runs its frame.
  EXPECT_EQ(seen, "...e..e") << frames << " frames";
}

TEST_F(Idle, FramesGoOnWhileThePictureChangesOrAButtonIsHeld) {
  struct Case {
    const char* name;
    bool animate;
    int held;
  } cases[] = {{"changing picture", true, -1},
               {"button held", false, BTN_A},
               {"direction held", false, BTN_RIGHT}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frames = 0;
    framelimit = 20;
    animate = c.animate;
    if (c.held >= 0) keys[c.held] = 1;
    // The quit event is only a safety net: the loop must end itself at frame 20.
    run({}, 20000);
    EXPECT_EQ(frames, 20);
    if (c.held >= 0) keys[c.held] = 0;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
  }
}

TEST_F(Idle, ThePixelHashSeesOnePixelAndNoSurfaceIsZero) {
  SDL_FillRect(screen, nullptr, 0);
  Uint64 black = framehash(screen);
  EXPECT_EQ(framehash(screen), black);
  for (int at : {0, 319, 320 * 120 + 7, 320 * 240 - 1}) {
    static_cast<Uint16*>(screen->pixels)[at] = 1;
    EXPECT_NE(framehash(screen), black) << "pixel " << at;
    static_cast<Uint16*>(screen->pixels)[at] = 0;
  }
  EXPECT_EQ(framehash(screen), black);
  EXPECT_EQ(framehash(nullptr), 0u);
}

// Signals: the handler only notes the signal; the next drain saves the bank and ends the
// process with status 0, whichever loop it is in.
TEST(EndingSignals, TheDrainSavesTheBankAndExitsWith0AndTheHandlerAloneDoesNot) {
  const int signals[] = {SIGTERM, SIGINT, SIGHUP};
  for (int sig : signals) {
    SCOPED_TRACE(sig);
    std::remove("zuvik.dat");
    EXPECT_EXIT(
        {
          catchsignals();
          std::raise(sig);
          _exit(7);  // not drained: the program goes on
        },
        ::testing::ExitedWithCode(7), "");
    EXPECT_NE(access("zuvik.dat", F_OK), 0) << "the handler itself saved";
    EXPECT_EXIT(
        {
          megaanzahl = 0;
          sprache = 1;
          catchsignals();
          std::raise(sig);
          std::raise(sig);  // a second one changes nothing
          int flag = 0;
          drainevents(&flag);
          _exit(7);
        },
        ::testing::ExitedWithCode(0), "");
    std::FILE* f = std::fopen("zuvik.dat", "rb");
    ASSERT_NE(f, nullptr) << "the bank was not saved";
    unsigned char bytes[32];
    size_t n = std::fread(bytes, 1, sizeof bytes, f);
    std::fclose(f);
    ASSERT_EQ(n, 13u);
    EXPECT_EQ(bytes[0], 0) << "formula count";
    EXPECT_EQ(bytes[1], 1) << "sprache";
  }
  std::remove("zuvik.dat");
}

}  // namespace
