// Points of interest on plotted curves: zeros, extrema, intersections, crossings of the
// y axis and ends of curves, found with proof by interval arithmetic over the compiled
// programs and refined with the evaluator's exact arithmetic to adjacent doubles.
// Independent of the plot screens.
#pragma once

#include <array>
#include <vector>

#include "formula/program.h"

// Kinds of points, in the order that decides which kind a stop shows when several points
// coincide (the lower wins). ART_MAYBEMORE is no point: the search ran out of its budget
// there and cannot say what the curves do nearby.
enum antwortart {
  ART_SCHNITT = 0,
  ART_NULL,
  ART_MIN,
  ART_MAX,
  ART_ENDE,
  ART_YACHSE,
  ART_MAYBEMORE
};

struct antwort {
  int art;      // antwortart
  double x, y;  // the point; for an end, the curve's last value
  int kurve;    // index of the curve in the set
  int andere;   // the other curve of an intersection, else -1
};

// Work a search may spend, counted in instructions of the curves' programs as a point
// evaluation runs them: an evaluation of a curve costs its program's length plus
// ANSWER_COST_FIXED, with the slope a quarter more, an enclosure over a piece
// ANSWER_WEIGHT_ENCLOSURE times as much and one with the curvature
// ANSWER_WEIGHT_CURVATURE times (as their times compare). About a millisecond for one
// curve of the longest kind, and for a full bank of them within fifty.
constexpr long ANSWER_COST_FIXED = 16;
constexpr long ANSWER_WEIGHT_ENCLOSURE = 7;
constexpr long ANSWER_WEIGHT_CURVATURE = 11;
constexpr long ANSWER_BUDGET_BASE = 130000;
constexpr long ANSWER_BUDGET_PER_CURVE = 16000;

// The curves of one window: their programs and their values at the 240 columns.
struct antwortlage {
  std::vector<punktprogramm> kurven;
  std::vector<std::array<double, SPALTEN>> werte;
  double xs[SPALTEN] = {};
  double von = 0, bis = 0;  // the window's x range: points lie within it
  long auswertungen = 0;    // evaluations of programs (points and intervals) since the last clear
  long work = 0;            // what the last search spent, in instructions
  long budget = 0;          // what one search may spend; 0: the default for the set's curves
};

// Starts a set for the window von..bis with columns xs (as the plotters' columnx).
void antwortbeginn(antwortlage* l, const double xs[SPALTEN], double von, double bis);
// Adds the working formula as the next curve: compiles it and takes its values at the
// columns from `werte` (as sampleformel left them in spaltenwerte), or, when null, samples
// them with the compiled sampler. `x`, the evaluator's copy and `programmlief` are left as
// they were.
void antwortkurve(antwortlage* l, const double* werte = nullptr);

// The curve's value at x0 exactly as the evaluator computes it.
double antwortwert(antwortlage* l, int kurve, double x0);

// The nearest point strictly right of `ab` (beyond coincidence) inside the window, after
// the rightmost the leftmost. `nur` -1: points of every curve and every intersection;
// otherwise the points of that curve and its intersections with the others (an `ab` that
// is not a number counts as left of the window). False when
// there is none at all. When the budget ran out before the next point was proven, the
// answer is an ART_MAYBEMORE where the search had to give up.
bool naechsteantwort(antwortlage* l, int nur, double ab, antwort* out);
// Every point in the window in ascending x, coincident points as one (for tests and
// tools), with an ART_MAYBEMORE where the budget ran out.
std::vector<antwort> alleantworten(antwortlage* l, int nur);
