// The monkey: the program's real screens, driven by a long pseudo-random button sequence.
//
// The formula list runs as main runs it, in this process on the dummy video driver, with the
// real data. Three SDL calls are replaced at link time (see CMakeLists.txt): SDL_PollEvent
// hands out the scripted events, one step of the script per drain of the queue, that is per
// pass of whichever loop is running; SDL_Delay and SDL_GetTicks run a clock of their own, so
// the 15 ms sleeps cost nothing and the run is the same on every machine. The screen loop and
// the event drain are wrapped too, to know which screen is running: the script presses the
// buttons that matter there, and counts what it visited.
//
// The script is fixed by its seed. ZUVIK_MONKEY_SEED and ZUVIK_MONKEY_STEPS choose them (the
// test command runs a short sequence); the seed is printed, so a failure can be replayed.
// After the sequence the monkey closes every screen, the program shuts down as main does,
// and the save file must decode into a bank the program could have written.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "edit/calc.h"
#include "edit/editor.h"
#include "formula/bank.h"
#include "formula/token.h"
#include "gfx/font.h"
#include "gfx/surface.h"
#include "home/list.h"
#include "inprocess.h"
#include "options/options.h"
#include "plot/areamark.h"
#include "plot/moreplotter.h"
#include "plot/plotter.h"
#include "plot/tangent.h"
#include "shell/images.h"
#include "shell/loop.h"
#include "shell/notice.h"
#include "support/fresh.h"
#include "table/table.h"
#include "window/windowscreen.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZUVIK_LEAKCHECK 1
#include <sanitizer/lsan_interface.h>
#else
#define ZUVIK_LEAKCHECK 0
#endif

extern "C" {
int __real_SDL_PollEvent(SDL_Event* event);
int __wrap_SDL_PollEvent(SDL_Event* event);
Uint32 __wrap_SDL_GetTicks(void);
void __wrap_SDL_Delay(Uint32 ms);
// screenloop(int*, void (*)(), void (*)()) and drainevents(int*), by their linker names.
void __real__Z10screenloopPiPFvvES1_(int* flag, void (*input)(), void (*drawstep)());
void __wrap__Z10screenloopPiPFvvES1_(int* flag, void (*input)(), void (*drawstep)());
void __real__Z11draineventsPi(int* flag);
void __wrap__Z11draineventsPi(int* flag);
}

