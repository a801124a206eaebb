// The evaluator: reduces a private copy of the working formula to one number.
//
// It keeps no parse tree: each call copies the tokens and reduces the copy in place,
// innermost parentheses first; within a stretch one operator pass after the other
// ("^", "/", "*", "mod", "-", "+"), which is the precedence (so 0.1 * 3 / 3 is exactly 0.1,
// 1 - 2 - 3 is -4, - 2 ^ 2 is -4, 2 ^ 3 ^ 2 is 64).
//
// Choices where the behaviour is ours to fix:
// - A missing operand reads as NaN, never as a leftover of an earlier call: a formula that
//   ends in an operator or a function ("2 +", "2 * -", "2 + sin"), a lone "-" and a lone
//   function give NaN ("1 ^" gives 1, as pow(1, NaN) does). Only the 1024 slots of the copy
//   are ever read or written, and a count never drops below the tokens that are there.
// - Any token sequence at all (also codes no key produces, unmatched parentheses) ends,
//   stays inside the copy and gives a defined double; a sequence that does not come down
//   to a single number gives NaN.
// - Conversions to a 32-bit int (in "[ ]", `rnd`, "n!" and the quotient of "mod") go
//   through `toint`: NaN gives 0, out-of-range values saturate. So "[ ]" of NaN is 0,
//   "[ ]" of 1e10 is 2147483647, rnd(NaN) is 0, n! of NaN is 1.
// - "mod" with divisor 0 gives NaN. A negative divisor keeps the plain steps: 7 mod -3 is
//   1, -7 mod -3 is -4.
// - n! of 35 and more is +infinity; the loop stops at the first infinite product, so n! of
//   1e9 returns at once.
#pragma once

extern double x;         // value of the token "x"; 42.0 at start
extern double ergebnis;  // the last result, value of "Ans"
extern float M;          // the memory register, single precision

// The evaluator's private copy; it keeps its contents between calls.
extern unsigned short myformel[1024];
extern double myzahlen[1024];
extern unsigned short myfanzahl;
// Back to the start: x = 42, no last result, an empty memory and an empty copy.
void evaluatorreset();

// Value of the working formula for the current x, ergebnis and M. Changes only the copy.
// An empty formula returns the previous call's result (0 in a fresh program).
double rechne();
// Reduces positions from..to of the private copy to one number at `from`, then applies
// the function `fn` to it when fn is a function code (128-143). A range outside the copy's
// tokens is cut to them; an empty one does nothing.
void rechne2(int from, int to, int fn);
