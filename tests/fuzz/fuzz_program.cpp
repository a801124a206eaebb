// The compiled sampler against the evaluator on token sequences of any codes, checked or
// not, with any window, Ans, M and leftovers in the evaluator's copy: the same bits in
// every column, the same x and the same private copy afterwards, slot for slot.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "formula/program.h"
#include "formula/rechne.h"
#include "fuzz_input.h"

static std::uint64_t bitsof(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

struct kopie {
  unsigned short formel[1024];
  double zahlen[1024];
  unsigned short anzahl;
  double x;
};

static void merke(kopie& k) {
  std::memcpy(k.formel, myformel, sizeof k.formel);
  std::memcpy(k.zahlen, myzahlen, sizeof k.zahlen);
  k.anzahl = myfanzahl;
  k.x = x;
}

static void setze(const kopie& k) {
  std::memcpy(myformel, k.formel, sizeof k.formel);
  std::memcpy(myzahlen, k.zahlen, sizeof k.zahlen);
  myfanzahl = k.anzahl;
  x = k.x;
}

static bool gleich(const kopie& a, const kopie& b) {
  if (a.anzahl != b.anzahl || bitsof(a.x) != bitsof(b.x)) return false;
  for (int i = 0; i < 1024; i++) {
    if (a.formel[i] != b.formel[i] || bitsof(a.zahlen[i]) != bitsof(b.zahlen[i])) return false;
  }
  return true;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  unsigned flags = static_cast<unsigned>(in.take(1));
  // The window: the plotters' start window, or any two doubles (NaN and infinite x too).
  double von = -6, bis = 6;
  if (flags & 1) {
    von = in.takedouble();
    bis = in.takedouble();
  }
  ergebnis = flags & 2 ? in.takedouble() : 0.5;
  M = flags & 4 ? in.takefloat() : 0.1f;
  double leftover = in.takedouble();
  in.takeformel();
  if (flags & 8 && fanzahl == FORMEL_MAX) fanzahl = 0xFFFF;  // a count no keypad makes

  double xs[SPALTEN];
  double w = std::fabs(bis - von);
  for (int c = 0; c < SPALTEN; c++) xs[c] = (c * w) / 240 + von;

  // Leftovers in the copy, which neither way may read.
  static kopie vorher, langsam, schnell;
  for (int i = 0; i < 1024; i++) {
    myformel[i] = static_cast<unsigned short>(flags & 16 ? T_MINUS : T_ZAHL);
    myzahlen[i] = leftover;
  }
  myfanzahl = 1024;
  merke(vorher);

  static double erwartet[SPALTEN], werte[SPALTEN];
  for (int c = 0; c < SPALTEN; c++) {
    x = xs[c];
    erwartet[c] = rechne();
  }
  merke(langsam);

  // Twice: once derived, once from the kept program.
  for (int runde = 0; runde < 2; runde++) {
    setze(vorher);
    rechnespalten(xs, werte);
    merke(schnell);
    for (int c = 0; c < SPALTEN; c++) {
      if (bitsof(erwartet[c]) != bitsof(werte[c])) std::abort();
    }
    if (!gleich(langsam, schnell)) std::abort();
  }
  return 0;
}
