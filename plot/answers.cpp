#include "plot/answers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "formula/rechne.h"

long antwortkandidaten = 0;
bool antwortohneableitung = false;

static constexpr double NAN_ = std::numeric_limits<double>::quiet_NaN();

// ---- Doubles as ordered integers: bisection to adjacent doubles in at most 64 steps ----

static std::int64_t schluessel(double v) {
  std::int64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b < 0 ? -(b & INT64_MAX) : b;
}

static double ausschluessel(std::int64_t k) {
  std::int64_t b = k < 0 ? (-k) | INT64_MIN : k;
  double v;
  std::memcpy(&v, &b, sizeof v);
  return v;
}

// The double halfway between a and b in order (a < b), never a or b while they are not
// adjacent.
static double mitte(double a, double b) {
  std::int64_t ka = schluessel(a), kb = schluessel(b);
  std::uint64_t d = static_cast<std::uint64_t>(kb) - static_cast<std::uint64_t>(ka);
  return ausschluessel(ka + static_cast<std::int64_t>(d / 2));
}

static bool benachbart(double a, double b) {
  std::int64_t ka = schluessel(a), kb = schluessel(b);
  return static_cast<std::uint64_t>(kb) - static_cast<std::uint64_t>(ka) <= 1;
}

// ---- Building the set ----

static void sample(antwortlage* l);

void antwortbeginn(antwortlage* l, const double xs[SPALTEN], double von, double bis) {
  l->kurven.clear();
  l->werte.clear();
  l->skala.clear();
  std::memcpy(l->xs, xs, sizeof l->xs);
  l->von = von;
  l->bis = bis;
  l->auswertungen = 0;
}

void antwortkurve(antwortlage* l, const double* werte) {
  l->kurven.emplace_back();
  merkeprogramm(&l->kurven.back());
  l->werte.emplace_back();
  if (werte) {
    std::memcpy(l->werte.back().data(), werte, sizeof(double) * SPALTEN);
  } else {
    sample(l);
  }
  double s = 0;
  for (double v : l->werte.back())
    if (std::isfinite(v)) s = std::max(s, std::fabs(v));
  l->skala.push_back(s);
}

static void sample(antwortlage* l) {
  // The compiled sampler for the columns, with the evaluator's state put back afterwards:
  // the plotters' own sampling leaves it, and looking at a curve must not change it.
  static unsigned short f[1024];
  static double z[1024];
  std::memcpy(f, myformel, sizeof f);
  std::memcpy(z, myzahlen, sizeof z);
  unsigned short n = myfanzahl;
  double xalt = x;
  int lief = programmlief;
  rechnespalten(l->xs, l->werte.back().data());
  std::memcpy(myformel, f, sizeof f);
  std::memcpy(myzahlen, z, sizeof z);
  myfanzahl = n;
  x = xalt;
  programmlief = lief;
}

double antwortwert(antwortlage* l, int kurve, double x0) {
  l->auswertungen++;
  return punktwert(l->kurven[kurve], x0, nullptr);
}

static double mitabl(antwortlage* l, int kurve, double x0, double* d) {
  l->auswertungen++;
  return punktwert(l->kurven[kurve], x0, d);
}

// What an extremum search looks at: a curve (j < 0), or the difference of two curves,
// whose extrema near 0 are where they touch or cross twice between two columns.
struct quelle {
  antwortlage* l;
  int k, j;
  double wert(double t) const {
    double a = antwortwert(l, k, t);
    if (j < 0) return a;
    double b = antwortwert(l, j, t);
    return a != a || b != b ? std::numeric_limits<double>::quiet_NaN() : a - b;
  }
  double abl(double t, double* d) const {
    double a = mitabl(l, k, t, d);
    if (j < 0) return a;
    double e;
    double b = mitabl(l, j, t, &e);
    *d -= e;
    return a != a || b != b ? std::numeric_limits<double>::quiet_NaN() : a - b;
  }
};

// ---- Refinement ----

// A value beside the curve's size in the window that is rounding, not the curve.
static bool vernachlaessigbar(double v, double skala) { return v == 0 || std::fabs(v) <= 1e-12 * skala; }

