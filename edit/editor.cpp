// The keypad editor, and the input and drawing steps it shares with the calculator.
#include "edit/editor.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "edit/formelxy.h"
#include "edit/keypad.h"
#include "formula/bank.h"
#include "formula/rechne.h"
#include "formula/syntax.h"
#include "formula/toint.h"
#include "formula/token.h"
#include "gfx/font.h"
#include "gfx/surface.h"
#include "plot/plotter.h"
#include "shell/images.h"
#include "shell/loop.h"
#include "shell/platform.h"

// The keypad opens on the middle key.
static constexpr int STICK_START = 1;

int tab = 0;
int stickx = STICK_START;
int sticky = STICK_START;
char jetzt[9][10];
unsigned char inzahl = 0;

void editorreset() {
  tab = 0;
  stickx = STICK_START;
  sticky = STICK_START;
  std::memset(jetzt, 0, sizeof jetzt);
  inzahl = 0;
}

namespace {

// The selected key is set anew every frame from the first held direction, in this order.
struct Stickdir {
  int button;
  int column;
  int row;
};
constexpr Stickdir stickdirs[] = {
    {BTN_UPLEFT, 0, 0},    {BTN_UP, 1, 0},   {BTN_UPRIGHT, 2, 0},  {BTN_RIGHT, 2, 1},
    {BTN_DOWNRIGHT, 2, 2}, {BTN_DOWN, 1, 2}, {BTN_DOWNLEFT, 0, 2}, {BTN_LEFT, 0, 1},
};

// tab, stickx and sticky are plain globals; a value outside their range never indexes a table.
int page() { return tab >= 0 && tab <= 3 ? tab : 0; }
int column() { return stickx >= 0 && stickx <= 2 ? stickx : 1; }
int row() { return sticky >= 0 && sticky <= 2 ? sticky : 1; }

const char* pick(const Placedtext& t) { return sprache == 0 ? t.german : t.english; }
int pickx(const Placedtext& t) { return sprache == 0 ? t.xgerman : t.xenglish; }

void insert(const char* name) {
  if (check(name) == 1) neuzeichen(name);
}

void readstick() { stickkey(&stickx, &sticky); }

void presskey(const Keydef& k) {
  switch (k.action) {
    case K_TOKEN: insert(k.token); break;
    case K_FUNCTION:
      // One check for the function; in a formula with one free slot the "(" does not fit.
      if (check(k.token) == 1) {
        neuzeichen(k.token);
        neuzeichen("(");
      }
      break;
    case K_MPLUS: M = tofloat(ergebnis); break;
    case K_ANF: sel = 0; break;
    case K_A2M: {
      float kept = tofloat(ergebnis);
      ergebnis = static_cast<double>(M);
      M = kept;
      break;
    }
    case K_LEFT:
      if (sel > 0) sel--;
      break;
    case K_RIGHT:
      if (sel < fanzahl) sel++;
      break;
    case K_END: sel = fanzahl; break;
  }
}

void keypadkeys() {
  if (keys[BTN_VOLDOWN]) {
    insert("(");
    keys[BTN_VOLDOWN] = 0;
  }
  if (keys[BTN_VOLUP]) {
    insert(")");
    keys[BTN_VOLUP] = 0;
  }
  if (keys[BTN_X]) {
    fanzahl = 0;
    sel = 0;
    keys[BTN_X] = 0;
  }
  // At the start of the formula A does nothing and stays set.
  if (keys[BTN_A] && sel >= 1) {
    for (int i = sel - 1; i < fanzahl - 1; i++) {
      formel[i] = formel[i + 1];
      zahlen[i] = zahlen[i + 1];
      stellen[i] = stellen[i + 1];
    }
    fanzahl--;
    sel--;
    keys[BTN_A] = 0;
  }
  const Keydef* keys3 = keypad[page()];
  for (int k = 0; k < 9; k++) std::snprintf(jetzt[k], sizeof jetzt[k], "%s", keys3[k].label);
  if (keys[BTN_B]) {
    presskey(keys3[3 * row() + column()]);
    keys[BTN_B] = 0;
  }
}

// Whether one more decimal fits a number n with p places: at most PLACES_LIMIT places, and
// at most 15 digits before and after the point together, so that the digits shown are the
// digits typed. False for NaN, so a damaged value never grows.
bool roomfor(double n, int p) {
  return p < PLACES_LIMIT && std::fabs(n) * std::pow(10.0, p) < DIGIT_LIMIT;
}

// Number entry edits the number token before the cursor. When there is none (cursor at the
// start, or another token before it: a fresh formula opened with number entry still on, a
// check that moved the cursor) the keys are consumed and change nothing, and number entry
// stays on until Select or R.
void numberkeys() {
  bool number = sel >= 1 && sel <= fanzahl && formel[sel - 1] == T_ZAHL;
  double n = number ? zahlen[sel - 1] : 0.0;
  int p = number ? stellen[sel - 1] : 0;
  numberbuttons(number, &n, &p, &komma, 3 * row() + column() + 1);
  if (number) {
    zahlen[sel - 1] = n;
    stellen[sel - 1] = static_cast<unsigned char>(p);
  }
}

// Select switches number entry. In a full formula the new number token does not fit: Select
// is then refused, so the token before the cursor is never taken for the new number.
void togglenumber() {
  if (inzahl) {
    inzahl = 0;
    return;
  }
  unsigned short before = fanzahl;
  neuzeichen("Zahl");
  if (fanzahl == before) return;
  inzahl = 1;
  komma = 0;
  zahlen[sel - 1] = 0;
  stellen[sel - 1] = 0;
}

struct Menuline {
  const char* german;
  const char* english;
  int x, y;
  bool small;
};

// Latin-1: 0xFC is the u with umlaut.
constexpr Menuline menulines[] = {
    {"Men\xFC", "Menu", 140, 60, false},
    {"(A) f(x) zeichnen", "(A) Draw f(x)", 65, 90, false},
    {"(B) f(x) ausrechnen", "(B) Solve f(x)", 65, 105, false},
    {"(Y) Abbrechen", "(Y) Cancel", 65, 135, false},
    {"(X) ", "(X) ", 65, 165, false},
    // Five spaces leave room for the "(X) " in the large font at the same place.
    {"     Editieren beenden", "     Exit editing", 65, 165, true},
};

enum Choice { NONE, DRAW, SOLVE, CANCEL, EXIT };

// The menu runs its own loop, over the editor as it was last drawn, until a button chooses.
Choice menu() {
  keys[BTN_A] = keys[BTN_B] = keys[BTN_X] = keys[BTN_Y] = 0;
  Choice choice = NONE;
  // The menu's picture is the same on every pass (drawn over what it drew before, it
  // covers the same pixels with the same colours), so it is drawn on the first pass and
  // again only after an event (the window may have to be shown anew); the passes between
  // sleep instead of spinning.
  bool first = true;
  // The close button leaves the menu for the editor, as it leaves every screen for the one below.
  int closed = 0;
  while (choice == NONE) {
    Uint32 seen = eventcount;
    drainevents(&closed);
    if (closed) {
      choice = CANCEL;
      break;
    }
    if (first || eventcount != seen) {
      first = false;
      drawimage(screen, 60, 45, window);
      for (const Menuline& m : menulines) {
        const char* text = sprache == 0 ? m.german : m.english;
        if (m.small) outtextxyklein(screen, m.x, m.y, text);
        else outtextxy(screen, m.x, m.y, text);
      }
      imageflip(screen);
    } else {
      SDL_Delay(10);
    }
    // A later button overrides an earlier one: X wins when several are down.
    if (keys[BTN_A]) choice = DRAW;
    if (keys[BTN_B]) choice = SOLVE;
    if (keys[BTN_Y]) choice = CANCEL;
    if (keys[BTN_X]) choice = EXIT;
    inputseen();
  }
  keys[BTN_A] = keys[BTN_B] = keys[BTN_Y] = keys[BTN_X] = 0;
  return choice;
}

void editstart() {
  fehler = 0;
  fehler = checkformel();
  if (fehler != 0) return;
  switch (menu()) {
    case EXIT: done = 1; break;
    case SOLVE:
      fehler = 0;
      x = static_cast<double>(M);
      ergebnis = rechne();
      announcesolution();
      break;
    case DRAW: plottermain(); break;
    default: break;
  }
}

void drawkey(int c, int r, bool light) {
  drawimage(screen, 32 * c, 144 + 32 * r, light ? leer : voll);
  if (inzahl) {
    char digit[256];
    std::snprintf(digit, sizeof digit, "%d", 3 * r + c + 1);
    if (light) outtextxy2(screen, 32 * c + 10, 154 + 32 * r, digit);
    else outtextxy(screen, 32 * c + 10, 154 + 32 * r, digit);
    return;
  }
  // Labels are centred on the cell, 4 px left per character.
  const char* label = jetzt[3 * r + c];
  int n = 0;
  while (n < 9 && label[n] != '\0') n++;
  int lx = 32 * c + 16 - 4 * n;
  if (light) outtextxykleinwhite(screen, lx, 154 + 32 * r, label);
  else outtextxyklein(screen, lx, 154 + 32 * r, label);
}

}  // namespace

