// The window screen: the plotters' home window typed bound by bound, fitted to the curves,
// given equal axes or set back to the standard -6..6. Opened with left on the formula list.
#pragma once

// Layout: row r's text at (40, WINDOW_ROW_Y + WINDOW_ROW_H * r) in the small font; a refusal
// at WINDOW_MESSAGE_Y, or on the entry line that opens at WINDOW_PANEL_Y; the help line at
// WINDOW_HELP_Y. The scenario tests read these.
constexpr int WINDOW_ROW_Y = 30;
constexpr int WINDOW_ROW_H = 14;
constexpr int WINDOW_MESSAGE_Y = 146;
constexpr int WINDOW_PANEL_Y = 150;
constexpr int WINDOW_HELP_Y = 232;

// Rows of the screen, top to bottom.
enum windowrow {
  WROW_XMIN = 0,
  WROW_XMAX,
  WROW_YMIN,
  WROW_YMAX,
  WROW_FITY,
  WROW_EQUAL,
  WROW_STANDARD,
  WROW_BACK,
  WROW_COUNT
};

extern int windowpos;    // highlighted row, 0 on every opening
extern int windowdone;   // loop flag of the screen
extern int windowentry;  // 1 while a bound is being typed on the entry line

// Why the last change was refused, shown until the next button: 0 none.
enum windowrefusal {
  WREFUSE_NONE = 0,
  WREFUSE_NONUMBER,
  WREFUSE_ORDER,
  WREFUSE_NOVALUES,
  WREFUSE_EQUAL
};
extern int windowrefused;

// Fits the home window's y range to the plotted formulas' values at the 240 columns of its
// x range. False (nothing changes) when none has a finite value there.
bool fithomey();
// Gives the home window equal axes; false when that is no acceptable window.
bool equalhomeaxes();
// Sets one bound of the home window (row WROW_XMIN..WROW_YMAX) when the result is an
// acceptable window; false and nothing changes otherwise.
bool sethomebound(int row, double v);

// Start-up state: first row, no entry line, no refusal, not done.
void windowscreenreset();

// Runs the screen until X, Start, or L and R together (which end the program as well).
void mainwindowscreen();
void movewindowscreen();
void drawwindowscreen();
