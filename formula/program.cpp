#include "formula/program.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "formula/operations.h"
#include "formula/rechne.h"
#include "formula/toint.h"
#include "formula/token.h"

// Which operations `rechne` performs, on which slots and in which order, depends only on
// the token codes, never on the values. So the reduction is run once on a symbolic copy
// whose slots hold value numbers instead of values; every operation it meets becomes one
// instruction of a straight-line program (or is folded when both operands are
// constants). The program then runs one instruction at a time over all 240 columns.
//
// The symbolic reduction below takes the steps of `rechne` and `rechne2` (rechne.cpp) one
// for one, with each value replaced by its number; any change to the evaluator's steps
// must be made here too. The differential test (tests/formula/program_test.cpp) and the
// fuzz target compare the two bit for bit, the private copy included.
//
// What goes to `rechne` instead: an empty formula (its value is the copy's slot 0, no
// work at all), a program too large for the fixed tables (never for a formula the syntax
// check accepts), and single columns where "+" or "*" meets two different NaNs (below).

int programmlief = 0;

// Instruction codes: the six operators by their token code (3..8), the functions by
// theirs (128..143), and O_NEG (program.h) for a negative right operand or a leading "-".

// ---- The operations, exactly as the evaluator computes them ----

static double rechneop(unsigned short op, double a, double b) {
  if (op == O_NEG) return -a;
  if (op >= T_SIN) return funktion(op, a);
  return verknuepfe(op, a, b);
}

// ---- Values and instructions ----

// Every value has a number: 0 is x, 1 the missing operand (NaN); constants carry their
// value; every other value is the result of exactly one instruction. A reduction of
// 1024 tokens makes at most 1024 slot values, 1024 substitutions and about 2.5 times
// 1024 operations, so the table never fills for any token sequence; the check stays.
static constexpr int MAXWERTE = 8192;
static constexpr int XWERT = 0;
static constexpr int KEINWERT = 1;

static bool istkonst[MAXWERTE];
static double konstwert[MAXWERTE];
static int nwerte;
static bool ueberlauf;  // the tables are full: the program cannot run

// Which NaN a sum or a product gives is not always fixed. With two NaN operands the
// processor returns one of them, and which one depends on the register order the
// compiler chose, for the evaluator as for this file; a NaN made from two numbers (inf
// + -inf, 0 * inf) or from a NaN and an infinity takes its sign from the first operand
// on some targets (ARM's soft float). "+" and "*" are the operators a compiler may swap.
// So wherever their result is NaN and not simply a NaN operand passed on beside a finite
// number, the program does not decide: the column is left to `rechne`. ("-" and "/" cannot swap their operands; pow, mod and the
// functions are the same calls on both sides.) The bits of a NaN never change a value
// that is not NaN (comparisons, int conversions, pow(1, NaN) do not look at them), and
// rechne makes every NaN result the one quiet NaN; so they show only in the leftovers of
// the copy, which are those of the last column.
static bool unbestimmt(double a, double b, double r) {
  if (r == r) return false;
  bool na = a != a, nb = b != b;
  // One NaN operand beside a number is passed on. Beside an infinity it is not settled:
  // ARM's soft float returns the infinity's bits with the quiet bit set when the
  // infinity comes first (-inf + NaN is -NaN, NaN + -inf is NaN).
  if (na && !nb) return !std::isfinite(b);
  if (nb && !na) return !std::isfinite(a);
  if (!na) return true;  // made from two numbers
  std::uint64_t ba, bb;
  std::memcpy(&ba, &a, sizeof ba);
  std::memcpy(&bb, &b, sizeof bb);
  return ba != bb;
}
// A folded constant is such a sum or product: the last column is left to rechne.
static bool unsicherkonst;

struct befehl {
  unsigned short op;
  int ziel, a, b;  // value numbers; b is unused by one-operand instructions
};
static befehl befehle[MAXWERTE];
static int nbefehle;

// Instructions by operation and operands, to find one again: an open hash table whose
// entries count only when they carry the current derivation's number.
static constexpr int GLEICHE = 2 * MAXWERTE;
static int gleiche[GLEICHE];
static unsigned gleichealter[GLEICHE];
static unsigned alter;

