// The desktop program's command line. The console starts the program without options, and so
// does every run that should behave exactly as the console's: no option, nothing changes.
#pragma once

extern int
    winscale;  // --scale N: wanted enlargement of the 320 x 240 frame; 0 lets the window pick
extern int fullscreen;  // --fullscreen: 1 fills the display with the largest enlargement that fits
// Back to a start without options: no --scale, no --fullscreen, no --keep-taps.
void cmdlinereset();

// Reads the options. Returns -1 when the program should start, or the exit status to end with:
// 0 after --help or --version (printed on standard output; 1 when that could not be written), 2 after an option it does not know
// or a bad value (with a message on standard error).
int commandline(int argc, char** argv);

// The enlargement for a display of w x h pixels: `wanted` (0: 2 by default, or as large as fits
// when `full`), cut down to the largest whole multiple of 320 x 240 that fits the display, never
// below 1. A display of unknown size (w or h 0 or less) gets `wanted`, or 1 when that is 0.
int pickscale(int wanted, int full, int w, int h);
