// The table of values.
#include "table/table.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "edit/editor.h"
#include "edit/entryline.h"
#include "formula/bank.h"
#include "formula/program.h"
#include "formula/rechne.h"
#include "formula/slope.h"
#include "formula/syntax.h"
#include "formula/token.h"
#include "gfx/font.h"
#include "gfx/surface.h"
#include "plot/plotwindow.h"
#include "shell/images.h"
#include "shell/loop.h"
#include "shell/platform.h"

// Rows run from x = 0 in steps of 1 until the user sets others.
static constexpr double TABSTEP_START = 1;

double tabstart = 0;
double tabstep = TABSTEP_START;
long long tabrow = 0;
long long tabtop = 0;
int tabcol = 0;
int tabdone = 0;
int tabentry = 0;

namespace {

// Why the last entry was refused: 0 not refused, 1 no number typed, 2 a step of 0.
int refusal = 0;
// Ticks up or down has been held; 0 when neither is.
int held = 0;

}  // namespace

void tablereset() {
  tabstart = 0;
  tabstep = TABSTEP_START;
  tabrow = tabtop = 0;
  tabcol = 0;
  tabdone = 0;
  tabentry = 0;
  refusal = 0;
  held = 0;
}

namespace {

constexpr int MAX_STEPS = 1000;  // rows one frame may move, however long the frame took

// Every text of the table in both languages; Latin-1 (0xE4 a, 0xF6 o, 0xFC u with umlaut).
struct Words {
  const char* german;
  const char* english;
};
enum Text { STEPNAME, HELPLINE, UNDEFINED, STEPZERO, TEXTS };
constexpr Words texts[TEXTS] = {
    {"Schritt", "Step"},
    // At most 62 characters: the bottom line's value takes up to 17 and a gap on the left.
    {"^v<>:Zeile A:Start B:Schritt Vol:*/10 X,Start:Liste L+R:Ende",
     "^v<>:scroll A:start B:step Vol:step*/10 X,Start:back L+R:quit"},
    {"n. def.", "undef."},
    {"Schritt 0 geht nicht!", "Step must not be 0!"},
};

const char* say(Text t) { return sprache == 0 ? texts[t].german : texts[t].english; }

// Gives every lit pixel of the rectangle the plot colour c, as the plotters show it.
void tintplot(int px, int py, int w, int h, int c) {
  if (c < 0 || c > 14) return;
  tint(screen, px, py, w, h, plotfarben[c][2], plotfarben[c][1], plotfarben[c][0]);
}

// Text right-aligned so that its last character ends at `right`.
void rightaligned(int right, int py, const char* text) {
  int n = static_cast<int>(std::strlen(text));
  outtextxyklein(screen, right - 8 * n, py, text);
}

// Moves the highlight by d rows. A move that would take the row index beyond the limit or x
// beyond the finite doubles does not happen; the view follows the highlight.
void moverows(long long d) {
  long long r = tabrow + d;
  if (r > TABLE_ROW_LIMIT || r < -TABLE_ROW_LIMIT) return;
  if (!std::isfinite(tablex(r))) return;
  tabrow = r;
  if (tabrow < tabtop) tabtop = tabrow;
  if (tabrow > tabtop + (TABLE_ROWS - 1)) tabtop = tabrow - (TABLE_ROWS - 1);
}

// Volume: the step times or divided by 10, unless that makes it 0 or not finite, or puts
// the highlighted row beyond the finite doubles.
void scalestep(bool up) {
  double s = up ? tabstep * 10 : tabstep / 10;
  if (s == 0 || !std::isfinite(s)) return;
  double kept = tabstep;
  tabstep = s;
  if (!std::isfinite(tablex(tabrow))) tabstep = kept;
}

void openentry(int which) {
  tabentry = which;
  entrybegin();
  refusal = 0;
}

void acceptentry() {
  if (!entryhasnumber()) {
    refusal = 1;
    return;
  }
  if (tabentry == 2 && entryvalue() == 0) {
    refusal = 2;
    return;
  }
  if (tabentry == 1) tabstart = entryvalue();
  else tabstep = entryvalue();
  tabentry = 0;
  tabrow = 0;
  tabtop = 0;
}

void moveentry() {
  switch (entryinput()) {
    case ENTRY_CANCELLED: tabentry = 0; break;
    case ENTRY_ACCEPTED: acceptentry(); break;
    case ENTRY_TYPED: refusal = 0; break;
    default: break;
  }
}

// Up and down: one row at the press; held past the delay, the plotters' paced stepping, one
// row per `movebreak` ticks.
void moveheld() {
  int dir = (keys[BTN_DOWN] ? 1 : 0) - (keys[BTN_UP] ? 1 : 0);
  if (dir == 0) {
    held = 0;
    return;
  }
  if (held == 0) {
    moverows(dir);
    held = 1;
    return;
  }
  int ticks = thetime > 0 && thetime < 1e6 ? static_cast<int>(thetime) : 0;
  bool repeating = held > TABLE_REPEAT_DELAY;
  if (held < 1000000) held += ticks;
  if (!repeating) return;
  int pace = movebreak >= 1 && movebreak <= 3 ? movebreak : 1;
  int steps = 0;
  for (int i = 1; i <= ticks && steps < MAX_STEPS; i += pace, steps++) moverows(dir);
}

// The text of a value on the bottom line: ten significant digits.
void fullvalue(char* out, std::size_t size, double v) {
  if (std::isnan(v)) std::snprintf(out, size, "%s", say(UNDEFINED));
  else if (std::isinf(v)) std::snprintf(out, size, "%s", v > 0 ? "inf" : "-inf");
  else std::snprintf(out, size, "%.10g", v);
}

// The check's message down a column, word by word in lines of a cell's width.
void drawmessage(int left, const char* text) {
  char line[TABLE_CELL + 1];
  int n = 0;
  int k = 0;
  const char* p = text;
  while (*p && k < TABLE_ROWS) {
    const char* end = std::strchr(p, ' ');
    int w = end ? static_cast<int>(end - p) : static_cast<int>(std::strlen(p));
    if (w > TABLE_CELL) w = TABLE_CELL;
    if (n > 0 && n + 1 + w > TABLE_CELL) {
      line[n] = '\0';
      outtextxyklein(screen, left, TABLE_ROW_Y + TABLE_ROW_H * k++, line);
      n = 0;
    }
    if (n > 0) line[n++] = ' ';
    std::memcpy(line + n, p, static_cast<std::size_t>(w));
    n += w;
    p += end ? end - p + 1 : static_cast<long>(std::strlen(p));
  }
  if (n > 0 && k < TABLE_ROWS) {
    line[n] = '\0';
    outtextxyklein(screen, left, TABLE_ROW_Y + TABLE_ROW_H * k, line);
  }
}

void drawentry() {
  const char* message = refusal == 1 ? entrynonumber() : (refusal == 2 ? say(STEPZERO) : nullptr);
  entrydraw(TABLE_PANEL_Y, TABLE_HELP_Y - 2, tabentry == 1 ? "Start" : say(STEPNAME), message);
}

}  // namespace

