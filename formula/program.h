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

#include <vector>

// One formula's compiled program, kept apart from the sampler's tables so that several
// formulas can be evaluated at single points in turn. Each instruction also carries the
// derivative d/dx of its value (forward mode), by the rule of its operation.
// Instruction code of a negation (a leading "-", or the "-" before a right operand); the
// other codes are the operators' and functions' token codes.
constexpr unsigned short O_NEG = 9;

struct punktprogramm {
  int lief = 0;     // as programmlief: 1 the program runs; 0 empty formula; -1 too large
  double fest = 0;  // the value of an empty formula (the evaluator's last result)
  struct schritt {
    unsigned short op;
    int ziel, a, b;
  };
  std::vector<schritt> schritte;
  std::vector<double> wert, abl;  // per value number: constants preset, the rest scratch
  int erg = 0;
};

// Compiles the working formula into p. The sampler's own tables are left so that the next
// rechnespalten derives its program again; `x` and the evaluator's copy are not touched.
void merkeprogramm(punktprogramm* p);
// The formula's value at x0, bit for bit the value `rechne` gives with x = x0 (every NaN
// the one quiet NaN), and in *ableitung its derivative: NaN where the program cannot say
// (a kink's point for sqr, a too-large program); a null `ableitung` skips it. abs, int,
// rnd, sgn, n! and mod give the derivative of the piece the point lies on (abs at 0 gives
// 0, the kink's own point; mod the slope of its period, a - k * b with k fixed).
double punktwert(punktprogramm& p, double x0, double* ableitung);
// The derivative of one instruction's result r = op(a, b) from its operands' values and
// derivatives da, db (db ignored by one-operand codes); abs, int, rnd, sgn and n! give
// the derivative of the piece the operand lies on.
double ableite(unsigned short op, double a, double da, double b, double db, double r);