static int konst(double k) {
  if (nwerte == MAXWERTE) {
    ueberlauf = true;
    return KEINWERT;
  }
  istkonst[nwerte] = true;
  konstwert[nwerte] = k;
  return nwerte++;
}

// The value of op applied to values a and b: folded when every operand is a constant
// (the same function on the same doubles, so exactly the bits a column would get),
// otherwise a new instruction.
static int emit(unsigned short op, int a, int b) {
  bool einstellig = op == O_NEG || op >= T_SIN;
  if (istkonst[a] && (einstellig || istkonst[b])) {
    double r = rechneop(op, konstwert[a], einstellig ? 0.0 : konstwert[b]);
    if ((op == T_PLUS || op == T_MAL) && unbestimmt(konstwert[a], konstwert[b], r))
      unsicherkonst = true;
    return konst(r);
  }
  if (einstellig) b = a;
  // The same operation on the same values again (x ^ 2 twice, say) is the value already
  // computed: the same call on the same doubles gives the same bits.
  unsigned h =
      (op * 40503u ^ static_cast<unsigned>(a) * 2654435761u ^ static_cast<unsigned>(b) * 97u) %
      GLEICHE;
  for (;; h = (h + 1) % GLEICHE) {
    if (gleichealter[h] != alter) break;
    const befehl& f = befehle[gleiche[h]];
    if (f.op == op && f.a == a && f.b == b) return f.ziel;
  }
  if (nwerte == MAXWERTE) {
    ueberlauf = true;
    return KEINWERT;
  }
  istkonst[nwerte] = false;
  gleiche[h] = nbefehle;
  gleichealter[h] = alter;
  befehle[nbefehle++] = {op, nwerte, a, b};
  return nwerte++;
}

// ---- The reduction on the symbolic copy (mirrors rechne and rechne2) ----
//
// The copy is a doubly linked list of its slots, so removing slots costs nothing and the
// whole reduction is linear in the formula's length (rechne shifts the rest of the copy
// on every removal, which is quadratic). Positions become nodes: "p > from" is "p is not
// the range's first node", "q <= to" is "q is not the node behind the range".
//
// What rechne leaves behind its count: removing k slots at count n leaves slots n-k ..
// n-1 as they were, that is the last k slots of the copy just before the removal, and the
// count never grows again within a call. So each removal notes the copy's last k slots
// for those positions (`rest`), and the final copy is the list followed by `rest`.

static constexpr int ANF = 1024;  // the node before the first slot
static constexpr int END = 1025;  // the node behind the last slot
static unsigned short lf[1026];   // codes of the nodes
static int lw[1026];              // value numbers of the nodes
static int vor[1026], nach[1026];
static int sn;                      // count, as myfanzahl
static unsigned short restf[1024];  // slots at and above the count: what rechne left there
static int restw[1024];
static unsigned short sf[1024];  // the final copy: codes, as myformel
static int sw[1024];             // and value numbers, as myzahlen

static constexpr unsigned short passes[] = {T_HOCH, T_DURCH, T_MAL, T_MOD, T_MINUS, T_PLUS};

// Removes k nodes from `erster` on, as rechne's removal of k slots.
static void entferne(int erster, int k) {
  int t = vor[END];
  for (int d = 1; d <= k; d++, t = vor[t]) {
    restf[sn - d] = lf[t];
    restw[sn - d] = lw[t];
  }
  int letzter = erster;
  for (int d = 1; d < k; d++) letzter = nach[letzter];
  nach[vor[erster]] = nach[letzter];
  vor[nach[letzter]] = vor[erster];
  sn -= k;
}

static int operand(int q, int ende) { return q != ende && lf[q] == T_ZAHL ? lw[q] : KEINWERT; }