// A zero of g between a and b, where g(a) and g(b) are numbers of opposite sign: bisected
// to adjacent doubles, the end with the smaller |g|. False when the bracket meets a value
// that is not a number, or when |g| does not shrink as the bracket does (a pole or a jump).
template <class G>
static bool nullstelle(G g, double a, double ga, double b, double gb, double skala, double* xr) {
  double anfang = std::min(std::fabs(ga), std::fabs(gb));
  while (!benachbart(a, b)) {
    double m = mitte(a, b);
    double gm = g(m);
    if (gm != gm) return false;
    if (gm == 0) {
      *xr = m;
      return true;
    }
    if ((gm < 0) == (ga < 0)) {
      a = m;
      ga = gm;
    } else {
      b = m;
      gb = gm;
    }
  }
  double ende = std::min(std::fabs(ga), std::fabs(gb));
  if (!(ende < anfang) && !vernachlaessigbar(ende, skala)) return false;
  *xr = std::fabs(ga) <= std::fabs(gb) ? a : b;
  return true;
}

// Where a curve stops being a number between a (number) and b (not), or the other way
// round: the last double that is a number.
static double kante(antwortlage* l, int k, double a, double b, bool linkszahl) {
  while (!benachbart(a, b)) {
    double m = mitte(a, b);
    bool zahl = antwortwert(l, k, m) == antwortwert(l, k, m);
    if (zahl == linkszahl)
      a = m;
    else
      b = m;
  }
  return linkszahl ? a : b;
}

// Better for the extremum sought: larger for a maximum, smaller for a minimum; NaN never.
static bool besser(double v, double w, bool max) {
  if (v != v) return false;
  if (w != w) return true;
  return max ? v > w : v < w;
}

// An extremum of curve k in a..b on values alone: ternary steps in the order of doubles,
// about 110 rounds of two evaluations. Near the extremum the values are flat to rounding,
// so it stops where they are.
static double nurwerte(const quelle& q, double a, double b, bool max) {
  while (true) {
    std::int64_t ka = schluessel(a), kb = schluessel(b);
    std::uint64_t d = static_cast<std::uint64_t>(kb) - static_cast<std::uint64_t>(ka);
    if (d < 3) break;
    double m1 = ausschluessel(ka + static_cast<std::int64_t>(d / 3));
    double m2 = ausschluessel(kb - static_cast<std::int64_t>(d / 3));
    double v1 = q.wert(m1), v2 = q.wert(m2);
    if (besser(v1, v2, max))
      b = m2;
    else
      a = m1;
  }
  double best = a;
  double bv = q.wert(a);
  for (double t = mitte(a, b); ; t = b) {
    double v = q.wert(t);
    if (besser(v, bv, max)) {
      best = t;
      bv = v;
    }
    if (t == b) break;
  }
  return best;
}

// The extremum of curve k between a and b (sampled columns around a column that is larger,
// or smaller, than both). The derivative's sign change is bisected to adjacent doubles;
// where the derivative says nothing (NaN, or 0 at an end: a flat piece) the values are
// searched instead. False when the derivative is a number of the same sign at both ends:
// the curve rises (or falls) through the bracket, and the sampled peak is a jump or a pole.
static bool extremum(const quelle& q, double a, double b, double spalte, bool max, double* xr) {
  double da, db;
  q.abl(a, &da);
  q.abl(b, &db);
  double s = max ? 1 : -1;
  bool zurueck = antwortohneableitung || !(std::isfinite(da) && std::isfinite(db)) || da == 0 || db == 0;
  if (!zurueck) {
    if ((da > 0) == (db > 0)) return false;
    if (!(da * s > 0 && db * s < 0)) return false;  // the wrong kind: a minimum where a maximum was sampled
    double lo = a, hi = b;
    bool fertig = false;
    while (!benachbart(lo, hi)) {
      double m = mitte(lo, hi);
      double dm;
      q.abl(m, &dm);
      if (dm != dm) {
        zurueck = true;
        break;
      }
      if (dm == 0) {
        *xr = m;
        fertig = true;
        break;
      }
      if (dm * s > 0)
        lo = m;
      else
        hi = m;
    }
    if (fertig) return true;
    if (!zurueck) {
      *xr = besser(q.wert(hi), q.wert(lo), max) ? hi : lo;
      return true;
    }
  }
  double t = nurwerte(q, a, b, max);
  // The values' search never ends worse than the sampled column.
  *xr = besser(q.wert(spalte), q.wert(t), max) ? spalte : t;
  return true;
}

