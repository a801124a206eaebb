// The calculator: the editor's screen and keys, with Start evaluating at once.
#include "edit/calc.h"

#include "edit/keypad.h"
#include "formula/rechne.h"
#include "formula/syntax.h"
#include "shell/loop.h"
#include "shell/platform.h"

// Start evaluates with x = M; a failed check leaves the previous result on the result line.
static void calcstart() {
  fehler = 0;
  fehler = checkformel();
  if (fehler != 0) return;
  x = static_cast<double>(M);
  ergebnis = rechne();
  announcesolution();
}

int maincalc() {
  screenloop(&done, movecalc, drawcalc);
  return 0;
}

void movecalc() { keypadmove(calcstart); }

void drawcalc() { keypaddraw(); }