// The range is the nodes from `from` up to, not including, `ende`.
static void reduziere(int from, int ende, int fn) {
  if (from == ende) return;

  for (int p = from; p != ende; p = nach[p]) {
    int wert;
    switch (lf[p]) {
      case T_PI: wert = konst(PI); break;
      case T_E: wert = konst(E13); break;
      case T_X: wert = XWERT; break;
      case T_ANS: wert = konst(ergebnis); break;
      case T_M: wert = konst(static_cast<double>(M)); break;
      default: continue;
    }
    lf[p] = T_ZAHL;
    lw[p] = wert;
  }

  for (unsigned short op : passes) {
    int p = from;
    while (p != ende) {
      if (lf[p] != op) {
        p = nach[p];
        continue;
      }
      if (op == T_MINUS && !(p != from && lf[vor[p]] == T_ZAHL)) {
        lf[p] = T_ZAHL;
        lw[p] = emit(O_NEG, operand(nach[p], ende), 0);
        if (nach[p] != ende) entferne(nach[p], 1);
        continue;
      }
      int weg;
      int b;
      int q = nach[p];
      if (op != T_MINUS && op != T_PLUS && q != ende && lf[q] == T_MINUS) {
        b = emit(O_NEG, operand(nach[q], ende), 0);
        weg = nach[q] != ende ? 3 : 2;
      } else {
        b = operand(q, ende);
        weg = q != ende ? 2 : 1;
      }
      if (p != from) {
        int links = vor[p];
        int a = operand(links, ende);
        lf[links] = T_ZAHL;
        lw[links] = emit(op, a, b);
        entferne(p, weg);
        p = nach[links];
      } else {
        lf[p] = T_ZAHL;
        lw[p] = emit(op, KEINWERT, b);
        if (weg > 1) entferne(nach[p], weg - 1);
      }
    }
  }

  if (fn >= T_SIN && fn <= T_ACT) {
    int v = operand(from, ende);
    lf[from] = T_ZAHL;
    lw[from] = emit(static_cast<unsigned short>(fn), v, 0);
  }
}

// Reduces the working formula symbolically into sf, sw and sn; returns the number of the
// result value.
static int uebersetze(int anzahl) {
  nwerte = 0;
  nbefehle = 0;
  ueberlauf = false;
  unsicherkonst = false;
  if (++alter == 0) {  // after 2^32 derivations, so old entries never count again
    std::memset(gleichealter, 0, sizeof gleichealter);
    alter = 1;
  }
  istkonst[XWERT] = false;
  konstwert[XWERT] = 0.0;
  istkonst[KEINWERT] = true;
  konstwert[KEINWERT] = KEIN;
  nwerte = 2;

  sn = anzahl;
  int letzter = ANF;
  for (int i = 0; i < anzahl; i++) {
    lf[i] = formel[i];
    lw[i] = konst(zahlen[i]);
    vor[i] = letzter;
    nach[letzter] = i;
    letzter = i;
  }
  nach[letzter] = END;
  vor[END] = letzter;

  if (sn == 1) reduziere(nach[ANF], END, 0);
  // No ")" stands before `suche`: everything in front of it is as the last scan found it.
  int suche = nach[ANF];
  while (sn > 1) {
    int i = suche;
    while (i != END && lf[i] != T_ZU) i = nach[i];
    if (i == END) {
      reduziere(nach[ANF], END, 0);
      break;
    }
    int j = vor[i];
    while (j != ANF && lf[j] != T_AUF) j = vor[j];
    if (j == ANF) break;

    int vorj = vor[j];  // the slot before "(", or none
    reduziere(nach[j], i, vorj != ANF ? lf[vorj] : 0);
    bool mitfunktion = vorj != ANF && lf[vorj] >= T_SIN && lf[vorj] < T_ZAHL;
    int start = mitfunktion ? vorj : j;
    int innen = nach[j];
    int wert = innen != i && nach[innen] == i && lf[innen] == T_ZAHL ? lw[innen] : KEINWERT;
    lf[start] = T_ZAHL;
    lw[start] = wert;
    int k = 0;
    for (int q = nach[start]; q != nach[i]; q = nach[q]) k++;
    entferne(nach[start], k);
    suche = start;
  }

  int kopf = nach[ANF];
  if (sn != 1 || lf[kopf] != T_ZAHL) {
    lf[kopf] = T_ZAHL;
    lw[kopf] = KEINWERT;
  }

  int s = 0;
  for (int q = kopf; q != END; q = nach[q], s++) {
    sf[s] = lf[q];
    sw[s] = lw[q];
  }
  for (; s < anzahl; s++) {
    sf[s] = restf[s];
    sw[s] = restw[s];
  }
  return sw[0];
}