// ---- Candidates from the columns ----

enum kandidatart { K_WECHSEL, K_NULL, K_EXTR, K_ENDE, K_YACHSE };

struct kandidat {
  double lo, hi;  // every point it yields lies in lo..hi
  int art;        // kandidatart
  int c;          // column (K_WECHSEL, K_ENDE: columns c and c + 1)
  int k, j;       // curve, and the other curve of an intersection or -1
  int breite;     // K_EXTR: 1, or 2 for two equal columns at the top
  bool max;       // K_EXTR
};

// f(x) - g(x) where both are numbers, else NaN.
static double differenz(antwortlage* l, int k, int j, double t) {
  double a = antwortwert(l, k, t), b = antwortwert(l, j, t);
  if (a != a || b != b) return NAN_;
  return a - b;
}

// The candidates are made one column at a time, in the order of their left ends: every
// candidate made for column c has lo = xs[c]. A search stops at the first columns that
// yield a point, so a press looks at a few columns of the 255 curves and their 32385
// pairs, not at the whole window.

// A zero of the values v (a curve, or a difference of two) starting at column c: an exact
// 0 (but not within a stretch of zeros: a constant 0, a curve lying on another, has no
// stops) or a change of sign to column c + 1.
template <class V>
static void nullbei(const antwortlage& l, V v, int c, int k, int j, std::vector<kandidat>* out) {
  double a = v(c);
  if (a == 0) {
    bool links = c > 0 && v(c - 1) == 0, rechts = c + 1 < SPALTEN && v(c + 1) == 0;
    if (!links && !rechts) out->push_back({l.xs[c], l.xs[c], K_NULL, c, k, j, 1, false});
  } else if (c + 1 < SPALTEN) {
    double b = v(c + 1);
    if (b != 0 && std::isfinite(a) && std::isfinite(b) && (a < 0) != (b < 0))
      out->push_back({l.xs[c], l.xs[c + 1], K_WECHSEL, c, k, j, 1, false});
  }
}

static void kurvebei(const antwortlage& l, int k, int c, std::vector<kandidat>* out) {
  const double* v = l.werte[k].data();
  nullbei(l, [v](int i) { return v[i]; }, c, k, -1, out);
  // An extremum around column m = c + 1, larger (smaller) than both neighbours, or two equal
  // columns at the top; the window's edge columns are never extrema.
  int m = c + 1;
  if (m + 1 < SPALTEN && std::isfinite(v[c]) && std::isfinite(v[m]) && std::isfinite(v[m + 1])) {
    for (bool max : {true, false}) {
      double s = max ? 1 : -1;
      if (s * v[m] > s * v[c] && s * v[m] > s * v[m + 1])
        out->push_back({l.xs[c], l.xs[m + 1], K_EXTR, m, k, -1, 1, max});
      else if (m + 2 < SPALTEN && std::isfinite(v[m + 2]) && s * v[m] > s * v[c] && v[m] == v[m + 1] &&
               s * v[m + 1] > s * v[m + 2])
        out->push_back({l.xs[c], l.xs[m + 2], K_EXTR, m, k, -1, 2, max});
    }
  }
  if (c + 1 < SPALTEN && (v[c] == v[c]) != (v[c + 1] == v[c + 1]))
    out->push_back({l.xs[c], l.xs[c + 1], K_ENDE, c, k, -1, 1, false});
  // The y axis belongs to the column at or left of x = 0.
  if (l.xs[c] <= 0 && (c + 1 == SPALTEN ? 0 <= l.bis : 0 < l.xs[c + 1]))
    out->push_back({l.xs[c], 0.0, K_YACHSE, c, k, -1, 1, false});
}

