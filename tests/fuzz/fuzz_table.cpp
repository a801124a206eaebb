// The table of values under any bank and any button sequence: its state stays within its
// bounds, every frame draws inside the screen, and the calculator's x survives the drawing.
#include <SDL.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "formula/bank.h"
#include "formula/rechne.h"
#include "formula/token.h"
#include "fuzz_screen.h"
#include "gfx/font.h"
#include "plot/plotwindow.h"
#include "shell/images.h"
#include "shell/loop.h"
#include "table/table.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  openfuzzscreen(ZUVIK_SOURCE_DIR, false);
  return 0;
}

static void check(bool ok) {
  if (!ok) std::abort();
}

static void checkbounds() {
  check(tabstep != 0 && std::isfinite(tabstep));
  check(std::isfinite(tabstart));
  check(tabrow <= TABLE_ROW_LIMIT && tabrow >= -TABLE_ROW_LIMIT);
  check(std::isfinite(tablex(tabrow)));
  check(tabtop <= tabrow && tabrow - tabtop < TABLE_ROWS);
  check(tabcol >= 0);
  check(tabentry >= 0 && tabentry <= 2);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  // As the program starts: an empty bank, the table as it first opens, nothing held.
  bankreset();
  tablereset();
  loopreset();

  // The bank: up to six formulas of up to 64 tokens, any colour byte, any plot flag.
  int formulas = static_cast<int>(in.take(1) % 7);
  for (int i = 0; i < formulas; i++) {
    takeshortformula(in, static_cast<int>(in.take(1) % 65));
    neuformel();
    farben[megaanzahl - 1] = static_cast<unsigned char>(in.take(1));
    selected[megaanzahl - 1] = static_cast<unsigned char>(in.take(1) % 3);
  }
  selformel = static_cast<unsigned char>(in.take(1));
  sprache = static_cast<int>(in.take(1) % 3);
  movebreak = static_cast<int>(in.take(1) % 5);
  double start = in.takedouble();
  double step = in.takedouble();
  if (std::isfinite(start)) tabstart = start;
  if (std::isfinite(step) && step != 0) tabstep = step;
  if (!std::isfinite(tablex(0))) tabstart = 0;
  thetime = 1;

  const double keptx = 42.0;
  x = keptx;
  int frame = 0;
  while (!in.empty()) {
    unsigned b = static_cast<unsigned>(in.take(1));
    int button = static_cast<int>(b % BUTTON_COUNT);
    keys[button] = keys[button] ? 0 : 1;
    // A frame covers one tick mostly, and now and then a long stall.
    unsigned t = static_cast<unsigned>(in.take(1));
    thetime = t < 250 ? t % 4 : 1000.0 * (t - 249);
    movetable();
    checkbounds();
    if (tabdone) tabdone = 0;  // X, Start, L and R: the list opens it again
    if (++frame % 8 == 0) {
      drawtable();
      check(x == keptx);
    }
  }
  drawtable();
  check(x == keptx);
  return 0;
}
