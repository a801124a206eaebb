// The plot window shared by both plotters: world window, plot surface, column caches,
// mapping between world and pixels, sampling and rendering.
#pragma once
#include <SDL.h>

extern double vonx, bisx, vony, bisy;     // world window: left, right, bottom, top
extern SDL_Surface* plotter;              // off-screen 320x240x24 plot surface, only while a plotter runs
extern double positionen[240];            // curve row per column, single-formula plotter
extern double morepositionen[255][240];   // curve row per column for each bank formula
extern unsigned char neuplottern;         // 1: sample and render again
extern int drawdone;                      // loop flag of the plotters
extern int xx, yy;                        // trace cursor in plot pixels
extern int inzoomplus;                    // zoom selection: 0 none, 1 first corner, 2 second corner
extern int zx1, zy1, zx2, zy2;            // zoom rectangle corners in plot pixels
extern int movebreak;                     // ticks per one-pixel cursor step, 1..3

// Sets pixel (px, py) of `plotter` to curve colour c (0..14); other c draw nothing.
void putpixel2(int px, int py, int c);