static void schnittbei(const antwortlage& l, int k, int j, int c, std::vector<kandidat>* out) {
  const double* a = l.werte[k].data();
  const double* b = l.werte[j].data();
  auto d = [a, b](int i) { return std::isfinite(a[i]) && std::isfinite(b[i]) ? a[i] - b[i] : NAN_; };
  nullbei(l, d, c, k, j, out);
  // The curves come close around column m without crossing at a column: where the
  // parabola through the three differences dips at least three quarters of the way to 0,
  // they may touch or cross twice in between.
  int m = c + 1;
  if (m + 1 >= SPALTEN) return;
  double p = d(c), q = d(m), r = d(m + 1);
  if (!std::isfinite(p) || !std::isfinite(q) || !std::isfinite(r) || q == 0) return;
  bool max = q < 0;
  double s = max ? -1 : 1;
  if (!(s * q < s * p && s * q < s * r)) return;
  double kruemmung = p + r - 2 * q;
  double tief = q - (r - p) * (r - p) / (8 * kruemmung);
  if (!(s * tief <= 0.25 * s * q)) return;
  out->push_back({l.xs[c], l.xs[m + 1], K_EXTR, m, k, j, 1, max});
}

// Every candidate whose left end is column c.
static void spalte(const antwortlage& l, int nur, int c, std::vector<kandidat>* out) {
  int n = static_cast<int>(l.kurven.size());
  for (int k = 0; k < n; k++)
    if (nur < 0 || k == nur) kurvebei(l, k, c, out);
  for (int k = 0; k < n; k++)
    for (int j = k + 1; j < n; j++)
      if (nur < 0 || k == nur || j == nur) schnittbei(l, k, j, c, out);
}

// The points one candidate yields (up to three: a dipping extremum brings its two zeros).
static void verfeinere(antwortlage* l, const kandidat& c, std::vector<antwort>* out) {
  antwortkandidaten++;
  int k = c.k;
  const double* v = l->werte[k].data();
  if (c.j >= 0 && c.art == K_EXTR) {
    quelle q = {l, k, c.j};
    double xm;
    if (!extremum(q, c.lo, c.hi, l->xs[c.c], c.max, &xm)) return;
    double dm = q.wert(xm), da = q.wert(c.lo), db = q.wert(c.hi);
    double skala = std::max(l->skala[k], l->skala[c.j]);
    if (vernachlaessigbar(dm, skala)) {
      out->push_back({ART_SCHNITT, xm, antwortwert(l, k, xm), k, c.j});  // they touch
      return;
    }
    if (!(c.max ? dm > 0 && da < 0 && db < 0 : dm < 0 && da > 0 && db > 0)) return;
    auto g = [&](double t) { return q.wert(t); };
    double x0;
    if (nullstelle(g, c.lo, da, xm, dm, skala, &x0)) out->push_back({ART_SCHNITT, x0, antwortwert(l, k, x0), k, c.j});
    if (nullstelle(g, xm, dm, c.hi, db, skala, &x0)) out->push_back({ART_SCHNITT, x0, antwortwert(l, k, x0), k, c.j});
    return;
  }
  if (c.j >= 0) {
    double x0 = c.lo;
    if (c.art == K_WECHSEL) {
      double ga = differenz(l, k, c.j, c.lo), gb = differenz(l, k, c.j, c.hi);
      if (!std::isfinite(ga) || !std::isfinite(gb)) return;
      double s = std::max(l->skala[k], l->skala[c.j]);
      if (!nullstelle([&](double t) { return differenz(l, k, c.j, t); }, c.lo, ga, c.hi, gb, s, &x0)) return;
    }
    out->push_back({ART_SCHNITT, x0, antwortwert(l, k, x0), k, c.j});
    return;
  }
  auto f = [&](double t) { return antwortwert(l, k, t); };
  switch (c.art) {
    case K_NULL:
      out->push_back({ART_NULL, c.lo, 0.0, k, -1});
      return;
    case K_WECHSEL: {
      double x0;
      if (nullstelle(f, c.lo, v[c.c], c.hi, v[c.c + 1], l->skala[k], &x0))
        out->push_back({ART_NULL, x0, f(x0), k, -1});
      return;
    }
    case K_ENDE: {
      bool links = v[c.c] == v[c.c];
      double x0 = kante(l, k, c.lo, c.hi, links);
      out->push_back({ART_ENDE, x0, f(x0), k, -1});
      return;
    }
    case K_YACHSE: {
      double y0 = f(0.0);
      if (y0 == y0) out->push_back({ART_YACHSE, 0.0, y0, k, -1});
      return;
    }
    default: break;
  }
  double xm;
  if (!extremum(quelle{l, k, -1}, c.lo, c.hi, l->xs[c.c], c.max, &xm)) return;
  double ym = f(xm);
  // It must stand above (below) the bracket's ends, else the sampled peak was not one.
  double ya = f(c.lo), yb = f(c.hi);
  if (!(c.max ? ym >= ya && ym >= yb : ym <= ya && ym <= yb)) return;
  if (vernachlaessigbar(ym, l->skala[k])) {
    out->push_back({ART_NULL, xm, ym, k, -1});  // touching zero
    return;
  }
  out->push_back({c.max ? ART_MAX : ART_MIN, xm, ym, k, -1});
  // A minimum below 0 between columns above 0 (a maximum above 0 between columns below):
  // two zeros between the same two columns.
  bool taucht = c.max ? ym > 0 && ya < 0 && yb < 0 : ym < 0 && ya > 0 && yb > 0;
  if (!taucht) return;
  double x0;
  if (nullstelle(f, c.lo, ya, xm, ym, l->skala[k], &x0)) out->push_back({ART_NULL, x0, f(x0), k, -1});
  if (nullstelle(f, xm, ym, c.hi, yb, l->skala[k], &x0)) out->push_back({ART_NULL, x0, f(x0), k, -1});
}