namespace {

enum Screen {
  LIST,
  EDIT,
  CALC,
  MENU,
  OPTIONS,
  PLOT,
  MOREPLOT,
  TABLE,
  WINDOW,
  NOTICE,
  UNKNOWN,
  SCREENS
};
const char* const screennames[SCREENS] = {"formula list", "editor",  "calculator",    "editor menu",
                                          "options",      "plotter", "multi-plotter", "table",
                                          "window",       "notice",  "unknown"};

Screen screenof(void (*input)()) {
  if (input == move) return LIST;
  if (input == moveedit) return EDIT;
  if (input == movecalc) return CALC;
  if (input == moveoptions) return OPTIONS;
  if (input == moveplotter) return PLOT;
  if (input == moremoveplotter) return MOREPLOT;
  if (input == movetable) return TABLE;
  if (input == movewindowscreen) return WINDOW;
  if (input == movenotice) return NOTICE;
  return UNKNOWN;
}

struct Rng {
  std::uint64_t state;
  std::uint32_t next() {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<std::uint32_t>(state >> 33);
  }
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
  bool chance(double p) { return next() < p * 2147483648.0; }
};

struct Weight {
  int button;  // a button, or one of the pseudo-buttons below
  int weight;
};
constexpr int LR = 100;     // L and R together
constexpr int QUIT = 101;   // the window is closed
constexpr int HOLDY = 102;  // Y held while L or R moves the editor's cursor

// What a person would press on each screen, and how often.
const std::vector<Weight> weights[SCREENS] = {
    // formula list
    {{BTN_DOWN, 12},
     {BTN_UP, 7},
     {BTN_DOWNLEFT, 1},
     {BTN_UPRIGHT, 1},
     {BTN_A, 6},
     {BTN_B, 6},
     {BTN_Y, 3},
     {BTN_R, 4},
     {BTN_START, 4},
     {BTN_SELECT, 6},
     {BTN_VOLUP, 3},
     {BTN_VOLDOWN, 3},
     {BTN_X, 2},
     {BTN_L, 1},
     {BTN_CLICK, 1},
     {BTN_RIGHT, 3},
     {BTN_LEFT, 2},
     {LR, 1}},
    // editor
    {{BTN_UP, 3},      {BTN_DOWN, 3},     {BTN_LEFT, 3},      {BTN_RIGHT, 3}, {BTN_UPLEFT, 1},
     {BTN_UPRIGHT, 1}, {BTN_DOWNLEFT, 1}, {BTN_DOWNRIGHT, 1}, {BTN_B, 16},    {BTN_A, 4},
     {BTN_X, 1},       {BTN_L, 3},        {BTN_R, 3},         {HOLDY, 2},     {BTN_SELECT, 3},
     {BTN_START, 4},   {BTN_VOLUP, 2},    {BTN_VOLDOWN, 2},   {BTN_CLICK, 1}, {LR, 2},
     {QUIT, 1}},
    // calculator: the editor's keys
    {{BTN_UP, 3},
     {BTN_DOWN, 3},
     {BTN_LEFT, 3},
     {BTN_RIGHT, 3},
     {BTN_B, 16},
     {BTN_A, 4},
     {BTN_X, 1},
     {BTN_L, 3},
     {BTN_R, 3},
     {HOLDY, 2},
     {BTN_SELECT, 3},
     {BTN_START, 4},
     {BTN_VOLUP, 2},
     {BTN_VOLDOWN, 2},
     {LR, 2},
     {QUIT, 1}},
    // editor menu
    {{BTN_A, 8}, {BTN_B, 4}, {BTN_Y, 3}, {BTN_X, 2}, {BTN_DOWN, 1}, {BTN_START, 1}, {QUIT, 1}},
    // options
    {{BTN_UP, 3},
     {BTN_DOWN, 4},
     {BTN_LEFT, 4},
     {BTN_RIGHT, 4},
     {BTN_X, 2},
     {BTN_START, 1},
     {BTN_SELECT, 1},
     {QUIT, 1}},
    // plotter and multi-plotter (Select snaps the cross-hair, the click jumps to a point)
    {{BTN_UP, 3},
     {BTN_DOWN, 3},
     {BTN_LEFT, 3},
     {BTN_RIGHT, 3},
     {BTN_UPLEFT, 1},
     {BTN_DOWNRIGHT, 1},
     {BTN_A, 5},
     {BTN_B, 3},
     {BTN_Y, 1},
     {BTN_L, 3},
     {BTN_R, 2},
     {BTN_X, 1},
     {BTN_START, 1},
     {BTN_VOLUP, 1},
     {BTN_VOLDOWN, 1},
     {BTN_SELECT, 2},
     {BTN_CLICK, 3},
     {QUIT, 1}},
    {{BTN_UP, 3},
     {BTN_DOWN, 3},
     {BTN_LEFT, 3},
     {BTN_RIGHT, 3},
     {BTN_UPLEFT, 1},
     {BTN_DOWNRIGHT, 1},
     {BTN_A, 5},
     {BTN_B, 3},
     {BTN_Y, 1},
     {BTN_L, 3},
     {BTN_R, 2},
     {BTN_X, 1},
     {BTN_START, 1},
     {BTN_VOLUP, 1},
     {BTN_VOLDOWN, 1},
     {BTN_SELECT, 2},
     {BTN_CLICK, 3},
     {QUIT, 1}},
    // table: rows held and paged, columns, start and step typed, the step scaled
    {{BTN_UP, 4},      {BTN_DOWN, 6},     {BTN_LEFT, 2},      {BTN_RIGHT, 2},  {BTN_UPLEFT, 1},
     {BTN_UPRIGHT, 1}, {BTN_DOWNLEFT, 1}, {BTN_DOWNRIGHT, 1}, {BTN_A, 3},      {BTN_B, 4},
     {BTN_Y, 1},       {BTN_L, 2},        {BTN_CLICK, 1},     {BTN_SELECT, 1}, {BTN_START, 2},
     {BTN_VOLUP, 2},   {BTN_VOLDOWN, 2},  {BTN_X, 2},         {LR, 1},         {QUIT, 1}},
    // window screen: rows, bounds typed, the actions
    {{BTN_UP, 4},
     {BTN_DOWN, 6},
     {BTN_A, 6},
     {BTN_B, 3},
     {BTN_Y, 1},
     {BTN_L, 2},
     {BTN_LEFT, 1},
     {BTN_RIGHT, 1},
     {BTN_SELECT, 1},
     {BTN_START, 2},
     {BTN_X, 2},
     {BTN_CLICK, 1},
     {LR, 1},
     {QUIT, 1}},
    // notice (the bank is full): mostly other buttons, which it ignores, then X or Start
    {{BTN_A, 3},
     {BTN_B, 2},
     {BTN_DOWN, 2},
     {BTN_L, 1},
     {LR, 1},
     {BTN_X, 2},
     {BTN_START, 1},
     {QUIT, 1}},
    // unknown: anything
    {{BTN_X, 1}, {BTN_START, 1}, {QUIT, 1}},
};

struct Figures {
  long steps = 0, events = 0, frames = 0, restarts = 0, bursts = 0;
  long visits[SCREENS] = {}, passes[SCREENS] = {};
  int deepest = 0, fullbank = 0, fullformula = 0;
  long tangents = 0, areas = 0;  // passes of a plotter with the tangent on, with a fixed area
};

// The scripted event source and the clock.
struct Monkey {
  Rng rng{1};
  long budget = 0;
  bool scripted = false;  // only the plan: no random presses, no bursts, no jumps of the clock
  bool ending = false;
  bool midpass = false;
  std::deque<SDL_Event> pending;      // events of the current pass not yet handed out
  std::deque<std::vector<int>> plan;  // bursts: per pass, buttons to press and release
  long releaseat[BUTTON_COUNT] = {};  // pass at which a held button is let go; 0 = not held
  std::vector<Screen> stack;
  bool inmenu = false;
  Screen laststep = UNKNOWN;
  bool trace = std::getenv("ZUVIK_MONKEY_TRACE") != nullptr;  // one line per pass on stderr
  Uint32 clock = 1000;  // SDL has run a while when the first loop starts
  Figures fig;

