// The plot window shared by both plotters: world window, plot surface, column caches,
// mapping between world and pixels, sampling and rendering.
#pragma once
#include <SDL.h>

extern double vonx, bisx, vony, bisy;  // world window: left, right, bottom, top
extern SDL_Surface* plotter;    // off-screen 320x240x24 plot surface, only while a plotter runs
extern double positionen[240];  // curve row per column, single-formula plotter
extern double morepositionen[255][240];  // curve row per column for each bank formula
extern unsigned char neuplottern;        // 1: sample and render again
extern int drawdone;                     // loop flag of the plotters
extern int xx, yy;                       // trace cursor in plot pixels
extern int inzoomplus;                   // zoom selection: 0 none, 1 first corner, 2 second corner
extern int zx1, zy1, zx2, zy2;           // zoom rectangle corners in plot pixels
extern int movebreak;                    // ticks per one-pixel cursor step, 1..3
// Back to a first start: the window -6..6 on both axes, the cursor at (120, 120), no zoom,
// movebreak 1, empty column caches. The plot surface is left alone.
void plotwindowreset();

// The window the plotters open with and their reset returns to: -6..6 on both axes until
// the person chooses another on the window screen. It lasts for the session; the save
// file does not hold it.
extern double homevonx, homebisx, homevony, homebisy;
// Back to -6..6 on both axes.
void resethomewindow();

// Sets pixel (px, py) of `plotter` to curve colour c (0..14); other c draw nothing.
void putpixel2(int px, int py, int c);

// The 15 curve colours: the bytes handed to putpixel, in its argument order (so shown
// on the plot surface as red = [2], green = [1], blue = [0]).
extern const unsigned char plotfarben[15][3];

// Window width |bisx - vonx| and height |bisy - vony| in world units.
double windoww();
double windowh();
// World x of plot column c: (c * w) / 240 + vonx. Column 240 would be bisx.
double columnx(int c);
// Row of world y, 240 - ((y - vony) * 240) / h, neither limited nor rounded: where a line
// or an area meets rows outside the square.
double rowat(double y);
// Curve row of world y: rowat(y) limited to 0..239, not rounded. NaN passes both limits
// unchanged.
double rowof(double y);
// World y of plot row r: ((240 - r) * h) / 240 + vony.
double rowy(int r);
// Column 0..239 of the y axis (x = 0), or -1 when the window does not span x = 0.
int yaxiscolumn();
// Row 0..239 of the x axis (y = 0), or -1 when the window does not span y = 0.
int xaxisrow();

// The values (not rows) of the last sampleformel, per column: what the cross-hair's
// answers start from, so that a press need not sample again.
extern double spaltenwerte[240];

// Samples the working formula into `cache`: for each column in ascending order sets `x`
// to the column's world x, evaluates, and stores rowof of the value. `x` is left at
// column 239's value. Every sampling of both plotters goes through here.
void sampleformel(double cache[240]);

// Rows a column draws for a curve whose rows are a here and b at the next column: the
// run from trunc(a) toward b, and trunc(a) itself. True and the inclusive range lo..hi
// (within 0..239) when anything is drawn; false when a is NaN.
bool columnrun(double a, double b, int* lo, int* hi);

// Renders the plot square: black fill, then for columns 1..238 the runs of `count`
// curves (caches[i] in colour colours[i], later ones on top) and the frame, then the
// axes. Draws nothing when there is no plot surface.
void renderplot(const double* const caches[], const unsigned char colours[], int count);

// Creates the plot surface (320 x 240, 24 bits, red byte first), freeing one left over;
// null when SDL cannot.
void openplotter();
// Frees the plot surface and leaves `plotter` null.
void closeplotter();
