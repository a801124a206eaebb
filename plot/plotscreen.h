// What the two plotters share beyond the plot window: the loop frame, the input step up to
// the sampling, and the drawing step but for the rendering of the curves.
#pragma once

#include "plot/crosshair.h"

// One line of legend text: its top-left corner, whether it is in the mini font (else the
// small font), and the text itself, cut to the 256-byte buffer.
struct legendtext {
  int x, y;
  bool mini;
  char text[256];
  int farbe;      // curve colour 0..14 the text is shown in, -1 the font's own
  bool integral;  // the integral sign is drawn in the 6 px before the text
};

// Lines the legend may have at most.
constexpr int LEGEND_MAX = 32;

// The texts of the legend (busy text, key hints, mode, read-outs, speed, back) for the
// current state and language, in drawing order. Returns how many (at most LEGEND_MAX).
int legendtexts(legendtext out[LEGEND_MAX]);
// Whether the snapped cross-hair's tools (A: area, B: tangent) have the A and B buttons:
// in Show mode while the cross-hair is snapped to a curve.
bool snaptools();
// The four window bounds "x :%.3f" / "y :%.3f" and their "min" / "max" words. Returns 8.
int boundtexts(legendtext out[8]);
// Appends a blank line at (x, y) to out at *n (uncoloured) and returns it.
legendtext& legendline(legendtext out[], int* n, int x, int y, bool mini);
// v as the legend prints it: every NaN the one quiet NaN, so printf never shows "-nan".
double shownnumber(double v);

// Show mode (drawmode other than 0) or Move mode (0).
bool showmode();
// Paced stepping of a point by the held directions for this frame's ticks, before limits.
void pacedmove(int* px, int* py);

// Zooms the window to the rectangle of the zoom corners; a rectangle without width or
// height leaves it alone. True when the window changed.
bool applyzoom();
// Zoom out: every bound moves outward by half its own magnitude.
void zoomout();
// The home window (-6..6 on both axes unless the person chose another).
void resetwindow();

// The input step of both plotters. `sample` is called for the sampling step, only when
// `neuplottern` is 1; it draws the busy frame, fills the caches and clears the flag.
// `curves` lists the plotted curves for Select (snap to a curve) and the stick click
// (next point of interest).
void plotinput(void (*sample)(), int (*curves)(plotcurve out[255]));

// The drawing step of both plotters. `render` renders the plot surface from the caches
// and is called only when `neuplottern` is 1; everything drawn after it is shared.
void plotdraw(void (*render)());
// Runs a plotter: default window, cursor to the centre, plot surface created, the screen
// loop on `drawdone` with `input` and `drawstep`, surface freed.
void plotscreen(void (*input)(), void (*drawstep)());
