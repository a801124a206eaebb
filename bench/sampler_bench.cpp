// Plot sampling per column: the compiled sampler against the evaluator, muparser (parsed
// once, evaluated per column, optimizer on and off) and the formula as compiled C++; and a
// re-plot of a full bank of the longest formulas with the sampler and with the evaluator.
// Every variant maps each value to its row as the plotters do (window -6..6).
#include <benchmark/benchmark.h>
#include <muParser.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "bench/sampler_cxx.h"
#include "formula/bank.h"
#include "formula/program.h"
#include "formula/rechne.h"
#include "formula/token.h"

namespace {

struct beispiel {
  const char* name;
  std::string formel;  // key labels and numbers separated by blanks
  std::string muparser;
  double (*cxx)(double);
};

std::string kettentext(bool mu) {
  std::string s = "x";
  for (int i = 0; i < 255; i++) s += i % 2 == 0 ? (mu ? "+1" : " + 1") : (mu ? "+x" : " + x");
  return s;
}

const beispiel BEISPIELE[] = {
    {"polynom", "sin ( x ) * x ^ 2 + 3", "sin(x)*x^2+3", polynom},
    {"wurzellog", "sqr ( | | ( x ) ) - ln ( x ^ 2 + 1 ) / log ( x ^ 2 + 2 )",
     "sqrt(abs(x))-ln(x^2+1)/log(x^2+2)", wurzellog},
    {"bruch", "( ( 1 + 2 ) * ( x + 4 ) ) / ( ( x - 1 ) * ( x + 1 ) + 7 )",
     "((1+2)*(x+4))/((x-1)*(x+1)+7)", bruch},
    {"kette", kettentext(false), kettentext(true), kette},
    {"verschachtelt", "sin ( cos ( tan ( sin ( cos ( x ) ) ) ) )", "sin(cos(tan(sin(cos(x)))))",
     verschachtelt},
};

// The working formula from text: key labels, or numbers stored as number tokens.
void lade(const std::string& text) {
  fanzahl = 0;
  sel = 0;
  std::istringstream words(text);
  std::string word;
  while (words >> word) {
    if (tokencode(word.c_str()) != 0) {
      neuzeichen(word.c_str());
    } else {
      neuzeichen("Zahl");
      zahlen[sel - 1] = std::strtod(word.c_str(), nullptr);
    }
  }
}

// The plotters' window -6..6: column x values and the row of a value.
constexpr double VON = -6, BIS = 6;
void spaltenx(double xs[SPALTEN]) {
  for (int c = 0; c < SPALTEN; c++) xs[c] = (c * std::fabs(BIS - VON)) / 240 + VON;
}
inline double zeile(double y) {
  double p = 240 - ((y - VON) * 240) / std::fabs(BIS - VON);
  if (p < 0) p = 0;
  if (p > 239) p = 239;
  return p;
}

void procolumn(benchmark::State& state) {
  state.counters["per_column"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * SPALTEN,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Re-sampling the same formula (a plotter panning or zooming) finds its program kept;
// the cold variant derives it every time, as for every formula of a bank re-plot. It
// changes Ans, which none of the five formulas reads, to make the formula new.
template <bool KALT>
void sampler(benchmark::State& state) {
  const beispiel& b = BEISPIELE[state.range(0)];
  state.SetLabel(b.name);
  lade(b.formel);
  double xs[SPALTEN], cache[SPALTEN];
  spaltenx(xs);
  for (auto _ : state) {
    if (KALT) ergebnis = ergebnis + 1;
    rechnespalten(xs, cache);
    for (int c = 0; c < SPALTEN; c++) cache[c] = zeile(cache[c]);
    benchmark::DoNotOptimize(cache);
  }
  if (programmlief != 1) state.SkipWithError("the sampler fell back to rechne");
  procolumn(state);
}
void BM_Sampler(benchmark::State& state) { sampler<false>(state); }
void BM_SamplerCold(benchmark::State& state) { sampler<true>(state); }

void BM_Rechne(benchmark::State& state) {
  const beispiel& b = BEISPIELE[state.range(0)];
  state.SetLabel(b.name);
  lade(b.formel);
  double xs[SPALTEN], cache[SPALTEN];
  spaltenx(xs);
  for (auto _ : state) {
    for (int c = 0; c < SPALTEN; c++) {
      x = xs[c];
      cache[c] = zeile(rechne());
    }
    benchmark::DoNotOptimize(cache);
  }
  procolumn(state);
}

void muparserlauf(benchmark::State& state, bool optimizer) {
  const beispiel& b = BEISPIELE[state.range(0)];
  state.SetLabel(b.name);
  double xwert = 0;
  mu::Parser parser;
  parser.DefineVar("x", &xwert);
  parser.EnableOptimizer(optimizer);
  parser.SetExpr(b.muparser);
  double xs[SPALTEN], cache[SPALTEN];
  spaltenx(xs);
  try {
    parser.Eval();
  } catch (mu::Parser::exception_type& e) {
    state.SkipWithError(e.GetMsg().c_str());
    return;
  }
  for (auto _ : state) {
    for (int c = 0; c < SPALTEN; c++) {
      xwert = xs[c];
      cache[c] = zeile(parser.Eval());
    }
    benchmark::DoNotOptimize(cache);
  }
  procolumn(state);
}
void BM_MuparserOptimized(benchmark::State& state) { muparserlauf(state, true); }
void BM_MuparserPlain(benchmark::State& state) { muparserlauf(state, false); }

void BM_Cxx(benchmark::State& state) {
  const beispiel& b = BEISPIELE[state.range(0)];
  state.SetLabel(b.name);
  double (*volatile f)(double) = b.cxx;  // called like a formula the program cannot know
  double xs[SPALTEN], cache[SPALTEN];
  spaltenx(xs);
  for (auto _ : state) {
    for (int c = 0; c < SPALTEN; c++) cache[c] = zeile(f(xs[c]));
    benchmark::DoNotOptimize(cache);
  }
  procolumn(state);
}

// A full bank of the longest formulas, 255 of 1023 tokens, all selected. Bank 0 is the
// chain x + 1 + x + 1 ... (every operation shifts the rest of the evaluator's copy: its
// worst case); bank 1 cycles through every operator and function.
void fuellebank(int art) {
  static int gefuellt = -1;
  if (gefuellt == art) return;
  gefuellt = art;
  const char* teile[] = {
      "x * 2",         "sin ( x )",         "x ^ 2",    "3 / ( x + 1 )", "- x", "x mod 3",
      "ata ( x - 1 )", "sqr ( | | ( x ) )", "n! ( x )", "cot ( x )",     "x"};
  megaanzahl = 0;
  for (int f = 0; f < BANK_MAX; f++) {
    std::string text = "x";
    int n = 1;
    for (int i = f;; i++) {
      std::string teil = art == 0 ? (i % 2 ? "x" : "1") : teile[i % 11];
      int dazu = 1;
      for (char ch : teil) dazu += ch == ' ';
      if (n + 1 + dazu > 1023) break;
      text += (art == 1 && i % 3 == 0 ? " - " : " + ") + teil;
      n += 1 + dazu;
    }
    for (; n + 2 <= 1023; n += 2) text += " + x";
    lade(text);
    neuformel();
  }
}

template <bool SCHNELL>
void bank(benchmark::State& state) {
  fuellebank(static_cast<int>(state.range(0)));
  double xs[SPALTEN];
  spaltenx(xs);
  static double caches[BANK_MAX][SPALTEN];
  for (auto _ : state) {
    for (int j = 0; j < megaanzahl; j++) {
      getformel(static_cast<unsigned char>(j));
      if (SCHNELL) {
        rechnespalten(xs, caches[j]);
        for (int c = 0; c < SPALTEN; c++) caches[j][c] = zeile(caches[j][c]);
      } else {
        for (int c = 0; c < SPALTEN; c++) {
          x = xs[c];
          caches[j][c] = zeile(rechne());
        }
      }
    }
    benchmark::DoNotOptimize(caches);
  }
  state.SetLabel(state.range(0) == 0 ? "chains" : "every operation");
  state.counters["tokens"] = fanzahl;
}
void BM_BankSampler(benchmark::State& state) { bank<true>(state); }
void BM_BankRechne(benchmark::State& state) { bank<false>(state); }

}  // namespace

BENCHMARK(BM_Sampler)->DenseRange(0, 4);
BENCHMARK(BM_SamplerCold)->DenseRange(0, 4);
BENCHMARK(BM_Cxx)->DenseRange(0, 4);
BENCHMARK(BM_MuparserOptimized)->DenseRange(0, 4);
BENCHMARK(BM_MuparserPlain)->DenseRange(0, 4);
BENCHMARK(BM_Rechne)->DenseRange(0, 4);
BENCHMARK(BM_BankSampler)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BankRechne)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(1);
