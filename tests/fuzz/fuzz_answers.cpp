// Points of interest on arbitrary formulas (any token codes, checked or not) in any
// window: no crash, no undefined behaviour, every search ends within its budget (and the
// bisection it was in when the budget ran out), every point lies in the window, and its y
// is the evaluator's value at its x.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "formula/rechne.h"
#include "formula/token.h"
#include "fuzz_input.h"
#include "plot/answers.h"

// Whether y is what `rechne` gives for the working formula `f` at x (NaN for NaN).
static bool evaluators(const unsigned short* f, const double* z, int n, double px, double y) {
  std::memcpy(formel, f, sizeof(formel[0]) * n);
  std::memcpy(zahlen, z, sizeof(zahlen[0]) * n);
  fanzahl = static_cast<unsigned short>(n);
  x = px;
  double r = rechne();
  return (r != r && y != y) || r == y;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  unsigned flags = static_cast<unsigned>(in.take(1));
  double von = -6, bis = 6;
  if (flags & 1) {
    von = in.takedouble();
    bis = in.takedouble();
  } else if (flags & 2) {
    von = -static_cast<double>(in.take(1));
    bis = static_cast<double>(in.take(1)) / 8;
  }
  ergebnis = 0.5;
  M = 0.1f;
  double ab = flags & 4 ? in.takedouble() : von;
  in.takeformel();

  // Up to three curves: the formula, and its first half and first third (other formulas
  // of the same pieces, which meet it now and then).
  static unsigned short f[3][FORMEL_MAX];
  static double z[3][FORMEL_MAX];
  int n[3];
  int full = fanzahl;
  int curves = 1 + static_cast<int>((flags >> 3) % 3);
  for (int k = 0; k < curves; k++) {
    n[k] = full / (k + 1);
    std::memcpy(f[k], formel, sizeof f[k]);
    std::memcpy(z[k], zahlen, sizeof z[k]);
  }

  double xs[SPALTEN];
  double w = std::fabs(bis - von);
  for (int c = 0; c < SPALTEN; c++) xs[c] = (c * w) / 240 + von;
  static antwortlage l;
  antwortbeginn(&l, xs, std::fmin(von, bis), std::fmax(von, bis));
  for (int k = 0; k < curves; k++) {
    std::memcpy(formel, f[k], sizeof f[k]);
    std::memcpy(zahlen, z[k], sizeof z[k]);
    fanzahl = static_cast<unsigned short>(n[k]);
    antwortkurve(&l);
  }
  // A small budget, so that a run stays short and the budget's end is reached often.
  l.budget = 3000;
  // What a search may spend beyond its budget: the bisections under way when it runs out.
  long longest = 1;
  for (const punktprogramm& p : l.kurven)
    longest = std::max(longest, static_cast<long>(p.schritte.size()) + ANSWER_COST_FIXED);
  const long bound = l.budget + 2000 * longest;

  for (int nur = -1; nur < curves; nur++) {
    l.auswertungen = 0;
    antwort a;
    bool found = naechsteantwort(&l, nur, ab, &a);
    if (l.work > bound) std::abort();
    if (!found) continue;
    if (!(a.x >= l.von && a.x <= l.bis)) std::abort();
    if (a.kurve < 0 || a.kurve >= curves) std::abort();
    if (nur >= 0 && a.kurve != nur && a.andere != nur) std::abort();
    // An empty formula keeps whatever the evaluator last gave: its value is not a function of x.
    if (n[a.kurve] > 0 && !evaluators(f[a.kurve], z[a.kurve], n[a.kurve], a.x, a.y)) std::abort();
  }
  if (flags & 128) {
    l.auswertungen = 0;
    std::vector<antwort> all = alleantworten(&l, -1);
    if (l.work > bound * SPALTEN) std::abort();
    for (size_t i = 1; i < all.size(); i++)
      if (!(all[i].x > all[i - 1].x)) std::abort();
  }
  return 0;
}
