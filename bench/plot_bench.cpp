// Cost of the plot window: sampling one curve into its cache, and rendering the plot
// square from one cache and from a full bank of 255.
#include <benchmark/benchmark.h>

#include <cmath>

#include "formula/token.h"
#include "plot/plotwindow.h"

namespace {

// sin ( x ) * x ^ 2 + 3
void sinxx() {
  fanzahl = 0;
  sel = 0;
  for (const char* label : {"sin", "(", "x", ")", "*", "x", "^", "Zahl", "+", "Zahl"})
    neuzeichen(label);
  zahlen[7] = 2;
  zahlen[9] = 3;
}

void BM_sampleformel(benchmark::State& state) {
  sinxx();
  vonx = vony = -6;
  bisx = bisy = 6;
  for (auto _ : state) {
    sampleformel(positionen);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 240);
}
BENCHMARK(BM_sampleformel);

// Curves that cross the whole square in steep runs: the costly case for rendering.
void BM_renderplot(benchmark::State& state) {
  const int curves = static_cast<int>(state.range(0));
  openplotter();
  vonx = vony = -6;
  bisx = bisy = 6;
  static const double* caches[255];
  static unsigned char colours[255];
  for (int j = 0; j < curves; j++) {
    for (int c = 0; c < 240; c++) morepositionen[j][c] = (c + j) % 2 ? 0 : 239;
    caches[j] = morepositionen[j];
    colours[j] = static_cast<unsigned char>(j % 15);
  }
  for (auto _ : state) {
    renderplot(caches, colours, curves);
    benchmark::ClobberMemory();
  }
  closeplotter();
}
BENCHMARK(BM_renderplot)->Arg(1)->Arg(255);

}  // namespace
