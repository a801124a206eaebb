#include "edit/entryline.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "edit/keypad.h"
#include "formula/bank.h"
#include "gfx/font.h"
#include "gfx/surface.h"
#include "shell/images.h"
#include "shell/loop.h"

namespace {

// The number typed so far, as the editor's number entry builds it.
double entryn = 0;
int entryp = 0;
int entrypoint = 0;
// Kept apart from the value, since a typed 0 and an empty line both leave entryn at 0.
bool entrytyped = false;

struct Words {
  const char* german;
  const char* english;
};
// The help beside the digit pad, then the refusal without a number; Latin-1 (0xF6 o with umlaut).
constexpr Words texts[5] = {
    {"Steuerkreuz und B: Ziffer", "Stick and B: digit"},
    {"L: Ziffer 0   Y: +/-", "L: digit 0   Y: +/-"},
    {"A: Komma   X: l\xF6schen", "A: point   X: clear"},
    {"Start: OK   Select: Abbruch", "Start: OK   Select: cancel"},
    {"Keine Zahl eingegeben!", "No number typed!"},
};

const char* say(int t) { return sprache == 0 ? texts[t].german : texts[t].english; }

}  // namespace

void entrybegin() {
  entryn = 0;
  entryp = 0;
  entrypoint = 0;
  entrytyped = false;
}

// Select is tested first: with both held the entry is cancelled, and Start stays set.
int entryinput() {
  if (keys[BTN_SELECT]) {
    keys[BTN_SELECT] = 0;
    return ENTRY_CANCELLED;
  }
  if (keys[BTN_START]) {
    keys[BTN_START] = 0;
    return ENTRY_ACCEPTED;
  }
  int column, row;
  stickkey(&column, &row);
  // Read before numberbuttons runs, because it clears the buttons it acts on.
  bool digit = keys[BTN_B] != 0;
  bool zero = keys[BTN_L] || keys[BTN_CLICK];
  bool clear = keys[BTN_X] != 0;
  bool any = digit || zero || clear || keys[BTN_Y] || keys[BTN_A];
  numberbuttons(true, &entryn, &entryp, &entrypoint, 3 * row + column + 1);
  // X acts after B and before the digit 0, as in the editor.
  if (clear) entrytyped = zero;
  else if (digit || zero) entrytyped = true;
  // Tells of buttons, not of a number: Y alone gives ENTRY_TYPED while entrytyped stays false.
  return any ? ENTRY_TYPED : ENTRY_IDLE;
}

bool entryhasnumber() { return entrytyped; }
double entryvalue() { return entryn; }
const char* entrynonumber() { return say(4); }

void entrydraw(int top, int bottom, const char* name, const char* message) {
  fillrect(screen, 0, top, 320, bottom - top, mapcolour(screen, 0, 0, 0));
  fillrect(screen, 0, top, 320, 1, mapcolour(screen, 128, 128, 128));
  char text[96];
  char number[64] = "";
  if (entrytyped) std::snprintf(number, sizeof number, "%.*f", entryp, entryn);
  if (entrypoint && entryp == 0) std::strncat(number, ".", sizeof number - std::strlen(number) - 1);
  std::snprintf(text, sizeof text, "%s = %s", name, number);
  outtextxyklein(screen, 0, top + 5, text);
  // The digit pad: the held direction picks the digit, as on the editor's keypad.
  int column, row;
  stickkey(&column, &row);
  for (int r = 0; r < 3; r++) {
    for (int c = 0; c < 3; c++) {
      int px = 8 + 16 * c;
      int py = top + 21 + 14 * r;
      if (c == column && r == row)
        fillrect(screen, px - 2, py - 1, 12, 15, mapcolour(screen, 64, 64, 64));
      char d[2] = {static_cast<char>('1' + 3 * r + c), '\0'};
      outtextxyklein(screen, px, py, d);
    }
  }
  for (int i = 0; i < 4; i++) outtextxymini(screen, 64, top + 22 + 10 * i, say(i));
  if (message) outtextxyklein(screen, 0, top + 64, message);
}
