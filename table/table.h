// The table of values: opened from the formula list with right, it shows x and the values of
// the highlighted formula and the other plotted formulas, row by row.
#pragma once

#include <cstddef>

// Rows run x = tabstart + i * tabstep, i = 0, ±1, ±2, ...; both live for the session (the save
// file does not hold them). tabstep is never 0 and both stay finite.
extern double tabstart;  // 0 at start
extern double tabstep;   // 1 at start
// Highlighted row index and the row index shown first; 0 on every opening. The highlight is
// always on screen and |tabrow| never passes TABLE_ROW_LIMIT.
extern long long tabrow;
extern long long tabtop;
// Index, in the table's column order, of the first formula column shown; 0 on every opening.
extern int tabcol;
// Loop flag of the table.
extern int tabdone;
// Entry line: 0 closed, 1 the start being typed, 2 the step.
extern int tabentry;
// Back to the start: rows from 0 in steps of 1, the first row highlighted, no entry line,
// no held button.
void tablereset();

// Rows on screen, formula columns on screen, characters of a cell.
constexpr int TABLE_ROWS = 13;
constexpr int TABLE_COLUMNS = 3;
constexpr int TABLE_CELL = 9;
// The row index stays within ±2^53, where every integer is a double: i * tabstep then means
// what it says. Rows whose x would not be a finite double are never highlighted.
constexpr long long TABLE_ROW_LIMIT = 9007199254740992LL;
// Ticks a held up or down waits after its first row before it repeats.
constexpr int TABLE_REPEAT_DELAY = 30;

// Where the table draws, in screen pixels. Column c (0 is x, then the formula columns) is
// TABLE_COLUMN_W wide, its cells right-aligned to end 8 pixels before its right edge; the
// column heads stand at TABLE_HEAD_Y, row k at TABLE_ROW_Y + k * TABLE_ROW_H; the bottom line
// at TABLE_HELP_Y; the entry line's panel opens at TABLE_PANEL_Y.
constexpr int TABLE_COLUMN_W = 80;  // a cell of 9 small-font characters and a gap
constexpr int TABLE_HEAD_Y = 10;
constexpr int TABLE_ROW_Y = 25;
constexpr int TABLE_ROW_H = 14;
constexpr int TABLE_HELP_Y = 232;
constexpr int TABLE_PANEL_Y = 150;

// One formula column of a frame.
struct TableColumn {
  int formula;                // its bank index
  int check;                  // the check's code for the formula; 0 when it passes
  bool hasvalues;             // false for a formula that fails the check or is empty
  double values[TABLE_ROWS];  // its value at each row's x, when it has values
};
// What one frame of the table shows.
struct TableFrame {
  int count;             // formula columns in all (tablecolumns)
  int shown;             // of those on screen, from tabcol on: 0..TABLE_COLUMNS
  int highlight;         // screen row of the highlighted row, 0..TABLE_ROWS-1
  double x[TABLE_ROWS];  // x of each row on screen
  TableColumn columns[TABLE_COLUMNS];
  bool hasslope;  // the first column's formula has a slope at the highlighted row's x
  double slope;   // that slope (dy/dx), when it has one
};

// x of row i: tabstart + i * tabstep, computed afresh and never by adding steps.
double tablex(long long i);
// The bank indexes of the formula columns in order: the highlighted formula, then the other
// plotted formulas in bank order. Returns how many (0 with an empty bank).
int tablecolumns(int out[255]);
// A value as a cell shows it in at most `width` characters: as many significant digits as
// fit, in exponent form when the plain form does not fit; "n. def." (German) / "undef."
// (English) for NaN and "inf" / "-inf" for infinities.
void tablecell(char* out, std::size_t size, double v, int width);
// Runs the table for the highlighted formula until X, Start, L and R or a closed window ends
// it; L and R set `done` as well, so the program ends. Nothing with an empty bank.
void maintable();
// Input step of the table.
void movetable();
// The table's model for one frame: keeps tabcol within the columns there are and the
// highlighted row on screen (moving tabtop), then evaluates the formulas shown at each row's
// x through the working formula, which it leaves holding the last of them; x is given back.
void tableframe(TableFrame* f);
// Drawing step of the table: draws what tableframe computes.
void drawtable();
