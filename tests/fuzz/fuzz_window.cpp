// The window screen under any bank and any button sequence: the home window stays one the
// plotters can show, every frame draws inside the screen, and the calculator's x survives.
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
#include "window/fit.h"
#include "window/windowscreen.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  openfuzzscreen(ZUVIK_SOURCE_DIR, false);
  return 0;
}

static void check(bool ok) {
  if (!ok) std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  megaanzahl = 0;
  // The bank: up to four formulas of up to 48 tokens, any plot flag.
  int formulas = static_cast<int>(in.take(1) % 5);
  for (int i = 0; i < formulas; i++) {
    int limit = static_cast<int>(in.take(1) % 49);
    int count = 0;
    while (!in.empty() && count < limit) {
      unsigned short code = in.takecode();
      formel[count] = code;
      zahlen[count] = code == T_ZAHL ? static_cast<double>(in.take(1) % 16) : 0;
      stellen[count] = 0;
      count++;
    }
    fanzahl = static_cast<unsigned short>(count);
    neuformel();
    selected[megaanzahl - 1] = static_cast<unsigned char>(in.take(1) % 3);
  }
  sprache = static_cast<int>(in.take(1) % 3);
  // Any home window the screen could have left, then the screen as it opens.
  takehomewindow(in);
  windowpos = 0;
  windowentry = 0;
  windowdone = 0;
  windowrefused = 0;
  std::memset(keys, 0, sizeof keys);
  thetime = 1;

  const double keptx = 42.0;
  x = keptx;
  int frame = 0;
  while (!in.empty()) {
    int button = static_cast<int>(in.take(1) % BUTTON_COUNT);
    keys[button] = keys[button] ? 0 : 1;
    movewindowscreen();
    check(windowacceptable(homevonx, homebisx, homevony, homebisy));
    check(windowpos >= 0 && windowpos < WROW_COUNT);
    check(x == keptx);
    if (windowdone) windowdone = 0;
    if (++frame % 8 == 0) drawwindowscreen();
  }
  drawwindowscreen();
  return 0;
}
