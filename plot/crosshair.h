// The cross-hair's answers in both plotters: Select snaps the cross-hair to a curve and
// walks it along, the stick click jumps to the next point of interest, and the legend
// reads out the curve or the point. Nothing here runs, and nothing drawn changes, until
// one of the two buttons is pressed.
#pragma once

struct legendtext;
struct punktprogramm;

// A plotted curve as the answers see it: its bank index (-1 the working formula), its
// colour and its values at the 240 columns as last sampled.
struct plotcurve {
  int bank;
  unsigned char colour;
  const double* values;
};

// Free, not on a point, and the curves' set forgotten: the state on every entry into a
// plotter (and at program start).
void crosshairreset();
// Takes the plotted curves for this frame, in ascending bank index; `curves` fills the
// list and returns how many. Called first in every input step.
void crosshaircurves(int (*curves)(plotcurve out[255]));
// Select, the stick click and the snapped cross-hair's walk, for the input step in Show
// or Move mode; true when they took this frame's movement (the free cross-hair then
// stays where it is).
bool crosshairinput();
// The free cross-hair moved by the directions: it leaves its point.
void crosshairmoved();
// The curves were sampled again: the answers' set is made again when next needed, the
// cross-hair leaves its point, and a snapped cross-hair goes to its curve's row at once.
void crosshairsampled();

// The snapped curve's place in the list (-1 free).
int answercurve();
// Whether the cross-hair stands on a point of interest.
bool answerpoint();
// Where the snapped cross-hair stands: its point's x, or its column's x.
double crosshairx();
// How many curves this frame plots, and the one at `curve` (0..count-1) as plotted.
int curvecount();
const plotcurve& plottedcurve(int curve);
// The compiled program of the curve at `curve` of the list (the curves' set made when
// first needed); null for a place outside the list.
punktprogramm* curveprogram(int curve);

// The read-out in the mini font (the curve's number or the point's kind, X, Y) appended
// to out at *n: three lines, four with the slope (dy/dx, or "no slope") when it stands on
// one curve; false and nothing appended when the cross-hair is free and
// on no point.
bool crosshairtexts(legendtext* out, int* n);
