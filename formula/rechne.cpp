#include "formula/rechne.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "formula/operations.h"
#include "formula/toint.h"
#include "formula/token.h"

// x before anything sets it (the calculator's "Solve" and the plotters set it).
static constexpr double X_START = 42.0;

double x = X_START;
double ergebnis = 0.0;
float M = 0.0f;

unsigned short myformel[1024];
double myzahlen[1024];
unsigned short myfanzahl = 0;

void evaluatorreset() {
  x = X_START;
  ergebnis = 0.0;
  M = 0.0f;
  std::memset(myformel, 0, sizeof myformel);
  std::memset(myzahlen, 0, sizeof myzahlen);
  myfanzahl = 0;
}

namespace {

// The operator passes of a reduction, in their order. This order is the precedence:
// every "^" of a stretch before its "/", every "/" before its "*", "mod" after them, all
// subtractions (and negations) before all additions.
constexpr unsigned short passes[] = {T_HOCH, T_DURCH, T_MAL, T_MOD, T_MINUS, T_PLUS};

// Removes `anzahl` slots of the copy at `pos`; everything behind moves down.
// Callers only remove slots that exist: pos + anzahl <= myfanzahl.
void entferne(int pos, int anzahl) {
  int rest = myfanzahl - pos - anzahl;
  std::memmove(myformel + pos, myformel + pos + anzahl, sizeof(myformel[0]) * rest);
  std::memmove(myzahlen + pos, myzahlen + pos + anzahl, sizeof(myzahlen[0]) * rest);
  myfanzahl = static_cast<unsigned short>(myfanzahl - anzahl);
}

// The value of the operand at q, when q lies inside the range (up to `ende`) and holds a
// number. Anything else is a missing operand (a formula ending in an operator, a function
// token used as an operand, a damaged formula) and reads as NaN, never as a leftover.
double operand(int q, int ende) { return q <= ende && myformel[q] == T_ZAHL ? myzahlen[q] : KEIN; }

}  // namespace

void rechne2(int from, int to, int fn) {
  // Only slots that hold tokens of the copy are ever touched.
  if (from < 0) from = 0;
  if (to > myfanzahl - 1) to = myfanzahl - 1;
  if (from > to) return;

  for (int p = from; p <= to; p++) {
    double wert;
    switch (myformel[p]) {
      case T_PI: wert = PI; break;
      case T_E: wert = E13; break;
      case T_X: wert = x; break;
      case T_ANS: wert = ergebnis; break;
      case T_M: wert = static_cast<double>(M); break;
      default: continue;
    }
    myformel[p] = T_ZAHL;
    myzahlen[p] = wert;
  }

  for (unsigned short op : passes) {
    int p = from;
    while (p <= to) {
      if (myformel[p] != op) {
        p++;
        continue;
      }
      // A "-" is a subtraction only behind a number. The token before a range is always
      // its "(" (or there is none), so inside parentheses a leading "-" is a negation.
      if (op == T_MINUS && !(p > from && myformel[p - 1] == T_ZAHL)) {
        myformel[p] = T_ZAHL;
        myzahlen[p] = -operand(p + 1, to);
        if (p + 1 <= to) {
          entferne(p + 1, 1);
          to--;
        }
        continue;
      }
      // Slots the operation takes, the operator included. A "-" right behind "^", "/",
      // "*" or "mod" negates the right operand (2 * - 3 is -6); only a "-" inside the
      // range counts, and only slots inside the range are taken.
      int weg;
      double b;
      if (op != T_MINUS && op != T_PLUS && p + 1 <= to && myformel[p + 1] == T_MINUS) {
        b = -operand(p + 2, to);
        weg = p + 2 <= to ? 3 : 2;
      } else {
        b = operand(p + 1, to);
        weg = p + 1 <= to ? 2 : 1;
      }
      if (p > from) {
        double a = operand(p - 1, to);
        myformel[p - 1] = T_ZAHL;
        myzahlen[p - 1] = verknuepfe(op, a, b);
        entferne(p, weg);
        to -= weg;
      } else {
        // Nothing to its left inside the range (only in a damaged formula): the operator
        // itself becomes the result, so the pass moves on.
        myformel[p] = T_ZAHL;
        myzahlen[p] = verknuepfe(op, KEIN, b);
        if (weg > 1) {
          entferne(p + 1, weg - 1);
          to -= weg - 1;
        }
      }
    }
  }

  if (fn >= T_SIN && fn <= T_ACT) {
    double v = operand(from, to);
    myformel[from] = T_ZAHL;
    myzahlen[from] = funktion(fn, v);
  }
}

double rechne() {
  int anzahl = fanzahl > FORMEL_MAX ? FORMEL_MAX : fanzahl;
  myfanzahl = static_cast<unsigned short>(anzahl);
  std::memcpy(myformel, formel, sizeof(formel[0]) * anzahl);
  std::memcpy(myzahlen, zahlen, sizeof(zahlen[0]) * anzahl);
  // An empty formula returns what slot 0 of the copy still holds: the previous result.
  if (anzahl == 0) return myzahlen[0];

  if (myfanzahl == 1) rechne2(0, 0, 0);
  while (myfanzahl > 1) {
    int i = 0;
    while (i < myfanzahl && myformel[i] != T_ZU) i++;
    if (i == myfanzahl) {
      rechne2(0, myfanzahl - 1, 0);
      break;
    }
    int j = i - 1;
    while (j >= 0 && myformel[j] != T_AUF) j--;
    if (j < 0) break;  // a ")" that closes nothing: no value (see below)

    // The innermost pair j, i; a function token in front of it takes its value.
    int vorher = myfanzahl;
    rechne2(j + 1, i - 1, j > 0 ? myformel[j - 1] : 0);
    int zu = i - (vorher - myfanzahl);
    bool mitfunktion = j > 0 && myformel[j - 1] >= T_SIN && myformel[j - 1] < T_ZAHL;
    int start = mitfunktion ? j - 1 : j;
    // A checked formula always leaves exactly one number between the parentheses.
    double wert = zu == j + 2 && myformel[j + 1] == T_ZAHL ? myzahlen[j + 1] : KEIN;
    myformel[start] = T_ZAHL;
    myzahlen[start] = wert;
    entferne(start + 1, zu - start);
  }

  // A formula that does not come down to one number (lone function, damaged formula) has
  // no value. Slot 0 keeps the result, so an empty formula next time returns it.
  if (myfanzahl != 1 || myformel[0] != T_ZAHL) {
    myformel[0] = T_ZAHL;
    myzahlen[0] = KEIN;
  }
  // The sign of a NaN that the arithmetic makes is the processor's choice (x86-64 sets it
  // for 0 / 0, ARM does not), and printf shows it ("-nan" or "nan"): every result without
  // a value is the one quiet NaN, so results are the same to the bit on every host.
  if (std::isnan(myzahlen[0])) myzahlen[0] = KEIN;
  return myzahlen[0];
}
