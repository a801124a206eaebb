// The single-formula plotter: the working formula alone, in colour 9.
#pragma once

void plottermain();
void moveplotter();
void drawplotter();
