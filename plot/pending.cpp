// Temporary entry points until the plotters and the options screen land; this file goes
// away with them.
#include "options/options.h"
#include "plot/moreplotter.h"
#include "plot/plotter.h"
#include "shell/loop.h"

int optpos = 0;
void moreplottermain() {}
void plottermain() {}
int mainoptions() {
  done = 0;
  return 0;
}