// Points closer than this are one stop.
static double toleranz(const antwortlage& l) {
  double t = 1e-10 * std::fabs(l.bis - l.von);
  return std::isfinite(t) ? t : 0;
}

static bool innen(const antwortlage& l, const antwort& a) { return a.x >= l.von && a.x <= l.bis; }

static bool vorrang(const antwort& a, const antwort& b) {
  if (a.art != b.art) return a.art < b.art;
  return a.kurve < b.kurve;
}

// A sign change being bisected, for the search below.
struct klammer {
  double a, ga, b, gb, anfang;
  const kandidat* k;
};

// The value whose zero a sign change candidate seeks: the curve, or the difference of two.
static double nullwert(antwortlage* l, const kandidat& k, double t) {
  return k.j >= 0 ? differenz(l, k.k, k.j, t) : antwortwert(l, k.k, t);
}

static bool nimm(const antwortlage& l, const antwort& p, double ab, bool alle, double tol, bool gefunden,
                 antwort* out) {
  if (!innen(l, p) || (!alle && !(p.x > ab + tol))) return false;
  if (gefunden && !(p.x < out->x - tol) && !(std::fabs(p.x - out->x) <= tol && vorrang(p, *out))) return false;
  *out = p;  // of coincident points the kind that comes first in antwortart
  return true;
}

