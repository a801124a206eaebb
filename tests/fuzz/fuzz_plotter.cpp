// Both plotters under any bank, any home window and any button sequence, with the whole
// program: the cross-hair's tools (slope, tangent, area) live only while it is snapped, the
// area's work stays within its bound and its value is a finite number where it is one, and
// every frame draws inside the screen. R is left out: the options screen runs a loop of
// its own, which waits for events this target does not send.
#include <SDL.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "formula/area.h"
#include "formula/bank.h"
#include "formula/rechne.h"
#include "formula/syntax.h"
#include "formula/token.h"
#include "fuzz_screen.h"
#include "gfx/font.h"
#include "options/options.h"
#include "plot/areamark.h"
#include "plot/crosshair.h"
#include "plot/moreplotter.h"
#include "plot/plotscreen.h"
#include "plot/plotter.h"
#include "plot/plotwindow.h"
#include "plot/tangent.h"
#include "shell/images.h"
#include "shell/loop.h"
#include "window/fit.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  openfuzzscreen(ZUVIK_SOURCE_DIR, true);
  openplotter();
  if (!plotter) std::abort();
  return 0;
}

static void check(bool ok) {
  if (!ok) std::abort();
}

// Curves of every kind the tools meet: smooth, with corners, jumps, poles, domain edges,
// single-precision pieces; each as op(x) * c, with c small or any double.
static void takeshape(FuzzInput& in, unsigned kind) {
  static const unsigned short ops[] = {T_SIN, T_COS, T_TAN, T_SQR, T_ABS, T_LN,  T_LOG,
                                       T_INT, T_RND, T_SGN, T_FAK, T_ATA, T_ASI, 0};
  constexpr unsigned OPS = sizeof ops / sizeof ops[0];
  unsigned short op = ops[kind % OPS];
  int n = 0;
  auto put = [&](unsigned short code, double value) {
    formel[n] = code;
    zahlen[n] = value;
    stellen[n] = 0;
    n++;
  };
  unsigned b = static_cast<unsigned>(in.take(1));
  double c = b == 0xFF ? in.takedouble() : static_cast<double>(b % 16) - 4;
  if (op != 0) {
    put(op, 0);
    put(T_AUF, 0);
  }
  put(T_X, 0);
  if (kind / OPS % 2 == 1) {  // and a power or a quotient of x
    put(kind / OPS % 4 == 1 ? T_HOCH : T_DURCH, 0);
    put(T_ZAHL, 2);
  }
  if (op != 0) put(T_ZU, 0);
  put(T_MAL, 0);
  put(T_ZAHL, c);
  if (kind / OPS % 3 == 2) {  // moved up or down
    put(T_MINUS, 0);
    put(T_ZAHL, 1);
  }
  fanzahl = static_cast<unsigned short>(n);
  sel = n;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  bankreset();
  loopreset();
  plotwindowreset();
  plotterreset();
  moreplotterreset();
  crosshairreset();
  areamarkreset();
  tangentreset();
  resethomewindow();

  // The bank: one to four formulas, most of them a curve of some shape scaled by a number,
  // the others up to 40 tokens of anything; as the list does before it plots, a marked
  // formula that does not check out loses its mark.
  int formulas = static_cast<int>(in.take(1) % 4) + 1;
  for (int i = 0; i < formulas; i++) {
    unsigned kind = static_cast<unsigned>(in.take(1));
    if (kind < 192) takeshape(in, kind);
    else takeshortformula(in, static_cast<int>(in.take(1) % 41));
    neuformel();
    farben[megaanzahl - 1] = static_cast<unsigned char>(in.take(1) % 15);
    selected[megaanzahl - 1] = static_cast<unsigned char>(in.take(1) % 2);
    if (checkformel() != 0) selected[megaanzahl - 1] = 0;
  }
  // The single plotter plots the working formula, which the editor checks first.
  bool single = in.take(1) % 2 == 1;
  if (single) {
    takeshortformula(in, static_cast<int>(in.take(1) % 41));
    if (checkformel() != 0) single = false;
  }
  sprache = static_cast<int>(in.take(1) % 3);
  drawmode = static_cast<int>(in.take(1) % 3);
  movebreak = static_cast<int>(in.take(1) % 3) + 1;
  takehomewindow(in);
  void (*input)() = single ? moveplotter : moremoveplotter;
  void (*draw)() = single ? drawplotter : moredrawplotter;
  resetwindow();
  xx = yy = 120;
  neuplottern = 1;
  drawdone = 0;
  thetime = 1;

  // Most bytes toggle any button; the rest press one of those the cross-hair's tools use,
  // so that snapping, marking and the tangent come up within a few frames.
  static const int tools[] = {BTN_SELECT, BTN_A,  BTN_B,    BTN_CLICK, BTN_A,      BTN_B, BTN_RIGHT,
                              BTN_LEFT,   BTN_UP, BTN_DOWN, BTN_CLICK, BTN_SELECT, BTN_Y};
  constexpr unsigned TOOLS = sizeof tools / sizeof tools[0];
  int frame = 0;
  while (!in.empty()) {
    unsigned code = static_cast<unsigned>(in.take(1));
    if (code < BUTTON_COUNT * 8) {
      int button = static_cast<int>(code % BUTTON_COUNT);
      if (button != BTN_R) keys[button] = keys[button] ? 0 : 1;
    } else {
      keys[tools[code % TOOLS]] = 1;
    }
    unsigned t = static_cast<unsigned>(in.take(1));
    thetime = t < 240 ? t % 4 : 50.0 * (t - 239);
    input();
    drawdone = 0;  // X and Start: the plotter is opened again
    // The tools belong to the snapped cross-hair, and are gone when it is free.
    if (!snaptools()) check(areamarks() == 0 && !tangenton());
    check(areamarks() >= 0 && areamarks() <= 2);
    if (areamarks() > 0) {
      arearesult r = areanow();
      check(r.evaluations <= AREA_EVALUATIONS + 200);
      check(r.verdict != AREA_VALUE || std::isfinite(r.value));
    }
    if (++frame % 4 == 0) draw();
    neuplottern = 0;
  }
  draw();
  std::memset(keys, 0, sizeof keys);
  return 0;
}
