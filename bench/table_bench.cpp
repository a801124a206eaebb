// Cost of one frame of the table of values: three formula columns of 13 rows each through
// the evaluator, from short formulas to the longest a formula can be. A frame should stay
// well inside the loop's 10 ms tick.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "formula/bank.h"
#include "formula/token.h"
#include "shell/images.h"
#include "table/table.h"

namespace {

// x + x + ... + x in `tokens` tokens (odd), appended to the bank three times.
void threeformulas(int tokens) {
  megaanzahl = 0;
  for (int f = 0; f < 3; f++) {
    fanzahl = 0;
    for (int j = 0; j < tokens; j++) formel[fanzahl++] = j % 2 ? T_PLUS : T_X;
    sel = fanzahl;
    neuformel();
  }
  selformel = 0;
}

void BM_tableframe(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_VIDEO) < 0 || !(screen = SDL_SetVideoMode(320, 240, 16, 0))) {
    state.SkipWithError("no dummy video");
    return;
  }
  threeformulas(static_cast<int>(state.range(0)));
  tabstart = -3;
  tabstep = 0.25;
  for (auto _ : state) {
    drawtable();
    benchmark::ClobberMemory();
  }
  SDL_Quit();
  screen = nullptr;
}
BENCHMARK(BM_tableframe)->Arg(5)->Arg(1023)->Unit(benchmark::kMicrosecond);

}  // namespace
