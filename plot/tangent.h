// The tangent at the snapped cross-hair (B while snapped): a dashed white line across the
// plot square through the curve's point with the curve's slope there, following the
// cross-hair as it walks or jumps, and its equation y = m x + b in the legend. There is
// none where the curve has no slope.
#pragma once

struct legendtext;

// Off: the state at program start and on every entry into a plotter.
void tangentreset();
// B while snapped: on, or off again.
void tangenttoggle();
// Whether the tangent is switched on (drawn only where there is a slope).
bool tangenton();

// Where a line through world (x0, y0) with slope m crosses the plot square's inside
// (columns and rows 1..238) in the current window, as continuous plot pixels: true and
// the two ends, or false when it misses the square or the numbers do not make a line.
bool tangentends(double x0, double y0, double m, double* c0, double* r0, double* c1, double* r1);
// Draws the tangent on `screen` when it is on and the snapped curve has a slope there.
void drawtangent();
// Appends the tangent's lines at row y when it is on: "Tangente:" / "Tangent:" and the
// equation in two lines, or "keine Tangente" / "no tangent".
void tangenttexts(legendtext* out, int* n, int y);