double tablex(long long i) { return tabstart + static_cast<double>(i) * tabstep; }

int tablecolumns(int out[255]) {
  int n = 0;
  if (megaanzahl == 0) return 0;
  int first = selformel < megaanzahl ? selformel : 0;
  out[n++] = first;
  for (int i = 0; i < megaanzahl && i < BANK_MAX; i++)
    if (i != first && selected[i] == 1) out[n++] = i;
  return n;
}

void tablecell(char* out, std::size_t size, double v, int width) {
  if (size == 0) return;
  if (std::isnan(v)) {
    std::snprintf(out, size, "%s", say(UNDEFINED));
    return;
  }
  if (std::isinf(v)) {
    std::snprintf(out, size, "%s", v > 0 ? "inf" : "-inf");
    return;
  }
  // %g turns to the exponent form by itself once the plain form would need more digits
  // than asked for; fewer digits are asked for until the text fits.
  for (int digits = 15; digits >= 1; digits--) {
    int n = std::snprintf(out, size, "%.*g", digits, v);
    if (n >= 0 && n <= width) return;
  }
  if (width >= 0 && static_cast<std::size_t>(width) < size) out[width] = '\0';
}

void maintable() {
  if (megaanzahl == 0) return;
  tabrow = 0;
  tabtop = 0;
  tabcol = 0;
  tabentry = 0;
  tabdone = 0;
  refusal = 0;
  held = 0;
  // A closed window ends the loop as X does: back to the list, like every screen opened there.
  screenloop(&tabdone, movetable, drawtable);
}

void movetable() {
  // L and R together end the program, as on the list.
  if (keys[BTN_L] && keys[BTN_R]) {
    done = 1;
    tabdone = 1;
    return;
  }
  if (tabentry != 0) {
    moveentry();
    return;
  }
  if (keys[BTN_X] || keys[BTN_START]) {
    keys[BTN_X] = keys[BTN_START] = 0;
    tabdone = 1;
    return;
  }
  if (keys[BTN_A]) {
    keys[BTN_A] = 0;
    openentry(1);
    return;
  }
  if (keys[BTN_B]) {
    keys[BTN_B] = 0;
    openentry(2);
    return;
  }
  if (keys[BTN_VOLUP]) {
    keys[BTN_VOLUP] = 0;
    scalestep(true);
  }
  if (keys[BTN_VOLDOWN]) {
    keys[BTN_VOLDOWN] = 0;
    scalestep(false);
  }
  int columns[255];
  int n = tablecolumns(columns);
  if (keys[BTN_LEFT]) {
    keys[BTN_LEFT] = 0;
    if (tabcol > 0) tabcol--;
  }
  if (keys[BTN_RIGHT]) {
    keys[BTN_RIGHT] = 0;
    if (tabcol < n - TABLE_COLUMNS) tabcol++;
  }
  if (keys[BTN_UPLEFT] || keys[BTN_UPRIGHT]) {
    keys[BTN_UPLEFT] = keys[BTN_UPRIGHT] = 0;
    moverows(-TABLE_ROWS);
  }
  if (keys[BTN_DOWNLEFT] || keys[BTN_DOWNRIGHT]) {
    keys[BTN_DOWNLEFT] = keys[BTN_DOWNRIGHT] = 0;
    moverows(TABLE_ROWS);
  }
  moveheld();
}

