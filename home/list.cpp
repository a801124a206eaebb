// The formula list, the program's home screen.
#include "home/list.h"

#include <cstdio>

#include "edit/calc.h"
#include "edit/editor.h"
#include "edit/formelxy.h"
#include "formula/bank.h"
#include "formula/syntax.h"
#include "formula/token.h"
#include "gfx/font.h"
#include "gfx/surface.h"
#include "options/options.h"
#include "plot/moreplotter.h"
#include "shell/images.h"
#include "shell/loop.h"
#include "shell/notice.h"
#include "shell/version.h"
#include "table/table.h"
#include "window/windowscreen.h"

int dazu = 0;

void listreset() { dazu = 0; }

namespace {

constexpr int ROWS = 12;     // visible formula rows
constexpr int PREVIEW = 5;   // tokens shown of each formula
constexpr int COLOURS = 15;  // colour indexes 0..14

struct Helpline {
  int y;
  const char* german;  // null: nothing in that language
  int xgerman;
  const char* english;
  int xenglish;
};

// The help panel right of x = 244. Latin-1: 0xE4 is the a with umlaut.
constexpr Helpline helppanel[] = {
    {3, "(L)+(R):", 248, "(L)+(R):", 248},     {16, "beenden", 252, nullptr, 0},
    {32, "(Select):", 244, "(Select):", 244},  {45, "ausw\xE4hlen", 244, "select", 256},
    {61, "(Volume):", 244, "(Volume):", 244},  {74, "Farben", 256, "colors", 256},
    {89, "(A): Neu", 244, "(A): New", 244},    {104, "(B): Edit", 244, "(B): Edit", 244},
    {119, "(X): Del", 244, "(X): Del", 244},   {134, "(Y): Calc", 244, "(Y): Calc", 244},
    {149, "(R): Opt.", 244, "(R): Opt.", 244}, {168, "(Start):", 244, "(Start):", 244},
    {181, "Zeichnen", 244, "Draw", 256},
};

// What A on a full bank says, German and English (Latin-1: 0xF6 is the o with umlaut).
constexpr const char* bankfull[2] = {
    "Die Bank ist voll: 255 Formeln.\nL\xF6sche eine mit (X), um Platz f\xFCr eine neue zu machen.",
    "The bank is full: 255 formulas.\nDelete one with (X) to make room for a new one."};

// Cells of the small font's row 4 drawn directly.
constexpr int ROW_SPECIAL = 4;
constexpr int COL_SWATCH0 = 3;
constexpr int COL_MORE = 18;
constexpr int COL_DOWN = 19;
constexpr int COL_UP = 20;

void drawrow(int k) {
  int i = dazu + k;
  int y = 60 + 15 * k;
  // The preview: the first five tokens of formula i in the working formula. The cursor at 6
  // lies beyond every preview, so formelxy draws neither a cursor nor a pending point.
  fanzahl = 0;
  sel = 6;
  int base = i * FORMEL_MAX;
  for (int j = 0; j < allfanzahl[i] && j < PREVIEW; j++) {
    formel[j] = allformel[base + j];
    zahlen[j] = allzahlen[base + j];
    stellen[j] = allstellen[base + j];
    fanzahl++;
  }
  char label[256];
  // 0xE0 is the selected mark, 0xE1 the unselected one.
  std::snprintf(label, sizeof label, "%c%.3i:", selected[i] == 1 ? 0xE0 : 0xE1, i + 1);
  outtextxyklein(screen, 0, y, label);
  int n = formelxy(48, y);
  if (fanzahl == PREVIEW && allfanzahl[i] > PREVIEW) {
    drawletter3(screen, 48 + 8 * n, y, COL_MORE, ROW_SPECIAL);
    n++;
  }
  drawletter3(screen, 56 + 8 * n, y, COL_SWATCH0 + farben[i], ROW_SPECIAL);
  if (i == selformel) outtextxyklein(screen, 64 + 8 * n, y, "\xE9");
}

// Whether formula i holds a token that may not stand where it stands. checkformel reports a
// parenthesis error in preference to it, but the list keeps -2 in fehler all the same.
bool tokenrefused() {
  for (int j = 0; j < fanzahl; j++) {
    if (check2(formel[j], static_cast<unsigned short>(j)) == 0) return true;
  }
  return false;
}

void plotselected() {
  for (int i = 0; i < megaanzahl; i++) {
    if (selected[i] != 1) continue;
    getformel(static_cast<unsigned char>(i));
    fehler = 0;
    if (checkformel() != 0) {
      selected[i] = 0;
      if (tokenrefused()) fehler = -2;
    }
  }
  moreplottermain();
}

}  // namespace

