// The evaluator on token sequences of any codes, checked or not, with any x, Ans and M.
// It must end, stay inside its copy, leave the working formula alone, and never depend
// on what an earlier call left in the copy.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "formula/rechne.h"
#include "fuzz_input.h"

static void leftovers(unsigned short code, double value) {
  for (int i = 0; i < 1024; i++) {
    myformel[i] = code;
    myzahlen[i] = value;
  }
  myfanzahl = 1024;
}

static std::uint64_t bitsof(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  unsigned flags = static_cast<unsigned>(in.take(1));
  x = flags & 1 ? in.takedouble() : static_cast<double>(in.take(1));
  ergebnis = flags & 2 ? in.takedouble() : 0.5;
  M = flags & 4 ? in.takefloat() : 0.1f;
  int from = static_cast<int>(static_cast<std::int16_t>(in.take(2)));
  int to = static_cast<int>(static_cast<std::int16_t>(in.take(2)));
  int fn = static_cast<int>(in.take(2));
  in.takeformel();
  if (flags & 8 && fanzahl == FORMEL_MAX) fanzahl = 0xFFFF;  // a count no keypad makes

  static unsigned short codes[1024];
  static double values[1024];
  std::memcpy(codes, formel, sizeof codes);
  std::memcpy(values, zahlen, sizeof values);
  const unsigned short count = fanzahl;
  const int tokens = count > FORMEL_MAX ? FORMEL_MAX : count;

  // The leftover that once crashed the reduction: "-" tokens behind the formula.
  leftovers(T_MINUS, 7.0);
  double first = rechne();
  if (myfanzahl > tokens) std::abort();
  if (fanzahl != count || std::memcmp(codes, formel, sizeof codes) ||
      std::memcmp(values, zahlen, sizeof values)) {
    std::abort();
  }
  if (tokens > 0) {
    leftovers(T_ZAHL, -3.25);
    double second = rechne();
    if (bitsof(first) != bitsof(second)) std::abort();
  }

  // rechne2 on its own, with any range and function, on a fresh copy of the formula.
  std::memcpy(myformel, formel, sizeof(myformel[0]) * tokens);
  std::memcpy(myzahlen, zahlen, sizeof(myzahlen[0]) * tokens);
  myfanzahl = static_cast<unsigned short>(tokens);
  rechne2(from, to, fn);
  if (myfanzahl > tokens) std::abort();
  return 0;
}