  Screen current() const { return inmenu ? MENU : stack.empty() ? UNKNOWN : stack.back(); }

  void push(Uint8 type, int button) {
    SDL_Event e = {};
    e.type = type;
    if (type == SDL_JOYBUTTONDOWN || type == SDL_JOYBUTTONUP) {
      e.jbutton.type = type;
      e.jbutton.button = static_cast<Uint8>(button);
      e.jbutton.state = type == SDL_JOYBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    pending.push_back(e);
    fig.events++;
  }
  void down(int button, long hold) {
    if (releaseat[button]) return;
    push(SDL_JOYBUTTONDOWN, button);
    releaseat[button] = fig.steps + hold;
  }
  long hold() {
    int r = rng.below(100);
    if (r < 60) return 1;
    if (r < 90) return 2 + rng.below(3);
    return 5 + rng.below(80);
  }

  // Bursts: what a person does on purpose and a random walk rarely reaches.
  void burst(Screen s) {
    fig.bursts++;
    auto tap = [&](int button, int times) {
      for (int i = 0; i < times; i++) {
        plan.push_back({button});
        plan.push_back({});
      }
    };
    switch (s) {
      case LIST:
        if (rng.chance(0.5)) {
          // New formulas until the bank is full, each with a few tokens.
          for (int i = 0; i < 20; i++) {
            tap(BTN_A, 1);
            tap(BTN_B, rng.below(4));
            plan.push_back({BTN_L, BTN_R});
            plan.push_back({});
          }
        } else {
          tap(BTN_DOWN, 40 + rng.below(260));
          tap(BTN_START, 1);
        }
        break;
      case EDIT:
      case CALC:
        if (rng.chance(0.2)) {
          // A full formula: more presses than it has room for, on whatever key is selected.
          for (int i = 0; i < 1100; i++) plan.push_back({BTN_B});
          plan.push_back({});
        } else if (rng.chance(0.5)) {
          // A formula that passes the check (x alone), and Start: the menu opens in the editor.
          tap(BTN_X, 1);
          tap(BTN_B, 1);
          tap(BTN_START, 1);
        } else {
          // A number: digit entry on, digits, a decimal point on the way, entry off.
          tap(BTN_SELECT, 1);
          for (int i = 0, n = 1 + rng.below(30); i < n; i++) {
            int dir[] = {BTN_UP, BTN_DOWN, BTN_LEFT, BTN_RIGHT};
            tap(dir[rng.below(4)], 1);
            tap(rng.chance(0.1) ? BTN_A : BTN_B, 1);
          }
          tap(rng.chance(0.5) ? BTN_SELECT : BTN_R, 1);
        }
        break;
      case PLOT:
      case MOREPLOT:
        if (rng.chance(0.4)) {
          // Snapped: the tangent, an area from here to a point or two further on, a walk
          // with both shown, then free again (or not, and on with the random presses).
          if (rng.chance(0.5)) tap(BTN_L, 1);
          tap(BTN_SELECT, 1);
          if (rng.chance(0.7)) tap(BTN_B, 1);
          tap(BTN_A, 1);
          tap(BTN_CLICK, 1 + rng.below(3));
          tap(BTN_A, 1);
          int walk = rng.chance(0.5) ? -BTN_RIGHT : -BTN_LEFT;
          for (int i = 0, n = rng.below(120); i < n; i++) plan.push_back({walk});
          plan.push_back({});
          if (rng.chance(0.3)) tap(BTN_UP, 1);
          if (rng.chance(0.5)) tap(rng.chance(0.5) ? BTN_A : BTN_SELECT, 1);
        } else if (rng.chance(0.4)) {
          tap(BTN_B, 20 + rng.below(1500));  // zoom out until the bounds overflow
        } else {
          // Zoom in on a small rectangle again and again, down to nothing.
          for (int i = 0, n = 5 + rng.below(60); i < n; i++) {
            tap(BTN_A, 1);
            for (int k = 0, m = rng.below(6); k < m; k++) plan.push_back({BTN_DOWNRIGHT});
            plan.push_back({});
            tap(BTN_A, 1);
          }
        }
        break;
      case TABLE:
        if (rng.chance(0.3)) {
          // Hold up or down a long time, or scale the step until it is refused, then page.
          int held = rng.chance(0.5) ? -BTN_DOWN : -BTN_UP;
          if (rng.chance(0.5)) tap(rng.chance(0.5) ? BTN_VOLUP : BTN_VOLDOWN, 300 + rng.below(400));
          for (int i = 0, n = 50 + rng.below(1500); i < n; i++) plan.push_back({held});
          plan.push_back({});
          tap(rng.chance(0.5) ? BTN_DOWNRIGHT : BTN_UPLEFT, 1 + rng.below(20));
        } else {
          // Type a start or a step: digits picked with the stick, a point, a sign, then
          // Start; now and then nothing or 0, which is refused, and Select.
          tap(rng.chance(0.5) ? BTN_A : BTN_B, 1);
          for (int i = 0, n = rng.below(25); i < n; i++) {
            int dir[] = {BTN_UP, BTN_DOWN, BTN_LEFT, BTN_RIGHT, BTN_UPLEFT, BTN_DOWNRIGHT};
            int pick = rng.below(10);
            if (pick < 6) plan.push_back({dir[pick], BTN_B});
            else if (pick < 8) plan.push_back({BTN_L});
            else plan.push_back({pick == 8 ? BTN_A : BTN_Y});
            plan.push_back({});
          }
          tap(BTN_START, 1);
          if (rng.chance(0.3)) tap(BTN_SELECT, 1);
        }
        break;
      case WINDOW:
        // A bound typed on a random row (refused or not), or every action in turn.
        tap(BTN_DOWN, rng.below(8));
        tap(BTN_A, 1);
        for (int i = 0, n = rng.below(12); i < n; i++) {
          int dir[] = {BTN_UP, BTN_DOWN, BTN_LEFT, BTN_RIGHT, BTN_UPLEFT, BTN_DOWNRIGHT};
          int pick = rng.below(10);
          if (pick < 6) plan.push_back({dir[pick], BTN_B});
          else if (pick < 8) plan.push_back({BTN_L});
          else plan.push_back({pick == 8 ? BTN_A : BTN_Y});
          plan.push_back({});
        }
        tap(BTN_START, 1);
        if (rng.chance(0.3)) tap(BTN_SELECT, 1);
        break;
      case OPTIONS:
        // Hold left or right for a long time on the first row.
        plan.push_back({BTN_UP});
        plan.push_back({});
        for (int i = 0, n = 50 + rng.below(600); i < n; i++)
          plan.push_back({rng.chance(0.5) ? -BTN_LEFT : -BTN_RIGHT});
        plan.push_back({});
        break;
      default: break;
    }
  }

  void releaseall() {
    for (int b = 0; b < BUTTON_COUNT; b++)
      if (releaseat[b]) {
        push(SDL_JOYBUTTONUP, b);
        releaseat[b] = 0;
      }
  }

  // One pass: the events the running loop finds in the queue.
  void step() {
    fig.steps++;
    Screen s = current();
    fig.passes[s]++;
    if ((s == PLOT || s == MOREPLOT) && tangenton()) fig.tangents++;
    if ((s == PLOT || s == MOREPLOT) && areamarks() == 2) fig.areas++;
    if (s == MENU && laststep != MENU) fig.visits[MENU]++;
    laststep = s;
    for (int b = 0; b < BUTTON_COUNT; b++)
      if (releaseat[b] && releaseat[b] <= fig.steps) {
        push(SDL_JOYBUTTONUP, b);
        releaseat[b] = 0;
      }
    if (fig.steps > budget) ending = true;
    if (ending) {
      if (fig.steps > budget + 100000) {
        std::fprintf(stderr, "the monkey cannot close the %s\n", screennames[s]);
        std::abort();
      }
      plan.clear();
      releaseall();
      // Every screen, the editor's menu and a notice too, ends on a closed window.
      push(SDL_QUIT, 0);
      return;
    }
    if (scripted) {
      if (plan.empty()) {
        ending = true;
        return;
      }
    } else if (rng.chance(0.05)) {
      // Now and then the clock jumps: frames that cover several 10 ms ticks.
      clock += 10 + rng.below(40);
    }
    if (!plan.empty()) {
      // A burst presses exactly what it planned; a negative button is held, not tapped.
      std::vector<int> now = plan.front();
      plan.pop_front();
      if (now.empty()) releaseall();
      for (int b : now) {
        if (b >= 0) down(b, 1);
        else if (releaseat[-b]) releaseat[-b] = fig.steps + 2;  // still held
        else down(-b, 2);
      }
      return;
    }
    const double burstchance[SCREENS] = {0.02, 0.006, 0.006, 0, 0.01, 0.03, 0.03, 0.02, 0.02, 0, 0};
    if (rng.chance(burstchance[s])) {
      burst(s);
      return;
    }
    if (!rng.chance(0.45)) return;
    const std::vector<Weight>& w = weights[s];
    int total = 0;
    for (const Weight& x : w) total += x.weight;
    int pick = rng.below(total);
    int button = w.back().button;
    for (const Weight& x : w) {
      if (pick < x.weight) {
        button = x.button;
        break;
      }
      pick -= x.weight;
    }
    if (button == LR) {
      down(BTN_L, 1 + rng.below(3));
      down(BTN_R, 1 + rng.below(3));
    } else if (button == QUIT) {
      if (rng.chance(0.2)) push(SDL_QUIT, 0);
    } else if (button == HOLDY) {
      down(BTN_Y, 3 + rng.below(20));
      down(rng.chance(0.5) ? BTN_L : BTN_R, 1);
    } else {
      down(button, hold());
    }
  }

  int poll(SDL_Event* event) {
    if (pending.empty() && !midpass) {
      step();
      midpass = true;
      if (trace) {
        std::fprintf(stderr, "pass %ld %s:", fig.steps, screennames[laststep]);
        for (const SDL_Event& e : pending)
          std::fprintf(stderr, " %s%d",
                       e.type == SDL_JOYBUTTONDOWN ? "+"
                       : e.type == SDL_JOYBUTTONUP ? "-"
                                                   : "quit",
                       e.type == SDL_QUIT ? 0 : e.jbutton.button);
        std::fprintf(stderr, "\n");
      }
    }
    if (!pending.empty()) {
      if (!event) return 1;
      *event = pending.front();
      pending.pop_front();
      return 1;
    }
    midpass = false;
    return 0;
  }
};

Monkey* monkey = nullptr;

}  // namespace

extern "C" int __wrap_SDL_PollEvent(SDL_Event* event) {
  if (!monkey) return __real_SDL_PollEvent(event);
  return monkey->poll(event);
}

extern "C" Uint32 __wrap_SDL_GetTicks(void) {
  if (!monkey) return 0;
  return ++monkey->clock;  // time passes a little with every look at the clock
}

extern "C" void __wrap_SDL_Delay(Uint32 ms) {
  if (!monkey) return;
  monkey->clock += ms;
  monkey->fig.frames++;
}

extern "C" void __wrap__Z10screenloopPiPFvvES1_(int* flag, void (*input)(), void (*drawstep)()) {
  if (monkey) {
    monkey->stack.push_back(screenof(input));
    monkey->fig.visits[monkey->stack.back()]++;
    if (static_cast<int>(monkey->stack.size()) > monkey->fig.deepest)
      monkey->fig.deepest = static_cast<int>(monkey->stack.size());
  }
  __real__Z10screenloopPiPFvvES1_(flag, input, drawstep);
  if (monkey) {
    Screen s = monkey->stack.back();
    if ((s == EDIT || s == CALC) && fanzahl == FORMEL_MAX) monkey->fig.fullformula++;
    monkey->stack.pop_back();
  }
}

// Only the editor's menu drains the queue by itself; the screen loop's own drains are calls
// inside one file, which the linker does not redirect.
extern "C" void __wrap__Z11draineventsPi(int* flag) {
  bool was = monkey && monkey->inmenu;
  if (monkey) monkey->inmenu = true;
  __real__Z11draineventsPi(flag);
  if (monkey) monkey->inmenu = was;
}

namespace {

long envlong(const char* name, long fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

// A bank to start from: `count` formulas (nearly full, or full), valid ones short and long,
// some that fail the check, and an empty one; a few of them marked for plotting.
void startbank(int count) {
  freshstate();
  Rng rng{99};
  for (int i = 0; i < count; i++) {
    fanzahl = 0;
    // Full formulas only at the end of the bank, where the monkey marks them for plotting
    // rarely: the evaluator takes time quadratic in the length, a lot of it under ASan.
    int kind = i % 12;
    int length = i >= 245 && i < 250 ? 1023 : kind == 1 ? 0 : 1 + 2 * rng.below(20);
    for (int j = 0; j < length; j++) {
      if (j % 2 == 0) {
        formel[j] = rng.chance(0.5) ? T_X : T_ZAHL;
        zahlen[j] = rng.below(1000) / 10.0;
        stellen[j] = 1;
      } else {
        const unsigned short ops[] = {T_PLUS, T_MINUS, T_MAL, T_DURCH, T_HOCH, T_MOD};
        formel[j] = kind == 2 ? static_cast<unsigned short>(T_AUF) : ops[rng.below(6)];
      }
      fanzahl++;
    }
    neuformel();
    selected[i] = i < 245 && rng.chance(0.08) ? 1 : 0;
  }
  selformel = 0;
}

std::string report(const Figures& f, std::uint64_t seed) {
  char line[512];
  std::string out;
  std::snprintf(line, sizeof line,
                "monkey seed %llu: %ld passes, %ld button events, %ld frames, %ld bursts, "
                "%ld program restarts, deepest nesting %d, full bank reached %d times, "
                "full formula %d times, %ld passes with the tangent, %ld with a fixed area\n",
                static_cast<unsigned long long>(seed), f.steps, f.events, f.frames, f.bursts,
                f.restarts, f.deepest, f.fullbank, f.fullformula, f.tangents, f.areas);
  out += line;
  for (int s = 0; s < SCREENS; s++) {
    std::snprintf(line, sizeof line, "  %-14s %7ld visits %10ld passes\n", screennames[s],
                  f.visits[s], f.passes[s]);
    out += line;
  }
  return out;
}

// One session as a person has it: type a formula, plot it alone and with the bank, open the
// options from the list and from a plotter, use the calculator, quit. Run twice, so a surface
// or image that a screen loses on its way out is unreachable at the end.
std::deque<std::vector<int>> session() {
  // The first pass of the program runs no frame: nothing pressed then would be seen.
  std::deque<std::vector<int>> plan = {{}, {}};
  auto tap = [&](std::vector<int> buttons) {
    plan.push_back(buttons);
    plan.push_back({});
    plan.push_back({});
  };
  for (int round = 0; round < 2; round++) {
    tap({BTN_A});          // new formula
    tap({BTN_B});          // x (the centre key)
    tap({BTN_UP, BTN_B});  // +
    tap({BTN_SELECT});     // number entry on
    tap({BTN_B});          // 5
    tap({BTN_SELECT});     // number entry off: x + 5
    tap({BTN_START});      // the check passes: the menu
    tap({BTN_A});          // draw it alone
    tap({BTN_R});          // options from the plotter
    tap({BTN_DOWN});
    tap({BTN_RIGHT});  // the other language
    tap({BTN_X});
    tap({BTN_L});  // Show mode
    tap({BTN_A});  // a zoom rectangle
    for (int i = 0; i < 30; i++) plan.push_back({BTN_DOWNRIGHT});
    tap({BTN_A});
    tap({BTN_X});         // back in the editor
    tap({BTN_L, BTN_R});  // store it
    tap({BTN_START});     // plot the bank
    tap({BTN_SELECT});    // snapped to x + 5
    tap({BTN_B});         // its tangent
    tap({BTN_A});         // an area from x = 0...
    tap({BTN_CLICK});     // ...to its zero at -5, the next point around
    tap({BTN_A});
    tap({BTN_SELECT});  // free again
    tap({BTN_B});
    tap({BTN_L});  // Move mode
    tap({BTN_RIGHT});
    tap({BTN_X});
    tap({BTN_Y});  // calculator
    tap({BTN_B});
    tap({BTN_START});
    tap({BTN_L, BTN_R});
    tap({BTN_RIGHT});  // the table of the highlighted formula
    tap({BTN_DOWN});
    tap({BTN_B});  // the step: 2
    tap({BTN_UP, BTN_B});
    tap({BTN_START});
    tap({BTN_VOLUP});
    tap({BTN_X});     // back to the list
    tap({BTN_LEFT});  // the window screen from the list
    tap({BTN_X});
    tap({BTN_R});  // options from the list
    tap({BTN_X});
    tap({BTN_B});  // edit the formula, solve it
    tap({BTN_START});
    tap({BTN_B});
    tap({BTN_L, BTN_R});
  }
  return plan;
}

class Monkeys : public ::testing::Test {
 protected:
  void run(bool withdata, int banksize = 250) {
    std::uint64_t seed = static_cast<std::uint64_t>(envlong("ZUVIK_MONKEY_SEED", 20261216));
    // The sanitizers make a pass several times slower: a shorter sequence in that build.
    long steps = envlong("ZUVIK_MONKEY_STEPS", ZUVIK_LEAKCHECK ? 1500 : 6000);
    std::printf(
        "monkey seed %llu, %ld passes (ZUVIK_MONKEY_SEED and ZUVIK_MONKEY_STEPS repeat it)\n",
        static_cast<unsigned long long>(seed), steps);
    std::fflush(stdout);

    Workdir work;
    startbank(banksize);
    saveformel();
    freshstate();
    // As main: the save file first, then SDL, fonts and images.
    openformel();
    std::string why;
    ASSERT_TRUE(startprogram(&why)) << why;
    if (!withdata) {
      // Missing interface images and font sheets: every screen draws what it has.
      delimg();
      SDL_Surface** fonts[] = {&textimg2, &textklein, &textklein2, &textmini};
      for (SDL_Surface** f : fonts) {
        closeimage(*f);
        *f = nullptr;
      }
    }

    Monkey m;
    m.rng.state = seed;
    m.budget = steps;
    // A tour of every screen first, so that even a short sequence reaches them all.
    m.plan = session();
    if (banksize == BANK_MAX) {
      // A full bank first says so (A, then X on the notice); X on the list then makes room for
      // the tour's new formula.
      for (int button : {BTN_X, BTN_X, BTN_A}) {
        for (int k = 0; k < 3; k++)
          m.plan.push_front(k == 0 ? std::vector<int>{button} : std::vector<int>{});
      }
      m.plan.push_front({});
    }
    monkey = &m;
    done = 0;
    for (;;) {
      screenloop(&done, move, draw);
      if (megaanzahl == BANK_MAX) m.fig.fullbank++;
      if (m.ending) break;
      // L and R together ended the program: start it again from its save file.
      m.fig.restarts++;
      saveformel();
      DecodedBank between;
      ASSERT_TRUE(decodesave(work.getsave(), &between, &why))
          << "restart " << m.fig.restarts << ": " << why;
      EXPECT_EQ(bankfaults(between), "") << "restart " << m.fig.restarts;
      freshstate();
      openformel();
      done = 0;
    }
    monkey = nullptr;
    std::fputs(report(m.fig, seed).c_str(), stdout);

    // Shut down as main does; the bank must come back from the file whole and sound.
    endprogram();
    saveformel();
    DecodedBank bank;
    ASSERT_TRUE(decodesave(work.getsave(), &bank, &why)) << why;
    EXPECT_EQ(bankfaults(bank), "");
    EXPECT_LE(bank.formulas.size(), 255u);
    EXPECT_GT(m.fig.steps, steps) << "the sequence ended early";
    // A sequence that never reached a screen proves nothing about it.
    for (Screen s : {LIST, EDIT, CALC, MENU, OPTIONS, PLOT, MOREPLOT, TABLE, WINDOW})
      EXPECT_GT(m.fig.visits[s], 0) << screennames[s] << " never visited";
    // The notice comes with A on a full bank, which a short sequence reaches from a full start.
    if (banksize == BANK_MAX) {
      EXPECT_GT(m.fig.visits[NOTICE], 0) << "the full bank's notice never came";
    }
    EXPECT_EQ(m.fig.visits[UNKNOWN], 0);
  }
};

TEST_F(Monkeys, ARandomSequenceThroughEveryScreenEndsCleanlyWithASoundSaveFile) { run(true); }

TEST_F(Monkeys, WithoutImagesAndMostFontsEveryScreenStillRuns) { run(false); }

// From a full bank: A says so on a notice (visited, as every screen) instead of an editor
// whose work would be lost, and the save file stays sound through it all.
TEST_F(Monkeys, FromAFullBankANoticeTakesThePlaceOfTheEditorAndEveryScreenRuns) {
  run(true, BANK_MAX);
}

TEST(Session, TypingPlottingOptionsAndQuittingLeaveNothingAllocated) {
  Workdir work;
  freshstate();
  openformel();
  std::string why;
  ASSERT_TRUE(startprogram(&why)) << why;
  Monkey m;
  m.scripted = true;
  m.budget = std::numeric_limits<long>::max() / 2;  // no limit: the script ends the session
  m.plan = session();
  monkey = &m;
  done = 0;
  screenloop(&done, move, draw);
  monkey = nullptr;
  std::fputs(report(m.fig, 0).c_str(), stdout);
  endprogram();
  saveformel();
  EXPECT_TRUE(m.ending) << "the session ended before its script";
  for (Screen s : {EDIT, CALC, MENU, OPTIONS, PLOT, MOREPLOT, TABLE})
    EXPECT_GE(m.fig.visits[s], 2) << screennames[s];
  EXPECT_GT(m.fig.tangents, 0) << "the tangent never came";
  EXPECT_GT(m.fig.areas, 0) << "no area was fixed";
  EXPECT_EQ(megaanzahl, 2);
#if ZUVIK_LEAKCHECK
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "leaks: see the report above";
#else
  std::puts("no leak check: that needs the AddressSanitizer build (ZUVIK_SANITIZE)");
#endif
}

}  // namespace
