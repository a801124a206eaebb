// The area under the snapped curve (A while snapped): A marks the first bound at the
// cross-hair; while the cross-hair walks or jumps, the area between the curve and the x
// axis from that bound to the cross-hair is shaded and read out; A again fixes the second
// bound, and a third A clears it. The read-out is the signed integral from the first bound
// to the second with both bounds, or why there is no number.
#pragma once

#include "formula/area.h"

struct legendtext;

// No bound: the state at program start and on every entry into a plotter.
void areamarkreset();
// A while snapped: the first bound, the second, or clear.
void areamarkpress();
// 0 no bound, 1 the first bound marked (the second follows the cross-hair), 2 both fixed.
int areamarks();

// The area's curve (its place in the plotters' list) and bounds now: the first bound and
// the second, which is the cross-hair's x while only one is marked. False without a bound.
bool areabounds(int* curve, double* a, double* b);
// The integral over the current bounds, worked out again only when they changed.
arearesult areanow();

// Shades the area on `screen` over the black pixels between the curve and the x axis, in
// the curve's colour at half strength: solid above the axis, every other row below it.
void drawareashade();
// Appends the area's three lines at row y while a bound is marked: the integral (its sign
// drawn before the text) or "nicht definiert" / "not defined", "divergiert" / "diverges",
// "nicht sicher" / "not sure"; then the bounds "a:" and "b:".
void areatexts(legendtext* out, int* n, int y);
