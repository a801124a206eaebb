// Drives saveformel hard, for the crash-safety tests of the save file.
//
//   savestress loop        saves bank A, bank B, bank A, ... until killed; prints a line per save
//   savestress write A|B   saves bank A (or B) once, prints "saved", exits 0
//   savestress read        reads zuvik.dat and prints which bank it holds: "A", "B" or "other"
//
// Everything happens in the working directory, as in the program. The two banks are large
// (a save takes long enough to be interrupted) and differ in every part of the file: count,
// token counts, codes, values, places, colours, flags and the three settings.
#include <cstdio>
#include <cstring>

#include "formula/bank.h"
#include "formula/token.h"
#include "shell/ending.h"

namespace {

// A small generator of its own, so the banks never depend on the C library's rand.
struct Lcg {
  unsigned long long state;
  unsigned next(unsigned range) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<unsigned>((state >> 33) % range);
  }
};

// Codes a formula of the banks is made of: every class, numbers most often.
constexpr unsigned short codes[] = {T_ZAHL, T_ZAHL,  T_ZAHL, T_X,   T_PLUS, T_MINUS,
                                    T_MAL,  T_DURCH, T_HOCH, T_MOD, T_AUF,  T_ZU,
                                    T_PI,   T_E,     T_SIN,  T_ACT, T_ANS,  T_M};

struct BankShape {
  unsigned long long seed;
  int formulas;
  int sprache;
  double prozent;
  int drawmode;
};

constexpr BankShape bankA = {1, 255, 0, 0.25, 0};
constexpr BankShape bankB = {2, 190, 1, 0.1, 1};

void build(const BankShape& shape) {
  Lcg rng{shape.seed};
  megaanzahl = 0;
  for (int i = 0; i < shape.formulas; i++) {
    // Mostly long formulas, some empty and some full, so the file is a few hundred kilobytes.
    int count = static_cast<int>(rng.next(4)) == 0 ? static_cast<int>(rng.next(3)) * 512
                                                   : static_cast<int>(rng.next(FORMEL_MAX + 1));
    fanzahl = static_cast<unsigned short>(count);
    for (int j = 0; j < count; j++) {
      formel[j] = codes[rng.next(sizeof codes / sizeof codes[0])];
      zahlen[j] = static_cast<double>(rng.next(2000000)) / 1000.0 - 1000.0;
      stellen[j] = static_cast<unsigned char>(rng.next(4));
    }
    neuformel();
    farben[i] = static_cast<unsigned char>(rng.next(15));
    selected[i] = static_cast<unsigned char>(rng.next(2));
  }
  sprache = shape.sprache;
  prozent = shape.prozent;
  drawmode = shape.drawmode;
}

// The settings and the count as read from the file.
struct Snapshot {
  unsigned char count;
  int sprache, drawmode;
  double prozent;
};

// True when the bank in memory (just read) is the bank `shape` builds, in every field the
// file holds: value and places only for number tokens, which are the only ones that carry them.
bool same(const BankShape& shape) {
  static unsigned short codes2[255 * 1024];
  static double values2[255 * 1024];
  static unsigned char places2[255 * 1024];
  static unsigned short counts2[255];
  static unsigned char colours2[255], flags2[255];
  Snapshot read{megaanzahl, sprache, drawmode, prozent};
  std::memcpy(codes2, allformel, sizeof codes2);
  std::memcpy(values2, allzahlen, sizeof values2);
  std::memcpy(places2, allstellen, sizeof places2);
  std::memcpy(counts2, allfanzahl, sizeof counts2);
  std::memcpy(colours2, farben, sizeof colours2);
  std::memcpy(flags2, selected, sizeof flags2);
  build(shape);
  if (read.count != megaanzahl || read.sprache != sprache || read.drawmode != drawmode ||
      std::memcmp(&read.prozent, &prozent, sizeof prozent) != 0)
    return false;
  for (int i = 0; i < megaanzahl; i++) {
    if (counts2[i] != allfanzahl[i] || colours2[i] != farben[i] || flags2[i] != selected[i])
      return false;
    for (int j = 0; j < allfanzahl[i]; j++) {
      int k = i * FORMEL_MAX + j;
      if (codes2[k] != allformel[k]) return false;
      if (allformel[k] == T_ZAHL && (std::memcmp(&values2[k], &allzahlen[k], sizeof(double)) != 0 ||
                                     places2[k] != allstellen[k]))
        return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // As the program does: a write beyond the file-size limit fails instead of killing.
  ignorewritesignals();
  const char* mode = argc > 1 ? argv[1] : "";
  if (std::strcmp(mode, "loop") == 0) {
    for (unsigned long long n = 0;; n++) {
      build(n % 2 == 0 ? bankA : bankB);
      saveformel();
      // One line per finished save, so the test can aim its kill at a later save.
      std::printf("%llu\n", n);
      std::fflush(stdout);
    }
  }
  if (std::strcmp(mode, "write") == 0 && argc > 2) {
    build(argv[2][0] == 'B' ? bankB : bankA);
    saveformel();
    // Still here after a save that could not be written: say so, so the caller knows it ran on.
    std::puts("saved");
    return 0;
  }
  if (std::strcmp(mode, "read") == 0) {
    bankreset();
    openformel();
    bool a = same(bankA);
    bankreset();
    openformel();
    bool b = same(bankB);
    std::puts(a ? "A" : b ? "B" : "other");
    return 0;
  }
  std::fprintf(stderr, "usage: savestress loop | write A|B | read\n");
  return 2;
}
