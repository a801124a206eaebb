// The evaluator: reduces a private copy of the working formula to one number.
#pragma once

extern double x;         // value of the token "x"; 42.0 at start
extern double ergebnis;  // the last result, value of "Ans"
extern float M;          // the memory register, single precision

// The evaluator's private copy; it keeps its contents between calls.
extern unsigned short myformel[1024];
extern double myzahlen[1024];
extern unsigned short myfanzahl;

// Value of the working formula for the current x, ergebnis and M.
double rechne();
// Reduces positions from..to of the private copy to one number at `from`, then applies
// the function `fn` to it when fn is a function code (128-143).
void rechne2(int from, int to, int fn);
// Remainder in single precision, in [0, b) for b > 0.
float modulo(float a, float b);
// Rounds half away from zero to a 32-bit int.
int rnd(double v);
// Factorial of v truncated to an int, in single precision; 0 for negative, +inf from 35 on.
float nausrufezeichen(float v);