// ---- Running the program over the columns ----

// Column registers. A value holds a register from its instruction to its last use. Live
// values each sit in their own slot of the copy, and in a formula the syntax check
// accepts at most one slot in three holds a computed value, so 1024 / 3 registers always
// suffice for checked formulas; a larger need falls back to `rechne`.
static constexpr int REGISTER = 400;
// Every register starts on a cache line (240 doubles are 30 lines), so the loops over
// them never split a load across two lines, wherever the linker puts the tables.
alignas(64) static double reg[REGISTER][SPALTEN];
alignas(64) static double xwerte[SPALTEN];  // the column x values (value 0)
static bool xendlich;                       // every column's x is a finite number
static bool xohnenull;                      // and none is zero
static int regnr[MAXWERTE];                 // register of each computed value
static int letzte[MAXWERTE];                // index of the last instruction reading a value, or -1
static double spur[MAXWERTE];               // each computed value at the last column
static int frei[REGISTER];

// Assigns registers to the values; false when more than REGISTER are live at once.
static bool verteile(int ergebnis_nr) {
  for (int k = 0; k < nbefehle; k++) letzte[befehle[k].ziel] = -1;
  letzte[XWERT] = -1;
  for (int k = 0; k < nbefehle; k++) {
    letzte[befehle[k].a] = k;
    letzte[befehle[k].b] = k;
  }
  letzte[ergebnis_nr] = nbefehle;

  int nfrei = REGISTER;
  for (int r = 0; r < REGISTER; r++) frei[r] = REGISTER - 1 - r;
  for (int k = 0; k < nbefehle; k++) {
    const befehl& b = befehle[k];
    // The destination is taken before the operands are given back, so an instruction
    // never writes the register it reads.
    if (nfrei == 0) return false;
    regnr[b.ziel] = frei[--nfrei];
    if (!istkonst[b.a] && b.a != XWERT && letzte[b.a] == k) frei[nfrei++] = regnr[b.a];
    if (b.b != b.a && !istkonst[b.b] && b.b != XWERT && letzte[b.b] == k)
      frei[nfrei++] = regnr[b.b];
    if (letzte[b.ziel] < 0) frei[nfrei++] = regnr[b.ziel];  // only the copy's leftovers read it
  }
  return true;
}

static const double* spalten(int w) { return w == XWERT ? xwerte : reg[regnr[w]]; }

static bool unsicher[SPALTEN];  // columns left to `rechne` (see unbestimmt)
static bool einigeunsicher;

// One operator over all columns.
template <class F>
static void zweistellig(F f, double* __restrict__ d, const double* __restrict__ a, double ka,
                        const double* __restrict__ b, double kb) {
  if (a && b) {
    for (int c = 0; c < SPALTEN; c++) d[c] = f(a[c], b[c]);
  } else if (a) {
    for (int c = 0; c < SPALTEN; c++) d[c] = f(a[c], kb);
  } else {
    for (int c = 0; c < SPALTEN; c++) d[c] = f(ka, b[c]);
  }
}

// Whether any of the columns is NaN: after "+" or "*" the only way two NaN operands can
// show. Written with vector types because a compiler keeps a loop of plain compares
// scalar (a compare may raise the invalid flag); two doubles at a time, also where the
// target has no vector unit.
typedef double zwei __attribute__((vector_size(16)));
typedef long long zweimaske __attribute__((vector_size(16)));
static_assert(SPALTEN % 2 == 0, "columns go in pairs");
static bool hatnan(const double* d) {
  zweimaske n = {0, 0};
  for (int c = 0; c < SPALTEN; c += 2) {
    zwei r;
    std::memcpy(&r, d + c, sizeof r);
    n |= r != r;
  }
  return (n[0] | n[1]) != 0;
}

