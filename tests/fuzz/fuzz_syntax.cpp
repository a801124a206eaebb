// The syntax check on token sequences of any codes, and the evaluator on every sequence
// the check lets through: a checked formula always reduces to a single number.
#include <cstdint>
#include <cstdlib>

#include "formula/rechne.h"
#include "formula/syntax.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  unsigned short probecode = in.takecode();
  unsigned short probepos = static_cast<unsigned short>(in.take(2));
  in.takeformel();

  int single = check2(probecode, probepos);
  if (single != 0 && single != 1) std::abort();

  const int count = fanzahl;
  sel = count;
  int result = checkformel();

  // The first refused token, and the parentheses, worked out here once more.
  int refused = -1;
  for (int i = 0; i < count && refused < 0; i++) {
    if (!check2(formel[i], static_cast<unsigned short>(i))) refused = i;
  }
  int depth = 0;
  bool below = false;
  for (int i = 0; i < count; i++) {
    if (formel[i] == T_AUF) depth++;
    if (formel[i] == T_ZU && --depth < 0) below = true;
  }
  int want = below ? -1 : depth > 0 ? 1 : refused >= 0 ? -2 : 0;
  if (result != want) std::abort();
  if (sel != (refused >= 0 ? refused : count)) std::abort();

  if (result == 0 && count > 0) {
    rechne();
    if (myfanzahl != 1 || myformel[0] != T_ZAHL) std::abort();
  }
  return 0;
}
