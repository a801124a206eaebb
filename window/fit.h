// The window screen's computations: fitting the y range to sampled curves, equal axes,
// and which windows are acceptable. No screen and no SDL.
#pragma once

struct yrange {
  bool found;     // false: no curve has a finite value at any column; the window stays
  double lo, hi;  // the new bottom and top, lo < hi, both finite
};

// The y range that shows every finite value of `count` curves of `columns` values each:
// the smallest and largest, with a margin of 5 % of their distance above and below. A
// constant c (all values equal) gets c - 1 .. c + 1, or c -+ |c| / 10 when that is wider,
// so that it lies in the middle. Values that are NaN or infinite are left out.
yrange fity(const double* const curves[], int count, int columns);

// Equal axes: one unit as long on both axes of the square plot. The x range stays; the y
// range gets the x range's width about its own centre. False (nothing changes) when the
// result would not be an acceptable window.
bool equalaxes(double vonx, double bisx, double* vony, double* bisy);

// Whether the plotters can show this window: all four bounds finite numbers, min < max.
bool windowacceptable(double vonx, double bisx, double vony, double bisy);