// Marks the columns where the NaN of "+" or "*" is not settled.
static void pruefenan(const double* d, const double* a, double ka, const double* b, double kb) {
  for (int c = 0; c < SPALTEN; c++) {
    if (unbestimmt(a ? a[c] : ka, b ? b[c] : kb, d[c])) {
      unsicher[c] = true;
      einigeunsicher = true;
    }
  }
}

template <class F>
static void einstellig(F f, double* __restrict__ d, const double* __restrict__ a) {
  for (int c = 0; c < SPALTEN; c++) d[c] = f(a[c]);
}

template <unsigned short OP>
static void binaer(double* d, const double* a, double ka, const double* b, double kb) {
  zweistellig([](double p, double q) { return verknuepfe(OP, p, q); }, d, a, ka, b, kb);
  if (OP != T_PLUS && OP != T_MAL) return;
  // An operand that is a finite number (and for "*" not zero) settles it: the result is
  // NaN only when the other operand is, and then it is that NaN, passed on.
  auto sicher = [](double k) { return std::isfinite(k) && (OP == T_PLUS || k != 0); };
  bool xsicher = xendlich && (OP == T_PLUS || xohnenull);
  bool fest = (!a && sicher(ka)) || (!b && sicher(kb)) || ((a == xwerte || b == xwerte) && xsicher);
  if (!fest && hatnan(d)) pruefenan(d, a, ka, b, kb);
}

template <unsigned short FN>
static void unaer(double* d, const double* a) {
  einstellig([](double v) { return funktion(FN, v); }, d, a);
}

// One loop per instruction code, each with its operation inlined.
static void (*const binaere[])(double*, const double*, double, const double*, double) = {
    binaer<T_PLUS>, binaer<T_MINUS>, binaer<T_MAL>, binaer<T_DURCH>, binaer<T_HOCH>, binaer<T_MOD>};
static void (*const unaere[])(double*, const double*) = {
    unaer<T_SIN>, unaer<T_COS>, unaer<T_TAN>, unaer<T_SQR>, unaer<T_ABS>, unaer<T_LN>,
    unaer<T_LOG>, unaer<T_INT>, unaer<T_RND>, unaer<T_SGN>, unaer<T_FAK>, unaer<T_COT>,
    unaer<T_ASI>, unaer<T_ACO>, unaer<T_ATA>, unaer<T_ACT>};

static void fuehreaus(const befehl& bf) {
  double* d = reg[regnr[bf.ziel]];
  const double* a = istkonst[bf.a] ? nullptr : spalten(bf.a);
  if (bf.op == O_NEG) {
    einstellig([](double v) { return -v; }, d, a);
  } else if (bf.op >= T_SIN) {
    unaere[bf.op - T_SIN](d, a);
  } else {
    const double* b = istkonst[bf.b] ? nullptr : spalten(bf.b);
    binaere[bf.op - T_PLUS](d, a, konstwert[bf.a], b, konstwert[bf.b]);
  }
  spur[bf.ziel] = d[SPALTEN - 1];
}

static double amende(int w) {
  if (istkonst[w]) return konstwert[w];
  return w == XWERT ? xwerte[SPALTEN - 1] : spur[w];
}

// The last program stays for the next call with the same formula, Ans and M (compared
// bit for bit): a plotter that pans or zooms samples the same formula again.
static int gemerkteanzahl = -1;
static unsigned short gemerkteformel[FORMEL_MAX];
static double gemerktezahlen[FORMEL_MAX];
static double gemerktesergebnis;
static float gemerktesm;
static int gemerkteserg;
static int gemerkteslief;  // programmlief for it: a point evaluation may run in between

static bool wiegemerkt(int anzahl) {
  return anzahl == gemerkteanzahl &&
         std::memcmp(&ergebnis, &gemerktesergebnis, sizeof ergebnis) == 0 &&
         std::memcmp(&M, &gemerktesm, sizeof M) == 0 &&
         std::memcmp(formel, gemerkteformel, sizeof(formel[0]) * anzahl) == 0 &&
         std::memcmp(zahlen, gemerktezahlen, sizeof(zahlen[0]) * anzahl) == 0;
}