void stickkey(int* column, int* row) {
  *column = 1;
  *row = 1;
  for (const Stickdir& d : stickdirs) {
    if (keys[d.button]) {
      *column = d.column;
      *row = d.row;
      return;
    }
  }
}

void numberbuttons(bool number, double* n, int* p, int* point, int d) {
  // The part is decided once per frame: A turning on the fraction, or X turning it off,
  // acts on the later buttons of this frame from the next frame on.
  bool fraction = *point != 0;
  if (keys[BTN_B]) {
    if (!fraction) {
      // Digits beyond the limit are ignored; the test is false for NaN, so nothing grows it.
      if (number && std::fabs(*n) < DIGIT_LIMIT) *n = *n >= 0 ? 10 * *n + d : 10 * *n - d;
    } else if (number && roomfor(*n, *p)) {
      (*p)++;
      double step = d / std::pow(10.0, *p);
      *n = *n >= 0 ? *n + step : *n - step;
    }
    keys[BTN_B] = 0;
  }
  if (keys[BTN_Y]) {
    if (number) *n = -*n;
    keys[BTN_Y] = 0;
  }
  // The decimal point; in the fraction A does nothing and stays pressed.
  if (!fraction && keys[BTN_A]) {
    if (number) *point = 1;
    keys[BTN_A] = 0;
  }
  if (keys[BTN_X]) {
    if (number) {
      *n = 0;
      *p = 0;
      *point = 0;
    }
    keys[BTN_X] = 0;
  }
  // The digit 0.
  if (keys[BTN_L] || keys[BTN_CLICK]) {
    if (!fraction) {
      if (number && std::fabs(*n) < DIGIT_LIMIT) *n = 10 * *n;
    } else if (number && roomfor(*n, *p)) {
      (*p)++;
    }
    keys[BTN_L] = 0;
    keys[BTN_CLICK] = 0;
  }
}

