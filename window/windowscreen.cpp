/*
 * Lets the user edit the home window, the four bounds homevonx, homebisx, homevony and homebisy,
 * on a list of rows. movewindowscreen reads the keys and passes A to act, which opens the entry
 * line for a bound or runs an action. While windowentry is set, keys go to moveentry instead, and
 * an accepted number reaches the bounds through sethomebound. A refused change leaves the bounds
 * alone and sets windowrefused, which drawwindowscreen turns into a message.
 */
#include "window/windowscreen.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "edit/entryline.h"
#include "formula/bank.h"
#include "formula/program.h"
#include "formula/rechne.h"
#include "formula/syntax.h"
#include "formula/token.h"
#include "gfx/font.h"
#include "gfx/surface.h"
#include "plot/plotwindow.h"
#include "shell/images.h"
#include "shell/loop.h"
#include "window/fit.h"

int windowpos = 0;
int windowdone = 0;
int windowentry = 0;
int windowrefused = WREFUSE_NONE;

namespace {

struct Words {
  const char* german;
  const char* english;
};
// Latin-1: 0xFC u with umlaut.
enum Text { TITLE, FITY, EQUAL, STANDARD, BACK, HELP, ORDER, NOVALUES, NOEQUAL, TEXTS };
// Entries must stand in the order of Text. The literals split after \xfc because a hex escape
// takes in following hex digits, so the c of "ck" would join it.
constexpr Words texts[TEXTS] = {
    {"Plotfenster", "Plot window"},
    {"y an Kurven anpassen", "Fit y to the curves"},
    {"Gleiche Achsen", "Equal axes"},
    {"Standard -6..6", "Standard -6..6"},
    {"Zur\xfc"
     "ck",
     "Back"},
    {"^v:Zeile  A:eingeben/ausf\xfchren  X,Start:zur\xfc"
     "ck",
     "^v:row  A:type/do  X,Start:back"},
    {"min muss kleiner als max sein!", "min must be less than max!"},
    {"Keine Kurve hat hier Werte!", "No curve has values here!"},
    {"Gleiche Achsen gehen hier nicht!", "Equal axes do not fit here!"},
};
const char* say(Text t) { return sprache == 0 ? texts[t].german : texts[t].english; }

// The bound names as the plotters' legend writes them.
constexpr const char* boundnames[4] = {"x min", "x max", "y min", "y max"};

// Any row outside the first three yields homebisy, so callers check the row first.
double* homebound(int row) {
  switch (row) {
    case WROW_XMIN: return &homevonx;
    case WROW_XMAX: return &homebisx;
    case WROW_YMIN: return &homevony;
    default: return &homebisy;
  }
}

void act(int row) {
  windowrefused = WREFUSE_NONE;
  if (row <= WROW_YMAX) {
    windowentry = 1;
    entrybegin();
  } else if (row == WROW_FITY) {
    if (!fithomey()) windowrefused = WREFUSE_NOVALUES;
  } else if (row == WROW_EQUAL) {
    if (!equalhomeaxes()) windowrefused = WREFUSE_EQUAL;
  } else if (row == WROW_STANDARD) {
    resethomewindow();
  } else {
    windowdone = 1;
  }
}

void moveentry() {
  switch (entryinput()) {
    case ENTRY_CANCELLED: windowentry = 0; break;
    case ENTRY_TYPED: windowrefused = WREFUSE_NONE; break;
    case ENTRY_ACCEPTED:
      // A refused number leaves the entry line open for correction. windowpos still names the row
      // being typed, since the arrows don't reach the list during entry.
      if (!entryhasnumber()) {
        windowrefused = WREFUSE_NONUMBER;
      } else if (!sethomebound(windowpos, entryvalue())) {
        windowrefused = WREFUSE_ORDER;
      } else {
        windowrefused = WREFUSE_NONE;
        windowentry = 0;
      }
      break;
    default: break;
  }
}

const char* refusaltext() {
  switch (windowrefused) {
    case WREFUSE_NONUMBER: return entrynonumber();
    case WREFUSE_ORDER: return say(ORDER);
    case WREFUSE_NOVALUES: return say(NOVALUES);
    case WREFUSE_EQUAL: return say(NOEQUAL);
    default: return nullptr;
  }
}

}  // namespace