// Derives the program for the working formula (unless it is the one of the last call)
// and sets programmlief; returns the number of the result value.
static int bereite(int anzahl) {
  if (wiegemerkt(anzahl)) {
    programmlief = gemerkteslief;
    return gemerkteserg;
  }
  int erg = anzahl > 0 ? uebersetze(anzahl) : 0;
  if (anzahl == 0) {
    programmlief = 0;
  } else {
    programmlief = !ueberlauf && verteile(erg) ? 1 : -1;
  }
  gemerkteanzahl = anzahl;
  std::memcpy(gemerkteformel, formel, sizeof(formel[0]) * anzahl);
  std::memcpy(gemerktezahlen, zahlen, sizeof(zahlen[0]) * anzahl);
  gemerktesergebnis = ergebnis;
  gemerktesm = M;
  gemerkteserg = erg;
  gemerkteslief = programmlief;
  return erg;
}

void rechnespalten(const double xs[SPALTEN], double werte[SPALTEN]) {
  int anzahl = fanzahl > FORMEL_MAX ? FORMEL_MAX : fanzahl;
  std::memcpy(xwerte, xs, sizeof xwerte);
  int erg = bereite(anzahl);
  if (programmlief != 1) {
    // The plain way: an empty formula returns the copy's slot 0 every time, which costs
    // nothing to evaluate; the other cases do not occur in the plotters' formulas.
    for (int c = 0; c < SPALTEN; c++) {
      x = xwerte[c];
      werte[c] = rechne();
    }
    return;
  }

  std::memset(unsicher, 0, sizeof unsicher);
  einigeunsicher = unsicherkonst;
  unsicher[SPALTEN - 1] = unsicherkonst;
  xendlich = true;
  xohnenull = true;
  for (int c = 0; c < SPALTEN; c++) {
    xendlich = xendlich && std::isfinite(xwerte[c]);
    xohnenull = xohnenull && xwerte[c] != 0;
  }
  for (int k = 0; k < nbefehle; k++) fuehreaus(befehle[k]);
  // As rechne, every result without a value is the one quiet NaN.
  if (istkonst[erg]) {
    double k = konstwert[erg] != konstwert[erg] ? KEIN : konstwert[erg];
    for (int c = 0; c < SPALTEN; c++) werte[c] = k;
  } else {
    const double* e = spalten(erg);
    for (int c = 0; c < SPALTEN; c++) werte[c] = e[c] != e[c] ? KEIN : e[c];
  }

  if (einigeunsicher) {
    for (int c = 0; c < SPALTEN; c++) {
      if (!unsicher[c]) continue;
      x = xwerte[c];
      werte[c] = rechne();
    }
    if (unsicher[SPALTEN - 1]) return;  // rechne ran last for the last column: its state stands
  }

  // What the last column's `rechne` leaves behind: x, and the private copy with every
  // slot it wrote, leftovers of the shifting included.
  x = xwerte[SPALTEN - 1];
  myfanzahl = static_cast<unsigned short>(sn);
  for (int i = 0; i < anzahl; i++) {
    myformel[i] = sf[i];
    myzahlen[i] = amende(sw[i]);
  }
  myzahlen[0] = werte[SPALTEN - 1];  // the result, its NaN made the one quiet NaN
}

// ---- Single points with the derivative ----

void merkeprogramm(punktprogramm* p) {
  int anzahl = fanzahl > FORMEL_MAX ? FORMEL_MAX : fanzahl;
  p->schritte.clear();
  p->wert.clear();
  p->abl.clear();
  p->erg = 0;
  if (anzahl == 0) {
    // An empty formula keeps returning the copy's slot 0.
    p->lief = 0;
    p->fest = myzahlen[0] != myzahlen[0] ? KEIN : myzahlen[0];
    return;
  }
  int merk = programmlief;
  int erg = bereite(anzahl);
  programmlief = merk;
  // The registers do not matter here, only whether the tables held the whole program.
  if (ueberlauf) {
    p->lief = -1;
    return;
  }
  p->lief = 1;
  p->erg = erg;
  p->wert.assign(konstwert, konstwert + nwerte);
  p->abl.assign(nwerte, 0.0);
  p->schritte.reserve(nbefehle);
  for (int k = 0; k < nbefehle; k++)
    p->schritte.push_back({befehle[k].op, befehle[k].ziel, befehle[k].a, befehle[k].b});
}

