#include "plot/plotter.h"

#include <cstring>

#include "plot/plotscreen.h"
#include "plot/plotwindow.h"

// The working formula is the curve; it is read, never changed.
static double werte[240];  // the curve's values, for the cross-hair's answers

void plotterreset() { std::memset(werte, 0, sizeof werte); }

static void sample() {
  drawplotter();
  sampleformel(positionen);
  std::memcpy(werte, spaltenwerte, sizeof werte);
  drawplotter();
  neuplottern = 0;
}

// The one curve, always in colour 9 (cyan), whatever the formula's colour in the bank.
static void render() {
  static const double* const caches[1] = {positionen};
  static const unsigned char colours[1] = {9};
  renderplot(caches, colours, 1);
}

// The one curve for the answers: the working formula.
static int curves(plotcurve out[255]) {
  out[0] = {-1, 9, werte};
  return 1;
}

void plottermain() { plotscreen(moveplotter, drawplotter); }
void moveplotter() { plotinput(sample, curves); }
void drawplotter() { plotdraw(render); }
