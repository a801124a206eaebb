// Cost of one press of the stick click: the next point of interest right of the cross-hair,
// on one curve and on a full bank of 255 curves of the longest kind (1024 tokens each, a sum
// of sines that crosses zero, turns and meets the other curves all over the window), and on
// sin x zoomed out to -600..600, where every column holds a zero or a turn. The counter
// "evaluations" is the evaluations of programs (points and intervals) per press. Last, what
// one evaluation of such a curve costs, by kind.
#include <benchmark/benchmark.h>

#include <cmath>

#include "formula/bank.h"
#include "formula/interval.h"
#include "formula/program.h"
#include "formula/token.h"
#include "plot/answers.h"
#include "plot/plotwindow.h"

namespace {

void zahl(double v) {
  neuzeichen("Zahl");
  zahlen[sel - 1] = v;
}

// sin(x * a) * b + sin(x * a') * b' + ... up to 1024 tokens, different for every j.
void longest(int j) {
  fanzahl = 0;
  sel = 0;
  for (int t = 0; fanzahl + 10 <= FORMEL_MAX; t++) {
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
}

void fillbank(int curves) {
  megaanzahl = 0;
  for (int j = 0; j < curves; j++) {
    longest(j);
    neuformel();
  }
}

// The set as a press makes it: every curve compiled, its column values taken from the
// plotter's sampling (`sampled`), or sampled anew when null.
void build(antwortlage* l, int curves, const antwortlage* sampled) {
  double xs[SPALTEN];
  for (int c = 0; c < SPALTEN; c++) xs[c] = columnx(c);
  antwortbeginn(l, xs, vonx, bisx);
  for (int j = 0; j < curves; j++) {
    getformel(static_cast<unsigned char>(j));
    antwortkurve(l, sampled ? sampled->werte[j].data() : nullptr);
  }
}

// The first press after the plotter sampled the window: the set is made from the sampled
// values, then the search runs.
void BM_nextpoint_firstpress(benchmark::State& state) {
  const int curves = static_cast<int>(state.range(0));
  vonx = vony = -6;
  bisx = bisy = 6;
  fillbank(curves);
  antwortlage sampled, l;
  build(&sampled, curves, nullptr);
  double at = 0;
  long evaluations = 0;
  for (auto _ : state) {
    build(&l, curves, &sampled);
    antwort a{};
    if (naechsteantwort(&l, -1, at, &a)) at = a.x;
    benchmark::DoNotOptimize(a);
    evaluations += l.auswertungen;
  }
  state.counters["evaluations"] =
      benchmark::Counter(static_cast<double>(evaluations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_nextpoint_firstpress)->Arg(1)->Arg(255)->Unit(benchmark::kMillisecond);

// Further presses in the same window: the search alone, stepping on from stop to stop,
// free (every curve and every intersection) and snapped to one curve.
void BM_nextpoint(benchmark::State& state) {
  const int curves = static_cast<int>(state.range(0));
  const int nur = static_cast<int>(state.range(1));
  vonx = vony = -6;
  bisx = bisy = 6;
  fillbank(curves);
  antwortlage l;
  build(&l, curves, nullptr);
  double at = -6;
  l.auswertungen = 0;
  for (auto _ : state) {
    antwort a{};
    if (naechsteantwort(&l, nur, at, &a)) at = a.x;
    benchmark::DoNotOptimize(a);
  }
  state.counters["evaluations"] =
      benchmark::Counter(static_cast<double>(l.auswertungen), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_nextpoint)
    ->Args({1, -1})
    ->Args({255, -1})
    ->Args({255, 0})
    ->Unit(benchmark::kMillisecond);

// sin x on -600..600: a column is 5 wide; the presses walk the 381 zeros and 382 turns.
void BM_nextpoint_sin600(benchmark::State& state) {
  vonx = -600;
  bisx = 600;
  vony = -6;
  bisy = 6;
  megaanzahl = 0;
  fanzahl = 0;
  sel = 0;
  neuzeichen("sin");
  neuzeichen("(");
  neuzeichen("x");
  neuzeichen(")");
  neuformel();
  antwortlage l;
  build(&l, 1, nullptr);
  double at = -600;
  l.auswertungen = 0;
  for (auto _ : state) {
    antwort a{};
    if (naechsteantwort(&l, -1, at, &a)) at = a.x;
    benchmark::DoNotOptimize(a);
  }
  state.counters["evaluations"] =
      benchmark::Counter(static_cast<double>(l.auswertungen), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_nextpoint_sin600)->Unit(benchmark::kMillisecond);

// One evaluation of a curve of the longest kind, as the search's budget weighs them: 0 at
// a point, 1 at a point with its slope, 2 enclosed over a column's piece, 3 with the
// curvature as well.
void BM_evaluation(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  longest(0);
  punktprogramm p;
  merkeprogramm(&p);
  double at = 0.3;
  for (auto _ : state) {
    double d;
    interval v, s, c;
    switch (kind) {
      case 0: benchmark::DoNotOptimize(punktwert(p, at, nullptr)); break;
      case 1:
        benchmark::DoNotOptimize(punktwert(p, at, &d));
        benchmark::DoNotOptimize(d);
        break;
      case 2:
        evaluateinterval(p, at, at + 0.05, &v, &s);
        benchmark::DoNotOptimize(v);
        benchmark::DoNotOptimize(s);
        break;
      default:
        evaluateinterval(p, at, at + 0.05, &v, &s, &c);
        benchmark::DoNotOptimize(c);
        break;
    }
    at = at > 5 ? 0.3 : at + 0.01;
  }
}
BENCHMARK(BM_evaluation)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