void tableframe(TableFrame* f) {
  int columns[255];
  f->count = tablecolumns(columns);
  if (tabcol > f->count - TABLE_COLUMNS)
    tabcol = f->count > TABLE_COLUMNS ? f->count - TABLE_COLUMNS : 0;
  if (tabcol < 0) tabcol = 0;
  // The highlight is on screen; a caller that moved it is followed here.
  if (tabrow < tabtop || tabrow > tabtop + (TABLE_ROWS - 1)) tabtop = tabrow;
  f->highlight = static_cast<int>(tabrow - tabtop);
  for (int k = 0; k < TABLE_ROWS; k++) f->x[k] = tablex(tabtop + k);

  // Values: each formula goes through the working formula, the list's scratch space, and
  // the evaluator at each row's x. x itself is the calculator's and is given back.
  double keptx = x;
  f->shown = 0;
  f->hasslope = false;
  f->slope = 0;
  for (int c = 0; c < TABLE_COLUMNS && tabcol + c < f->count; c++) {
    TableColumn& column = f->columns[f->shown++];
    column.formula = columns[tabcol + c];
    getformel(static_cast<unsigned char>(column.formula));
    column.check = checkformel();
    column.hasvalues = column.check == 0 && fanzahl != 0;  // an empty formula has no value
    if (!column.hasvalues) continue;
    for (int k = 0; k < TABLE_ROWS; k++) {
      x = f->x[k];
      column.values[k] = rechne();
    }
    if (c == 0) {
      // The slope the plotters' cross-hair reads out, from the same compiled derivative.
      punktprogramm p;
      merkeprogramm(&p);
      slope m = slopeat(p, f->x[f->highlight]);
      f->hasslope = m.exists;
      f->slope = m.value;
    }
  }
  x = keptx;
}

void drawtable() {
  TableFrame f;
  tableframe(&f);
  eraseall(screen, mapcolour(screen, 0, 0, 0));
  char text[128];
  char a[32], b[32];
  fullvalue(a, sizeof a, tabstart);
  fullvalue(b, sizeof b, tabstep);
  std::snprintf(text, sizeof text, "(A) Start = %s    (B) %s = %s", a, say(STEPNAME), b);
  outtextxymini(screen, 0, 1, text);

  fillrect(screen, 0, TABLE_ROW_Y + TABLE_ROW_H * f.highlight - 1, 320, TABLE_ROW_H,
           mapcolour(screen, 48, 48, 48));

  rightaligned(TABLE_COLUMN_W - 8, TABLE_HEAD_Y, "x");
  if (tabcol > 0) outtextxyklein(screen, TABLE_COLUMN_W, TABLE_HEAD_Y, "<");
  if (tabcol + TABLE_COLUMNS < f.count) outtextxyklein(screen, 320 - 8, TABLE_HEAD_Y, ">");
  for (int k = 0; k < TABLE_ROWS; k++) {
    tablecell(text, sizeof text, f.x[k], TABLE_CELL);
    rightaligned(TABLE_COLUMN_W - 8, TABLE_ROW_Y + TABLE_ROW_H * k, text);
  }

  for (int c = 0; c < f.shown; c++) {
    const TableColumn& column = f.columns[c];
    int right = TABLE_COLUMN_W * (c + 2) - 8;
    std::snprintf(text, sizeof text, "%.3i", column.formula + 1);
    rightaligned(right, TABLE_HEAD_Y, text);
    tintplot(right - 24, TABLE_HEAD_Y, 24, 13, farben[column.formula]);
    if (column.check != 0) {
      drawmessage(TABLE_COLUMN_W * (c + 1), checkmessage(column.check));
      continue;
    }
    if (!column.hasvalues) continue;
    for (int k = 0; k < TABLE_ROWS; k++) {
      tablecell(text, sizeof text, column.values[k], TABLE_CELL);
      rightaligned(right, TABLE_ROW_Y + TABLE_ROW_H * k, text);
    }
  }

  if (f.shown > 0 && f.columns[0].hasvalues) {
    fullvalue(text, sizeof text, f.columns[0].values[f.highlight]);
    outtextxymini(screen, 0, TABLE_HELP_Y, text);
    announce(text);
    // Its slope on the line above, in the words of the plotters' read-out.
    if (f.hasslope) std::snprintf(text, sizeof text, "dy/dx: %.10g", f.slope == 0 ? 0.0 : f.slope);
    else
      std::snprintf(text, sizeof text, "dy/dx: %s", sprache == 0 ? "keine Steigung" : "no slope");
    outtextxymini(screen, 0, TABLE_HELP_Y - 10, text);
  }
  const char* helpline = say(HELPLINE);
  outtextxymini(screen, 320 - 4 * static_cast<int>(std::strlen(helpline)), TABLE_HELP_Y, helpline);
  if (tabentry != 0) drawentry();
  imageflip(screen);
}