// The leftmost point right of `ab` + tolerance (any point when `alle`), from column `von`
// on. The sign changes of a column are bisected together, always the one whose bracket
// starts leftmost, so that of hundreds of intersections in one column only those near the
// answer are bisected to the end.
static bool suche(antwortlage* l, int nur, int von, double ab, bool alle, antwort* out) {
  double tol = toleranz(*l);
  bool gefunden = false;
  std::vector<antwort> punkte;
  std::vector<kandidat> ks;
  std::vector<klammer> offen;
  auto spaeter = [](const klammer& p, const klammer& q) { return p.a > q.a; };
  for (int c = von; c < SPALTEN; c++) {
    if (gefunden && l->xs[c] > out->x + tol) break;
    ks.clear();
    offen.clear();
    spalte(*l, nur, c, &ks);
    for (const kandidat& k : ks) {
      if (!alle && !(k.hi > ab + tol)) continue;
      if (k.art == K_WECHSEL) {
        antwortkandidaten++;
        double ga = nullwert(l, k, k.lo), gb = nullwert(l, k, k.hi);
        if (std::isfinite(ga) && std::isfinite(gb) && ga != 0 && gb != 0 && (ga < 0) != (gb < 0))
          offen.push_back({k.lo, ga, k.hi, gb, std::min(std::fabs(ga), std::fabs(gb)), &k});
        continue;
      }
      punkte.clear();
      verfeinere(l, k, &punkte);
      for (const antwort& p : punkte) gefunden = nimm(*l, p, ab, alle, tol, gefunden, out) || gefunden;
    }
    std::make_heap(offen.begin(), offen.end(), spaeter);
    while (!offen.empty()) {
      std::pop_heap(offen.begin(), offen.end(), spaeter);
      klammer z = offen.back();
      offen.pop_back();
      if (gefunden && z.a > out->x + tol) break;  // every other bracket starts further right
      if (!alle && !(z.b > ab + tol)) continue;   // all of it at or left of ab
      const kandidat& k = *z.k;
      double x0 = NAN_;
      if (benachbart(z.a, z.b)) {
        double ende = std::min(std::fabs(z.ga), std::fabs(z.gb));
        double skala = k.j >= 0 ? std::max(l->skala[k.k], l->skala[k.j]) : l->skala[k.k];
        if (!(ende < z.anfang) && !vernachlaessigbar(ende, skala)) continue;  // a pole or a jump
        x0 = std::fabs(z.ga) <= std::fabs(z.gb) ? z.a : z.b;
      } else {
        double m = mitte(z.a, z.b);
        double gm = nullwert(l, k, m);
        if (gm != gm) continue;  // a hole in the bracket: its edges are ends of curves
        if (gm == 0) {
          x0 = m;
        } else {
          if ((gm < 0) == (z.ga < 0)) {
            z.a = m;
            z.ga = gm;
          } else {
            z.b = m;
            z.gb = gm;
          }
          offen.push_back(z);
          std::push_heap(offen.begin(), offen.end(), spaeter);
          continue;
        }
      }
      antwort p = {k.j >= 0 ? ART_SCHNITT : ART_NULL, x0, antwortwert(l, k.k, x0), k.k, k.j};
      gefunden = nimm(*l, p, ab, alle, tol, gefunden, out) || gefunden;
    }
  }
  return gefunden;
}

bool naechsteantwort(antwortlage* l, int nur, double ab, antwort* out) {
  antwortkandidaten = 0;
  if (nur >= static_cast<int>(l->kurven.size())) return false;
  // Candidates reach at most three columns to the right of their left end.
  int von = 0;
  while (von + 1 < SPALTEN && l->xs[von + 1] <= ab) von++;
  von = von >= 3 ? von - 3 : 0;
  if (suche(l, nur, von, ab, false, out)) return true;
  return suche(l, nur, 0, ab, true, out);
}

std::vector<antwort> alleantworten(antwortlage* l, int nur) {
  antwortkandidaten = 0;
  std::vector<antwort> alle;
  if (nur >= static_cast<int>(l->kurven.size())) return alle;
  std::vector<kandidat> ks;
  for (int c = 0; c < SPALTEN; c++) spalte(*l, nur, c, &ks);
  std::vector<antwort> punkte;
  for (const kandidat& c : ks) verfeinere(l, c, &punkte);
  std::vector<antwort> innenpunkte;
  for (const antwort& p : punkte)
    if (innen(*l, p)) innenpunkte.push_back(p);
  std::sort(innenpunkte.begin(), innenpunkte.end(), [](const antwort& a, const antwort& b) {
    return a.x < b.x || (a.x == b.x && vorrang(a, b));
  });
  double tol = toleranz(*l);
  for (const antwort& p : innenpunkte) {
    if (!alle.empty() && p.x - alle.back().x <= tol) {
      if (vorrang(p, alle.back())) alle.back() = p;
      continue;
    }
    alle.push_back(p);
  }
  return alle;
}
