// The single-formula plotter: the working formula alone, in colour 9.
#pragma once

// Back to the start: no values of an earlier curve.
void plotterreset();
void plottermain();
void moveplotter();
void drawplotter();
