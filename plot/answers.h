// Points of interest on plotted curves: zeros, extrema, intersections, crossings of the
// y axis and ends of curves, found from the sampled columns and refined with the
// evaluator's exact arithmetic to adjacent doubles. Independent of the plot screens.
#pragma once

#include <array>
#include <vector>

#include "formula/program.h"

// Kinds of points, in the order that decides which kind a stop shows when several points
// coincide (the lower wins).
enum antwortart { ART_SCHNITT = 0, ART_NULL, ART_MIN, ART_MAX, ART_ENDE, ART_YACHSE };

struct antwort {
  int art;      // antwortart
  double x, y;  // the point; for an end, the curve's last value
  int kurve;    // index of the curve in the set
  int andere;   // the other curve of an intersection, else -1
};

// The curves of one window: their programs and their values at the 240 columns.
struct antwortlage {
  std::vector<punktprogramm> kurven;
  std::vector<std::array<double, SPALTEN>> werte;
  std::vector<double> skala;  // largest |value| over the curve's columns that are numbers
  double xs[SPALTEN] = {};
  double von = 0, bis = 0;  // the window's x range: points lie within it
  long auswertungen = 0;    // evaluations of programs since the last clear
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
// otherwise the points of that curve and its intersections with the others. False when
// there is none at all.
bool naechsteantwort(antwortlage* l, int nur, double ab, antwort* out);
// Every point in the window in ascending x, coincident points as one (for tests and tools).
std::vector<antwort> alleantworten(antwortlage* l, int nur);

// Upper bound of the evaluations one candidate's refinement may take; a search takes at
// most this many per candidate it refines.
constexpr long AUSWERTUNGEN_JE_KANDIDAT = 600;
// How many candidates the last search refined.
extern long antwortkandidaten;
// Test switch: refine extrema without the derivative (the fallback on values alone).
extern bool antwortohneableitung;
