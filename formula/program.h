// The plotters' fast path: the working formula evaluated at many x at once, with the
// same bits as calling `rechne` once per x.
#pragma once

constexpr int SPALTEN = 240;  // plot columns sampled per formula

// Evaluates the working formula at xs[0], xs[1], ..., xs[239] in this order and stores
// the values in werte[]; bit for bit what setting `x` to each xs[c] in turn and calling
// `rechne` gives. Afterwards `x` is xs[239] and the evaluator's private copy is exactly
// what that last `rechne` left (so an empty formula evaluated next returns the same).
// xs and werte may be the same array.
void rechnespalten(const double xs[SPALTEN], double werte[SPALTEN]);

// How the last rechnespalten went: 1 it ran the compiled program; otherwise it called
// `rechne` for every column, because the formula was empty (0) or the program did not fit
// its fixed tables (-1; only token sequences the syntax check refuses come near).
extern int programmlief;
