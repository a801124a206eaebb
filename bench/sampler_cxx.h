// The benchmark's five formulas as plain C++ functions of x (sampler_cxx.cpp).
#pragma once

double polynom(double x);        // sin ( x ) * x ^ 2 + 3
double wurzellog(double x);      // sqr ( abs ( x ) ) - ln ( x ^ 2 + 1 ) / log ( x ^ 2 + 2 )
double bruch(double x);          // ( ( 1 + 2 ) * ( x + 4 ) ) / ( ( x - 1 ) * ( x + 1 ) + 7 )
double kette(double x);          // x + 1 + x + 1 ... with 255 "+"
double verschachtelt(double x);  // sin ( cos ( tan ( sin ( cos ( x ) ) ) ) )
