#include "plot/moreplotter.h"

#include <cstring>

#include "formula/bank.h"
#include "plot/plotscreen.h"
#include "plot/plotwindow.h"

static double morewerte[255][240];  // the values of each sampled formula, for the answers

void moreplotterreset() { std::memset(morewerte, 0, sizeof morewerte); }

// Samples every selected formula in ascending bank index, redrawing after each so the
// curves appear one by one; unselected rows of the cache are left as they are. The
// working formula is left holding the last selected formula.
static void moresample() {
  moredrawplotter();
  for (int j = 0; j < megaanzahl; j++) {
    if (selected[j] != 1) continue;
    getformel(static_cast<unsigned char>(j));
    sampleformel(morepositionen[j]);
    std::memcpy(morewerte[j], spaltenwerte, sizeof morewerte[j]);
    moredrawplotter();
  }
  neuplottern = 0;
}

static void morerender() {
  static const double* caches[255];
  static unsigned char colours[255];
  int n = 0;
  for (int j = 0; j < megaanzahl; j++) {
    if (selected[j] != 1) continue;
    caches[n] = morepositionen[j];
    colours[n] = farben[j];
    n++;
  }
  renderplot(caches, colours, n);
}

// The selected formulas in ascending bank index, as they are sampled and rendered.
static int morecurves(plotcurve out[255]) {
  int n = 0;
  for (int j = 0; j < megaanzahl; j++)
    if (selected[j] == 1) out[n++] = {j, farben[j], morewerte[j]};
  return n;
}

void moreplottermain() { plotscreen(moremoveplotter, moredrawplotter); }
void moremoveplotter() { plotinput(moresample, morecurves); }
void moredrawplotter() { plotdraw(morerender); }