// The derivative of one instruction from its operands' values and derivatives.
double ableite(unsigned short op, double a, double da, double b, double db, double r) {
  constexpr double NAN_ = KEIN;
  switch (op) {
    case O_NEG: return -da;
    case T_PLUS: return da + db;
    case T_MINUS: return da - db;
    case T_MAL: return (da == 0 ? 0 : da * b) + (db == 0 ? 0 : a * db);
    case T_DURCH: return (da == 0 ? 0 : da / b) - (db == 0 ? 0 : a * db / (b * b));
    case T_HOCH: {
      // A constant exponent needs no logarithm, which a negative base would make NaN.
      double t1 = da == 0 ? 0 : (b == 0 ? 0 : b * std::pow(a, b - 1) * da);
      double t2 = db == 0 ? 0 : r * std::log(a) * db;
      return t1 + t2;
    }
    case T_MOD: {
      // Within one period a mod b is a - k * b with k fixed: the slope of the period the
      // point lies on, as for int and abs.
      if (db == 0) return da;
      float fa = tofloat(a), fb = tofloat(b);
      if (fa != fa || !(fb < 0 || fb > 0) || std::isinf(fb)) return NAN_;
      return da - modmultiple(fa, fb) * db;
    }
    case T_SIN: return da == 0 ? 0 : std::cos(a) * da;
    case T_COS: return da == 0 ? 0 : -std::sin(a) * da;
    case T_TAN: {
      double c = std::cos(a);
      return da == 0 ? 0 : da / (c * c);
    }
    case T_SQR: return da == 0 ? 0 : da / (2 * r);
    case T_ABS:
      if (a < 0) return -da;
      if (a > 0) return da;
      return a == 0 ? 0.0 : NAN_;
    case T_LN: return da == 0 ? 0 : da / a;
    case T_LOG: return da == 0 ? 0 : da / (a * std::log(10.0));
    case T_INT:
    case T_RND:
    case T_SGN:
    case T_FAK: return 0;
    case T_COT: {
      double s = std::sin(a);
      return da == 0 ? 0 : -da / (s * s);
    }
    case T_ASI: return da == 0 ? 0 : da / std::sqrt(1 - a * a);
    case T_ACO: return da == 0 ? 0 : -da / std::sqrt(1 - a * a);
    case T_ATA: return da == 0 ? 0 : da / (1 + a * a);
    case T_ACT: return da == 0 ? 0 : -da / (1 + a * a);
    default: return NAN_;
  }
}

double punktwert(punktprogramm& p, double x0, double* ableitung) {
  if (p.lief != 1) {
    if (ableitung) *ableitung = p.lief == 0 ? 0.0 : KEIN;
    return p.lief == 0 ? p.fest : KEIN;
  }
  double* w = p.wert.data();
  double* d = p.abl.data();
  w[XWERT] = x0;
  d[XWERT] = 1;
  if (ableitung) {
    for (const punktprogramm::schritt& s : p.schritte) {
      bool einst = s.op == O_NEG || s.op >= T_SIN;
      double a = w[s.a], b = einst ? 0.0 : w[s.b];
      double r = rechneop(s.op, a, b);
      d[s.ziel] = ableite(s.op, a, d[s.a], b, einst ? 0.0 : d[s.b], r);
      w[s.ziel] = r;
    }
    *ableitung = d[p.erg];
  } else {
    for (const punktprogramm::schritt& s : p.schritte) w[s.ziel] = rechneop(s.op, w[s.a], w[s.b]);
  }
  double v = w[p.erg];
  return v != v ? KEIN : v;
}
