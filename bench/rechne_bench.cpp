// Cost of the evaluator: one evaluation of typical formulas, and one curve of 240 columns.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "formula/rechne.h"
#include "formula/token.h"

namespace {

// Puts `text` (key labels and decimal numbers separated by blanks) into the working formula.
void tippe(const std::string& text) {
  fanzahl = 0;
  sel = 0;
  std::istringstream words(text);
  std::string word;
  while (words >> word) {
    if (tokencode(word.c_str())) {
      neuzeichen(word.c_str());
    } else {
      neuzeichen("Zahl");
      zahlen[sel - 1] = std::strtod(word.c_str(), nullptr);
      stellen[sel - 1] = 0;
    }
  }
}

std::string chain(int plusses) {
  std::string text = "1";
  for (int i = 0; i < plusses; i++) text += " + 1";
  return text;
}

void evaluate(benchmark::State& state, const std::string& text) {
  tippe(text);
  x = 1.25;
  for (auto _ : state) benchmark::DoNotOptimize(rechne());
  state.counters["tokens"] = fanzahl;
}

void BM_rechne_sinxx(benchmark::State& state) { evaluate(state, "sin ( x ) * x ^ 2 + 3"); }
BENCHMARK(BM_rechne_sinxx);

void BM_rechne_chain511(benchmark::State& state) { evaluate(state, chain(511)); }
BENCHMARK(BM_rechne_chain511);

void BM_rechne_nested(benchmark::State& state) {
  evaluate(state, "( ( 1 + 2 ) * ( 3 + 4 ) ) / sqr ( ( x - 7 ) ^ 2 ) + ln ( 2 ) mod 1");
}
BENCHMARK(BM_rechne_nested);

// One curve as a plotter samples it: x runs over the world x of the 240 columns of the
// window -6 .. 6.
void BM_sample240(benchmark::State& state) {
  tippe("sin ( x ) * x ^ 2 + 3");
  double column[240];
  for (auto _ : state) {
    for (int i = 0; i < 240; i++) {
      x = -6.0 + 12.0 * i / 240;
      column[i] = rechne();
    }
    benchmark::DoNotOptimize(column);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 240);
}
BENCHMARK(BM_sample240);

}  // namespace

BENCHMARK_MAIN();