void draw() {
  eraseall(screen, screen ? SDL_MapRGB(screen->format, 0, 0, 0) : 0);
  drawimage(screen, 0, 0, logo);
  for (const Helpline& h : helppanel) {
    if (sprache == 0) outtextxyklein(screen, h.xgerman, h.y, h.german);
    else if (h.english) outtextxyklein(screen, h.xenglish, h.y, h.english);
  }
  drawimage(screen, 264, 200, badge);
  outtextxymini(screen, 254, 232, "Version " ZUVIK_VERSION);
  // i < megaanzahl holds whenever the invariants do; the test keeps a broken state from
  // reading beyond the bank.
  for (int k = 0; k < megaanzahl && k < ROWS && dazu + k < megaanzahl; k++) drawrow(k);
  if (megaanzahl > ROWS && dazu < megaanzahl - ROWS)
    drawletter3(screen, 225, 25, COL_DOWN, ROW_SPECIAL);
  if (megaanzahl > ROWS && dazu > 0) drawletter3(screen, 225, 5, COL_UP, ROW_SPECIAL);
  imageflip(screen);
}

void move() {
  // 1. L and R end the program, unless a sub-screen opened below clears done again.
  if (keys[BTN_L] && keys[BTN_R]) done = 1;

  // 2.-4. Plot flag and colour of the highlighted formula; with an empty bank the buttons
  // stay set.
  if (keys[BTN_SELECT] && megaanzahl > 0) {
    selected[selformel] = selected[selformel] == 1 ? 0 : 1;
    keys[BTN_SELECT] = 0;
  }
  if (keys[BTN_VOLUP] && megaanzahl > 0) {
    int c = farben[selformel] + 1;
    // A colour beyond 14 (from a damaged save file) steps back into the cycle as well.
    farben[selformel] = static_cast<unsigned char>(c > COLOURS - 1 ? 0 : c);
    keys[BTN_VOLUP] = 0;
  }
  if (keys[BTN_VOLDOWN] && megaanzahl > 0) {
    int c = farben[selformel] - 1;
    farben[selformel] = static_cast<unsigned char>(c < 0 || c > COLOURS - 1 ? COLOURS - 1 : c);
    keys[BTN_VOLDOWN] = 0;
  }

  // 5. A: a new formula. Leaving the editor always stores it, an empty one too. A full bank
  // would drop what is typed, so it says so instead of opening the editor.
  if (keys[BTN_A] && megaanzahl == BANK_MAX) {
    keys[BTN_A] = 0;
    if (done == 0) shownotice(bankfull[0], bankfull[1]);
  }
  if (keys[BTN_A]) {
    keys[BTN_A] = 0;
    fanzahl = 0;
    sel = 0;
    mainedit();
    neuformel();
    done = 0;
    saveformel();
    tellsave();
    if (selformel > ROWS - 1) dazu = selformel - (ROWS - 1);
  }

  // 6. B: edit the highlighted formula, cursor at its end.
  if (keys[BTN_B] && megaanzahl > 0) {
    keys[BTN_B] = 0;
    getformel(selformel);
    sel = fanzahl;
    mainedit();
    setformel(selformel);
    done = 0;
    saveformel();
    tellsave();
  }

  // 7. Y: the calculator, on an empty formula that is not stored.
  if (keys[BTN_Y]) {
    keys[BTN_Y] = 0;
    fanzahl = 0;
    sel = 0;
    maincalc();
    done = 0;
  }

  // 8. R: options; with L held as well done is set and the program ends instead.
  if (keys[BTN_R] && done == 0) {
    keys[BTN_R] = 0;
    mainoptions();
  }

  // 9. Down scrolls only when the highlight would leave the bottom row.
  if (keys[BTN_DOWNLEFT] || keys[BTN_DOWN] || keys[BTN_DOWNRIGHT]) {
    if (selformel < megaanzahl - 1) selformel++;
    if (selformel > ROWS - 1) dazu = selformel - (ROWS - 1);
    keys[BTN_DOWNLEFT] = keys[BTN_DOWN] = keys[BTN_DOWNRIGHT] = 0;
  }

  // 10. Up moves the view only once the highlight is above the last full page, and then puts
  // it on the top row (signed: never true with 12 formulas or fewer).
  if (keys[BTN_UPLEFT] || keys[BTN_UP] || keys[BTN_UPRIGHT]) {
    if (selformel > 0) selformel--;
    if (selformel < megaanzahl - ROWS) dazu = selformel;
    keys[BTN_UPLEFT] = keys[BTN_UP] = keys[BTN_UPRIGHT] = 0;
  }

  // 11. X: delete; the highlight moves to the formula before, the view with it. The save
  // file learns of it at the next write.
  if (keys[BTN_X]) {
    keys[BTN_X] = 0;
    delformel(selformel);
    if (dazu > 0) dazu--;
    if (selformel > 0) selformel--;
  }

  // 12. Start: deselect what fails the check, then plot the rest.
  if (keys[BTN_START]) {
    keys[BTN_START] = 0;
    plotselected();
  }

  // 13. Right: the table of values for the highlighted formula. L and R held as well quit
  // instead, as they do before the options.
  if (keys[BTN_RIGHT] && megaanzahl > 0 && done == 0) {
    keys[BTN_RIGHT] = 0;
    maintable();
  }

  // 14. Left: the window screen, where the plotters' home window is chosen.
  if (keys[BTN_LEFT] && done == 0) {
    keys[BTN_LEFT] = 0;
    mainwindowscreen();
  }
}