// Samples the curves at the plot's columns and takes over their y range. With x from 0 to 4,
// column 120 is sampled at 120 * 4 / 240 + 0 = 2.
bool fithomey() {
  // Each plotted formula passes through the working formula, the list's scratch space;
  // x is the calculator's and is given back.
  static double values[BANK_MAX][SPALTEN];
  const double* curves[BANK_MAX];
  double xs[SPALTEN];
  double w = homebisx - homevonx;
  for (int c = 0; c < SPALTEN; c++) xs[c] = (c * w) / 240 + homevonx;
  double keptx = x;
  int n = 0;
  for (int j = 0; j < megaanzahl && j < BANK_MAX; j++) {
    if (selected[j] != 1) continue;
    getformel(static_cast<unsigned char>(j));
    // Empty formulas and those failing the syntax check are skipped; n counts just the evaluated
    // ones, so curves has no gaps.
    if (fanzahl == 0 || checkformel() != 0) continue;
    rechnespalten(xs, values[n]);
    curves[n] = values[n];
    n++;
  }
  x = keptx;
  yrange r = fity(curves, n, SPALTEN);
  // With no usable curve n is 0 and fity finds nothing, so this refuses too.
  if (!r.found || !windowacceptable(homevonx, homebisx, r.lo, r.hi)) return false;
  homevony = r.lo;
  homebisy = r.hi;
  return true;
}

bool equalhomeaxes() { return equalaxes(homevonx, homebisx, &homevony, &homebisy); }

// Tests the new bound together with the other three, so order matters: from -6..6, x min 100 is
// refused until x max has been raised to, say, 200. Indexing b by row needs the bound rows
// numbered 0 to 3 in this order.
bool sethomebound(int row, double v) {
  if (row < WROW_XMIN || row > WROW_YMAX) return false;
  double b[4] = {homevonx, homebisx, homevony, homebisy};
  b[row] = v;
  if (!windowacceptable(b[0], b[1], b[2], b[3])) return false;
  *homebound(row) = v;
  return true;
}

void windowscreenreset() {
  windowpos = 0;
  windowentry = 0;
  windowdone = 0;
  windowrefused = WREFUSE_NONE;
}

void mainwindowscreen() {
  // Clears a windowdone left at 1 by the previous visit, which would tell the loop to end.
  windowscreenreset();
  screenloop(&windowdone, movewindowscreen, drawwindowscreen);
}

void movewindowscreen() {
  // L and R together end the program, as on the list.
  if (keys[BTN_L] && keys[BTN_R]) {
    done = 1;
    windowdone = 1;
    return;
  }
  if (windowentry) {
    moveentry();
    return;
  }
  if (keys[BTN_X] || keys[BTN_START]) {
    // Uses up the press, so it isn't acted on again.
    keys[BTN_X] = keys[BTN_START] = 0;
    windowdone = 1;
    return;
  }
  if (keys[BTN_DOWN]) {
    keys[BTN_DOWN] = 0;
    windowpos = (windowpos + 1) % WROW_COUNT;
    windowrefused = WREFUSE_NONE;
  }
  if (keys[BTN_UP]) {
    keys[BTN_UP] = 0;
    // Adding WROW_COUNT first keeps the remainder from going negative: row 0 wraps to the last
    // row.
    windowpos = (windowpos + WROW_COUNT - 1) % WROW_COUNT;
    windowrefused = WREFUSE_NONE;
  }
  if (keys[BTN_A]) {
    keys[BTN_A] = 0;
    act(windowpos);
  }
}

void drawwindowscreen() {
  if (!screen) return;
  eraseall(screen, mapcolour(screen, 0, 0, 0));
  const char* title = say(TITLE);
  // Centres at 8 pixels a character: "Plot window" has 11, so it starts at 160 - 44 = 116.
  outtextxy(screen, 160 - 4 * static_cast<int>(std::strlen(title)), 5, title);
  if (windowpos >= 0 && windowpos < WROW_COUNT) {
    fillrect(screen, 0, WINDOW_ROW_Y + WINDOW_ROW_H * windowpos - 1, 320, WINDOW_ROW_H,
             mapcolour(screen, 48, 48, 48));
  }
  char text[256];
  for (int row = 0; row < WROW_COUNT; row++) {
    int py = WINDOW_ROW_Y + WINDOW_ROW_H * row;
    if (row <= WROW_YMAX) {
      std::snprintf(text, sizeof text, "%s: %.10g", boundnames[row], *homebound(row));
    } else {
      static constexpr Text actions[4] = {FITY, EQUAL, STANDARD, BACK};
      // Needs the action rows to follow WROW_FITY in the order of this array.
      std::snprintf(text, sizeof text, "(A) %s", say(actions[row - WROW_FITY]));
    }
    outtextxyklein(screen, 40, py, text);
  }
  const char* message = refusaltext();
  if (windowentry) {
    entrydraw(WINDOW_PANEL_Y, WINDOW_HELP_Y - 2, boundnames[windowpos <= WROW_YMAX ? windowpos : 0],
              message);
  } else if (message) {
    outtextxyklein(screen, 0, WINDOW_MESSAGE_Y, message);
  }
  const char* helpline = say(HELP);
  outtextxymini(screen, 320 - 4 * static_cast<int>(std::strlen(helpline)), WINDOW_HELP_Y, helpline);
  imageflip(screen);
}
