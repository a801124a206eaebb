// Cost of the graph's answers beyond the points: the slope per press of a snapped
// cross-hair, the area between two bounds, and fitting y to a full bank.
#include <benchmark/benchmark.h>

#include <cmath>

#include "formula/area.h"
#include "formula/bank.h"
#include "formula/program.h"
#include "formula/slope.h"
#include "formula/token.h"
#include "plot/plotwindow.h"
#include "window/windowscreen.h"

namespace {

void zahl(double v) {
  neuzeichen("Zahl");
  zahlen[sel - 1] = v;
}

// sin(x * a) * b + sin(x * a') * b' + ... stopped at `tokens` tokens or just below.
void sinesum(int j, int tokens) {
  fanzahl = 0;
  sel = 0;
  for (int t = 0; fanzahl + 10 <= tokens; t++) {
    if (t > 0) neuzeichen("+");
    neuzeichen("sin");
    neuzeichen("(");
    neuzeichen("x");
    neuzeichen("*");
    zahl(0.3 + 0.01 * t + 0.001 * j);
    neuzeichen(")");
    neuzeichen("*");
    zahl(1.0 / (1 + t) + 0.01 * j);
  }
  // Up to exactly `tokens`: "+ - x" when an odd number is missing, then "+ x" pairs.
  if ((tokens - fanzahl) % 2 == 1 && fanzahl + 3 <= tokens) {
    neuzeichen("+");
    neuzeichen("-");
    neuzeichen("x");
  }
  while (fanzahl + 2 <= tokens) {
    neuzeichen("+");
    neuzeichen("x");
  }
}

// [x * 50] + [x * 51] + ... of 1023 tokens: some 20,000 jumps over -6..6, more than any
// area's work can place, so it runs out of work and answers "not sure".
void staircases() {
  fanzahl = 0;
  sel = 0;
  for (int t = 0; fanzahl + 8 <= 1021; t++) {
    if (t > 0) neuzeichen("+");
    neuzeichen("[ ]");
    neuzeichen("(");
    neuzeichen("x");
    neuzeichen("*");
    zahl(50 + t);
    neuzeichen(")");
  }
  while (fanzahl + 2 <= 1023) {
    neuzeichen("+");
    neuzeichen("x");
  }
}

// The formulas the figures are for: 0 "x" (1 token), 1 "x ^ 2 - 2" (a typical one),
// 2 a sum of sines of 1023 tokens, 3 the staircases of 1023 tokens.
void formula(int which) {
  fanzahl = 0;
  sel = 0;
  if (which == 0) {
    neuzeichen("x");
  } else if (which == 1) {
    neuzeichen("x");
    neuzeichen("^");
    zahl(2);
    neuzeichen("-");
    zahl(2);
  } else if (which == 2) {
    sinesum(0, 1023);
  } else {
    staircases();
  }
}

void BM_slope(benchmark::State& state) {
  formula(static_cast<int>(state.range(0)));
  state.counters["tokens"] = fanzahl;
  punktprogramm p;
  merkeprogramm(&p);
  double at = -6;
  for (auto _ : state) {
    slope s = slopeat(p, at);
    benchmark::DoNotOptimize(s);
    at += 0.05;
    if (at > 6) at = -6;
  }
}
BENCHMARK(BM_slope)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// Between the zeros of x^2 - 2 for the short formulas; -6..6 for the long ones. The
// counter "verdict" is the areaverdict (0 a value, 3 not sure).
void BM_area(benchmark::State& state) {
  int which = static_cast<int>(state.range(0));
  formula(which);
  state.counters["tokens"] = fanzahl;
  punktprogramm p;
  merkeprogramm(&p);
  double a = which >= 2 ? -6 : -std::sqrt(2.0), b = -a;
  long evaluations = 0;
  int verdict = 0;
  for (auto _ : state) {
    arearesult r = areaof(p, a, b);
    evaluations = r.evaluations;
    verdict = r.verdict;
    benchmark::DoNotOptimize(r);
  }
  state.counters["evaluations"] = static_cast<double>(evaluations);
  state.counters["verdict"] = verdict;
}
BENCHMARK(BM_area)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// Fit y on a bank of 255 plotted formulas of 1023 tokens each.
void BM_fity_fullbank(benchmark::State& state) {
  megaanzahl = 0;
  for (int j = 0; j < BANK_MAX; j++) {
    sinesum(j, 1023);
    neuformel();
  }
  for (auto _ : state) {
    resethomewindow();
    bool ok = fithomey();
    benchmark::DoNotOptimize(ok);
  }
}
BENCHMARK(BM_fity_fullbank)->Unit(benchmark::kMillisecond);

}  // namespace