void statusline(char* out, std::size_t size, const char* prefix, double v) {
  constexpr int LINE = 40;  // columns of the small font across the 320-px screen
  int n = std::snprintf(out, size, "%s%.10f", prefix, v);
  if (n < 0 || n > LINE) std::snprintf(out, size, "%s%.10g", prefix, v);
}

void solutionline(char* out, std::size_t size) {
  // Latin-1: 0xF6 is the o with umlaut.
  statusline(out, size, sprache == 0 ? "L\xF6sung: " : "Solution: ", ergebnis);
}

void announcesolution() {
  char line[256];
  solutionline(line, sizeof line);
  announce(line);
}

void keypadmove(void (*onstart)()) {
  // The cursor stays inside the formula whatever a caller left in it.
  if (sel < 0) sel = 0;
  if (sel > fanzahl) sel = fanzahl;

  // 1. L and R together end the screen; both still act below in this frame.
  if (keys[BTN_L] && keys[BTN_R]) done = 1;
  // 2. R ends number entry and then acts as on the keypad.
  if (keys[BTN_R] && inzahl) inzahl = 0;
  // 3., 4. R and L: next and previous page, or with Y held the cursor. Y stays held.
  if (keys[BTN_R] && !inzahl) {
    keys[BTN_R] = 0;
    if (keys[BTN_Y]) {
      if (sel < fanzahl) sel++;
    } else {
      tab = tab >= 3 ? 0 : tab + 1;
    }
  }
  if (keys[BTN_L] && !inzahl) {
    keys[BTN_L] = 0;
    if (keys[BTN_Y]) {
      if (sel > 0) sel--;
    } else {
      tab = tab <= 0 ? 3 : tab - 1;
    }
  }
  // 5. Start, in both modes.
  if (keys[BTN_START]) {
    keys[BTN_START] = 0;
    onstart();
  }
  // 6.-8.
  readstick();
  if (!inzahl) keypadkeys();
  else numberkeys();
  if (keys[BTN_SELECT]) {
    togglenumber();
    keys[BTN_SELECT] = 0;
  }
}

void keypaddraw() {
  eraseall(screen, screen ? SDL_MapRGB(screen->format, 0, 0, 0) : 0);
  for (int r = 0; r < 3; r++) {
    for (int c = 0; c < 3; c++) drawkey(c, r, false);
  }
  // The selected key again, over the others, with its label highlighted.
  drawkey(column(), row(), true);
  drawimage(screen, 224, 144, buttons);
  const Placedtext& title = inzahl ? numbertitle : pagetitle[page()];
  outtextxyklein(screen, pickx(title), title.y, pick(title));
  for (const Placedtext& t : captions[inzahl ? 1 : 0])
    outtextxyklein(screen, pickx(t), t.y, pick(t));
  drawimage(screen, 96, 144, help);

  int c = formelxy(0, 0);
  if (sel == fanzahl) outtextxy(screen, 8 * c, 0, "_");
  if (const char* text = checkmessage(fehler)) outtextxyklein(screen, 0, 85, text);
  char line[256];
  statusline(line, sizeof line, "M=", static_cast<double>(M));
  outtextxyklein(screen, 0, 100, line);
  // Latin-1: 0xF6 is the o with umlaut, 0xDF the sharp s.
  solutionline(line, sizeof line);
  outtextxyklein(screen, 0, 115, line);
  outtextxyklein(screen, 0, 130,
                 sprache == 0 ? "Achtung, x=M au\xDF"
                                "erhalb des Plotters!"
                              : "Attention, x=M out of drawing!");
  imageflip(screen);
}

int mainedit() {
  screenloop(&done, moveedit, drawedit);
  return 0;
}

void moveedit() { keypadmove(editstart); }

void drawedit() { keypaddraw(); }

const char* checkmessage(int code) {
  switch (code) {
    case 1: return sprache == 0 ? ") erwartet!" : ") expected!";
    case -1: return sprache == 0 ? "zu viele )!" : "too much )!";
    case -2: return sprache == 0 ? "Fehler an dieser Stelle!" : "Error at this point!";
    default: return nullptr;
  }
}
