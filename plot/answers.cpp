#include "plot/answers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "formula/interval.h"
#include "formula/rechne.h"

// The window is cut into pieces at the 240 columns (the last piece runs from column 239 to
// the window's right edge). On every piece each source of points (a curve, or the
// difference of two curves for their intersections) is enclosed with interval arithmetic:
// - a value enclosure without 0 proves that the piece holds no zero;
// - a slope enclosure of one sign proves the piece monotone: at most one zero, found by
//   bisecting the sign change of the end values, and no turn inside;
// - a finite slope enclosure proves the piece continuous, so that a sign change is a zero
//   and not a jump or a pole.
// - a curvature enclosure of one sign proves the slope monotone: the piece turns at most
//   once, where the forward mode's slope changes sign, and either side of that it is
//   monotone.
// Whatever is not proven is cut in two and looked at again, down to adjacent doubles. The
// pieces of one source are visited from left to right; where its direction of travel
// changes (rising to falling, or the other way, across flat stretches) lies an extremum.
// Runs of columns where every source was proven at once are taken two, four, ... at a time,
// so that a plain stretch of curve costs a few enclosures, not one per column. Sign
// changes (of the value for zeros, of the slope for turns) are narrowed by the secant with
// a bisection safeguard, down to adjacent doubles. The search stops at the first points
// right of where it started and spends at most its budget of evaluations; where that runs
// out it says so, where the proof stopped, instead of claiming more.

static constexpr double INF = std::numeric_limits<double>::infinity();
static constexpr double NAN_ = std::numeric_limits<double>::quiet_NaN();

// ---- Doubles as ordered integers: bisection to adjacent doubles in at most 64 steps ----

static std::int64_t key(double v) {
  std::int64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b < 0 ? -(b & INT64_MAX) : b;
}

static double fromkey(std::int64_t k) {
  std::int64_t b = k < 0 ? (-k) | INT64_MIN : k;
  double v;
  std::memcpy(&v, &b, sizeof v);
  return v;
}

static bool adjacent(double a, double b) {
  return static_cast<std::uint64_t>(key(b)) - static_cast<std::uint64_t>(key(a)) <= 1;
}

// The one bisection step: a point strictly between a and b (a < b, not adjacent). Across
// zero, zero itself: it is the middle in the order of doubles of a symmetric bracket, and
// where a curve is exactly 0 over a stretch around it (x^3 underflows there, 1 - cos x
// rounds to 0) the point found is then 0 and not some -3.4e-308 a little beside it. Within
// one binade or so the arithmetic middle, so that pieces stay even; across many binades the
// middle in the order of doubles, which reaches adjacent doubles in at most 64 steps
// whatever the magnitudes.
static double middle(double a, double b) {
  if (a < 0 && b > 0) return 0;
  if ((a > 0 && b <= 2 * a) || (b < 0 && a >= 2 * b)) {
    double m = a / 2 + b / 2;
    if (m > a && m < b) return m;
  }
  std::int64_t ka = key(a), kb = key(b);
  std::uint64_t d = static_cast<std::uint64_t>(kb) - static_cast<std::uint64_t>(ka);
  return fromkey(ka + static_cast<std::int64_t>(d / 2));
}

// ---- Building the set ----

static void sample(antwortlage* l);

void antwortbeginn(antwortlage* l, const double xs[SPALTEN], double von, double bis) {
  l->kurven.clear();
  l->werte.clear();
  std::memcpy(l->xs, xs, sizeof l->xs);
  l->von = von;
  l->bis = bis;
  l->auswertungen = 0;
  l->work = 0;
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

// What one evaluation of curve k costs: a point evaluation's instructions and its fixed
// share; with the slope a quarter more, an enclosure ANSWER_WEIGHT_ENCLOSURE times that
// and with the curvature ANSWER_WEIGHT_CURVATURE times (as their times compare).
static long cost(const antwortlage& l, int k) {
  return static_cast<long>(l.kurven[k].schritte.size()) + ANSWER_COST_FIXED;
}

double antwortwert(antwortlage* l, int kurve, double x0) {
  l->auswertungen++;
  l->work += cost(*l, kurve);
  return punktwert(l->kurven[kurve], x0, nullptr);
}

// ---- Sources: a curve, or the difference of two ----

struct source {
  int k, j;  // curve k alone (j < 0), or curve k minus curve j
};

static std::uint64_t bitsof(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// The column t is, or -1: there the sampled values are the evaluator's own (-0 is not 0:
// 1 / x tells them apart).
static int columnof(const antwortlage& l, double t) {
  const double* c = std::lower_bound(l.xs, l.xs + SPALTEN, t);
  return c != l.xs + SPALTEN && bitsof(*c) == bitsof(t) ? static_cast<int>(c - l.xs) : -1;
}

struct enclosure {
  interval v, d, c;  // value, slope and (when asked for, else everything) curvature
};

// The enclosures of every curve over one piece, made when first asked for: the sources of
// a full bank share their curves' pieces (every source cuts a piece at the same point).
struct piececache {
  std::vector<enclosure> e;
  std::vector<char> made;  // 0 not yet, 1 value and slope, 2 with the curvature
};

// A curve's value (and slope) at a point, read once per run of columns.
struct pointkey {
  std::uint64_t x;  // the bits of x
  int k;
  bool operator==(const pointkey& o) const { return x == o.x && k == o.k; }
};
struct pointhash {
  std::size_t operator()(const pointkey& p) const {
    return static_cast<std::size_t>(p.x * 0x9E3779B97F4A7C15ULL ^ static_cast<std::uint64_t>(p.k));
  }
};
struct pointvalue {
  double v = 0, d = 0;
  int made = 0;  // 1 the value, 2 with the slope
};

struct search {
  antwortlage* l;
  int only;     // nur
  double from;  // points must lie right of from + tol (-inf: any)
  double tol;   // points closer than this are one stop
  bool all;     // keep every point (alleantworten) instead of the nearest
  long budget;
  bool found = false;
  antwort best{};
  std::vector<antwort> every;
  bool exhausted = false;
  double gaveup = NAN_;   // right end of the first piece left unproven
  double unproven = INF;  // left end of the leftmost piece left unproven, by any source
  bool split = false;     // some source's piece was cut since the run of columns began
  // Per source: the direction of travel at `edge` (the right end of its last piece):
  // 1 rising, -1 falling, 0 unknown; and where a flat stretch before `edge` began.
  std::vector<int> dir;
  std::vector<double> edge, flat;
  std::vector<char> apart;  // the pieces since the last direction were proven away from 0
  std::unordered_map<std::uint64_t, piececache> cache;
  std::unordered_map<pointkey, pointvalue, pointhash> points;
};

// Curve k at t as the evaluator gives it (with `slope`, also the forward mode's slope):
// from the columns' values where t is a column, else from the points already read in this
// run of columns (every source of a full bank asks for the same points where pieces meet).
static double curveat(search* s, int k, double t, double* slope) {
  antwortlage* l = s->l;
  if (!slope) {
    int column = columnof(*l, t);
    if (column >= 0) return l->werte[k][column];
  }
  pointvalue& p = s->points[{bitsof(t), k}];
  if (p.made < (slope ? 2 : 1)) {
    l->auswertungen++;
    l->work += slope ? cost(*l, k) + cost(*l, k) / 4 : cost(*l, k);
    p.v = punktwert(l->kurven[k], t, slope ? &p.d : nullptr);
    p.made = slope ? 2 : 1;
  }
  if (slope) *slope = p.d;
  return p.v;
}

// The one value reader: the source's value at t exactly as the evaluator gives it (a
// difference is NaN where either curve is), each curve's evaluation counted; with `slope`
// also the forward mode's slope.
static double valueof(search* s, const source& src, double t, double* slope = nullptr) {
  double a = curveat(s, src.k, t, slope);
  if (src.j < 0) return a;
  double e;
  double b = curveat(s, src.j, t, slope ? &e : nullptr);
  if (slope) *slope -= e;
  return a != a || b != b ? NAN_ : a - b;
}

static std::uint64_t piecekey(double a, double b) {
  return static_cast<std::uint64_t>(key(a)) * 0x9E3779B97F4A7C15ULL ^
         static_cast<std::uint64_t>(key(b));
}

static enclosure curveover(search* s, int k, double a, double b, bool curved) {
  antwortlage* l = s->l;
  piececache& c = s->cache[piecekey(a, b)];
  if (c.e.empty()) {
    c.e.resize(l->kurven.size());
    c.made.assign(l->kurven.size(), 0);
  }
  if (c.made[k] < (curved ? 2 : 1)) {
    enclosure& e = c.e[k];
    evaluateinterval(l->kurven[k], a, b, &e.v, &e.d, curved ? &e.c : nullptr);
    if (!curved) e.c = {-INF, INF, true};
    c.made[k] = curved ? 2 : 1;
    l->auswertungen++;
    l->work += cost(*l, k) * (curved ? ANSWER_WEIGHT_CURVATURE : ANSWER_WEIGHT_ENCLOSURE);
  }
  return c.e[k];
}

static interval minus(const interval& p, const interval& q) {
  bool nan = p.nan || q.nan;
  if (!(p.lo <= p.hi) || !(q.lo <= q.hi)) return {INF, -INF, nan};
  if ((p.hi == INF && q.hi == INF) || (p.lo == -INF && q.lo == -INF)) nan = true;  // inf - inf
  double lo = p.lo - q.hi, hi = p.hi - q.lo;
  if (lo != lo) lo = -INF;
  if (hi != hi) hi = INF;
  return {lo == 0 ? lo : std::nextafter(lo, -INF), hi == 0 ? hi : std::nextafter(hi, INF), nan};
}

static enclosure over(search* s, const source& src, double a, double b, bool curved = false) {
  enclosure e = curveover(s, src.k, a, b, curved);
  if (src.j < 0) return e;
  enclosure f = curveover(s, src.j, a, b, curved);
  return {minus(e.v, f.v), minus(e.d, f.d), minus(e.c, f.c)};
}

static bool spent(search* s) {
  if (s->l->work < s->budget) return false;
  s->exhausted = true;
  return true;
}

// ---- Points ----

static bool inside(const antwortlage& l, double x0) { return x0 >= l.von && x0 <= l.bis; }

static bool precedes(const antwort& a, const antwort& b) {
  if (a.art != b.art) return a.art < b.art;
  return a.kurve < b.kurve;
}

// Whether the search keeps p: inside the window, and for the next point right of the start
// and nearer than (or coincident with and before) the best so far. Its y is not looked at.
static bool wanted(const search* s, const antwort& p) {
  if (!inside(*s->l, p.x)) return false;
  if (s->all) return true;
  if (!(p.x > s->from + s->tol)) return false;
  return !s->found || p.x < s->best.x - s->tol ||
         (std::fabs(p.x - s->best.x) <= s->tol && precedes(p, s->best));
}

static void take(search* s, const antwort& p) {
  if (!wanted(s, p)) return;
  if (s->all) {
    s->every.push_back(p);
    return;
  }
  s->best = p;  // of coincident points the kind that comes first in antwortart
  s->found = true;
}

// A point of the source; its y is evaluated only when the search keeps it (a full bank's
// curves all meet at 0, and those the search passes by cost nothing).
static void point(search* s, const source& src, int art, double x0) {
  antwort p = {art, x0, NAN_, src.k, src.j};
  if (!wanted(s, p)) return;
  p.y = antwortwert(s->l, src.k, x0);
  take(s, p);
}

// A zero within the stop's tolerance of 0 where the source is 0 at 0 as well is that one
// stop, and it reads 0: x^5 - x^3 is exactly 0 for |x| below 1e-108, and its pieces end at
// doubles such as -6.4e-116 inside that stretch.
static void zero(search* s, const source& src, double x0) {
  if (x0 != 0 && std::fabs(x0) <= s->tol && inside(*s->l, 0) && valueof(s, src, 0) == 0) x0 = 0;
  point(s, src, src.j >= 0 ? ART_SCHNITT : ART_NULL, x0);
}

static bool continuous(const enclosure& e) { return finite(e.d); }

// A sign change of the source's value (or, with `slope`, of its forward-mode slope) between
// a and b: g is what changes sign (numbers of opposite signs, neither 0), f the value.
// The secant through the last two points tried, kept inside the bracket and at least one
// double away from the latest point, so that once it has the root it closes on it; a
// bisection step wherever it leaves the bracket or does not halve the step two before.
// On a smooth curve that takes a handful of steps, and never more than 128 and then
// bisection's 64. It ends on two adjacent doubles, or where g is 0 or not a number.
enum { ADJACENT, HIT, BROKEN };
struct bracket {
  double a, fa, ga, b, fb, gb;
  int end;         // ADJACENT: a and b; HIT: g is 0 at `at`; BROKEN: no number at `at`
  double at, fat;  // and the value there
};

static bracket narrow(search* s, const source& src, double a, double fa, double ga, double b,
                      double fb, double gb, bool slope) {
  bracket r = {a, fa, ga, b, fb, gb, ADJACENT, NAN_, NAN_};
  // The latest point (always an end of the bracket) and the one before it.
  bool bfirst = std::fabs(gb) < std::fabs(ga);
  double x1 = bfirst ? b : a, g1 = bfirst ? gb : ga;
  double x0 = bfirst ? a : b, g0 = bfirst ? ga : gb;
  double step1 = INF, step2 = INF;  // the sizes of the last two steps
  for (int steps = 0; !adjacent(r.a, r.b); steps++) {
    // After many steps (noise near the root), bisection alone: 64 more at most.
    double m = steps < 128 ? x1 - g1 * ((x1 - x0) / (g1 - g0)) : NAN_;
    if (m == m) {
      bool fromlow = x1 == r.a;
      if (fromlow ? !(m > r.a) : !(m < r.b)) m = std::nextafter(x1, fromlow ? INF : -INF);
      if (!(m > r.a && m < r.b)) m = NAN_;  // beyond the other end
    }
    if (!(std::fabs(m - x1) < step2 / 2)) m = middle(r.a, r.b);  // also where m is NaN
    step2 = step1;
    step1 = std::fabs(m - x1);
    double gm, fm = valueof(s, src, m, slope ? &gm : nullptr);
    if (!slope) gm = fm;
    if (fm != fm || gm != gm) {
      r.end = BROKEN;
      r.at = m;
      return r;
    }
    if (gm == 0) {
      r.end = HIT;
      r.at = m;
      r.fat = fm;
      return r;
    }
    if ((gm < 0) == (r.ga < 0)) {
      r.a = m;
      r.fa = fm;
      r.ga = gm;
    } else {
      r.b = m;
      r.fb = fm;
      r.gb = gm;
    }
    x0 = x1;
    g0 = g1;
    x1 = m;
    g1 = gm;
  }
  return r;
}

// A sign change between a and b (values fa and fb, numbers of opposite signs), narrowed to
// adjacent doubles: a zero at the end with the smaller |value| when the curve is proven
// continuous there (`proven`, or its enclosure over the last two doubles); otherwise a
// jump or a pole, and no point.
static void signchange(search* s, const source& src, double a, double fa, double b, double fb,
                       bool proven) {
  bracket r = narrow(s, src, a, fa, fa, b, fb, fb, false);
  if (r.end == BROKEN) return;  // a hole: its edges are ends, found where the slope is unproven
  if (r.end == HIT) {
    zero(s, src, r.at);
    return;
  }
  if (!proven && !continuous(over(s, src, r.a, r.b))) return;
  zero(s, src, std::fabs(r.fa) <= std::fabs(r.fb) ? r.a : r.b);
}

// An extremum of the source at x0 (a maximum when `max`): a minimum or maximum of a curve,
// and where the enclosure over the doubles beside it holds 0 (the evaluation itself cannot
// tell it from 0) a touching zero or, for two curves, a touching intersection.
static bool better(double v, double w, bool max) {
  if (v != v) return false;
  if (w != w) return true;
  return max ? v > w : v < w;
}

// Where in lo..hi (a flat stretch between rising and falling, or the other way) the turn
// lies: the forward mode's slope changes sign there, narrowed to adjacent doubles, and of
// those the better value; without a slope that says so, the better of the ends and the
// middle.
static double placeturn(search* s, const source& src, double lo, double hi, bool max) {
  double sign = max ? 1 : -1;
  double dlo, dhi;
  double flo = valueof(s, src, lo, &dlo), fhi = valueof(s, src, hi, &dhi);
  if (dlo * sign > 0 && dhi * sign < 0) {
    bracket r = narrow(s, src, lo, flo, dlo, hi, fhi, dhi, true);
    if (r.end == HIT) return r.at;
    if (r.end == ADJACENT) {
      lo = r.a;
      flo = r.fa;
      hi = r.b;
      fhi = r.fb;
    }
  }
  double m = lo < hi && !adjacent(lo, hi) ? middle(lo, hi) : lo;
  double best = m, bv = m == lo ? flo : valueof(s, src, m);
  if (better(flo, bv, max)) {
    best = lo;
    bv = flo;
  }
  if (better(fhi, bv, max)) {
    best = hi;
    bv = fhi;
  }
  // A stretch that reaches 0 and is as high (or low) there turns at 0: x^4 - x^2 is exactly
  // 0 for |x| below 1e-162, and its maximum is at 0, not in the middle of -1e-162..0.
  if (best != 0 && lo <= 0 && 0 <= hi) {
    double v0 = lo == 0 ? flo : hi == 0 ? fhi : valueof(s, src, 0);
    if (v0 == v0 && !better(bv, v0, max)) best = 0;
  }
  return best;
}

// `apart`: the pieces on either side are proven away from 0, so no zero can touch here.
static void turn(search* s, const source& src, double lo, double hi, bool max, bool apart) {
  double x0 = lo < hi ? placeturn(s, src, lo, hi, max) : lo;
  double y = valueof(s, src, x0);
  if (!std::isfinite(y)) return;
  bool touches =
      !apart &&
      (y == 0 || mayzero(over(s, src, std::nextafter(x0, -INF), std::nextafter(x0, INF)).v));
  if (touches) {
    zero(s, src, x0);
  } else if (src.j < 0) {
    point(s, src, max ? ART_MAX : ART_MIN, x0);
  }
}

static constexpr int UNKNOWN = 0, FLAT = 2;

// The source travels in direction d (1, -1, FLAT or UNKNOWN) over a..b; `apart`: its values
// there are proven away from 0.
static void travel(search* s, int id, const source& src, double a, double b, int d,
                   bool apart = false) {
  bool joined = s->edge[id] == a;
  if (!joined || d == UNKNOWN) {
    s->dir[id] = UNKNOWN;
    s->flat[id] = NAN_;
  }
  s->edge[id] = b;
  if (d == UNKNOWN) return;
  if (d == FLAT) {
    if (s->flat[id] != s->flat[id]) s->flat[id] = a;
    s->apart[id] = s->apart[id] && apart;
    return;
  }
  if (s->dir[id] != UNKNOWN && s->dir[id] != d) {
    double f = s->flat[id];
    turn(s, src, f == f ? f : a, a, s->dir[id] > 0, s->apart[id] && apart);
  }
  s->dir[id] = d;
  s->flat[id] = NAN_;
  s->apart[id] = apart;
}

// The direction an enclosure proves: FLAT for a constant, 1 or -1 for a slope of one sign
// (a staircase without a finite slope still keeps its sign), else UNKNOWN. Only where
// every value is a number.
static int proven(const enclosure& e) {
  if (e.v.nan || !(e.v.lo <= e.v.hi)) return UNKNOWN;
  // Values that rounding alone could make (a few doubles apart) have no turn worth a stop.
  // (Taken unsigned: across 0 the two keys lie further apart than a signed 64-bit number.)
  if (std::isfinite(e.v.lo) && std::isfinite(e.v.hi) &&
      static_cast<std::uint64_t>(key(e.v.hi)) - static_cast<std::uint64_t>(key(e.v.lo)) <= 8)
    return FLAT;
  if (!(e.d.lo <= e.d.hi)) return UNKNOWN;
  // A slope of one sign but without a finite bound proves a staircase monotone, or a curve
  // beside a pole; across the pole itself the values run from one infinity through 0 to the
  // other.
  if (!finite(e.d) && !(std::isfinite(e.v.lo) && std::isfinite(e.v.hi)) && mayzero(e.v))
    return UNKNOWN;
  if (!e.d.nan && e.d.lo == 0 && e.d.hi == 0) return FLAT;
  if (e.d.lo >= 0) return 1;
  if (e.d.hi <= 0) return -1;
  return UNKNOWN;
}

// Two adjacent doubles: zeros at their values, a sign change (a zero where the piece is
// continuous), an end where the curve stops being a number (a zero when the enclosure
// holds 0 there).
static void leaf(search* s, int id, const source& src, double a, double b, const enclosure& e) {
  double fa = valueof(s, src, a), fb = valueof(s, src, b);
  bool na = fa == fa, nb = fb == fb;
  if (na != nb) {
    double at = na ? a : b, v = na ? fa : fb;
    if (v == 0 || mayzero(e.v)) {
      zero(s, src, at);
    } else if (src.j < 0 && std::isfinite(v)) {
      point(s, src, ART_ENDE, at);
    }
    travel(s, id, src, a, b, UNKNOWN);
    return;
  }
  if (!na) {
    travel(s, id, src, a, b, UNKNOWN);
    return;
  }
  if (fa == 0) zero(s, src, a);
  if (fb == 0) zero(s, src, b);
  if (fa != 0 && fb != 0 && (fa < 0) != (fb < 0) && continuous(e))
    zero(s, src, std::fabs(fa) <= std::fabs(fb) ? a : b);
  // The slope is not proven here: the values of two doubles differ by rounding as much as
  // by the curve, so they are one flat stretch, and the turn lies in its middle. Where the
  // curve may jump between them, nothing is known.
  travel(s, id, src, a, b, fa != fb && !continuous(e) ? UNKNOWN : FLAT);
}

// A piece a..b proven monotone (direction d) with values fa and fb at its ends: at most one
// zero, where the values change sign (a zero only where `smooth` proves it continuous).
// `apart`: its values are proven away from 0.
static void monotone(search* s, int id, const source& src, double a, double fa, double b, double fb,
                     int d, bool smooth, bool apart) {
  if (fa == 0 && fb != 0) zero(s, src, a);
  if (fb == 0 && fa != 0) zero(s, src, b);
  // Both 0 on a constant or a curve lying on another: a stretch of zeros, no stop.
  if (fa == fa && fb == fb && fa != 0 && fb != 0 && (fa < 0) != (fb < 0))
    signchange(s, src, a, fa, b, fb, smooth);
  travel(s, id, src, a, b, d, apart);
}

// A piece a..b (values fa, fb and forward-mode slopes sa, sb at its ends, all numbers)
// whose curvature has one sign (e.c, finite): its slope is monotone, so it turns at most
// once. Where the slope has one sign at both ends it keeps it between them; otherwise the
// turn is where the forward mode's slope changes sign, and the piece is two monotone
// pieces either side of it. False when the curvature proves nothing.
static bool bends(search* s, int id, const source& src, double a, double fa, double sa, double b,
                  double fb, double sb, const enclosure& e) {
  if (!finite(e.c) || !(e.c.lo > 0 || e.c.hi < 0)) return false;
  int rising = e.c.lo > 0 ? 1 : -1;  // the slope's direction
  bool apart = !e.v.nan && !mayzero(e.v);
  // Convex (the slope rising): rising throughout from a slope >= 0, falling throughout to a
  // slope <= 0; concave the other way round.
  if (rising * sa >= 0 || rising * sb <= 0) {
    int d = rising * sa >= 0 ? rising : -rising;
    monotone(s, id, src, a, fa, b, fb, d, true, apart);
    return true;
  }
  bracket r = narrow(s, src, a, fa, sa, b, fb, sb, true);
  if (r.end == BROKEN) return false;
  double t = r.at, ft = r.fat;
  if (r.end == ADJACENT) {
    bool pickb = better(r.fb, r.fa, rising < 0);  // a minimum where convex
    t = pickb ? r.b : r.a;
    ft = pickb ? r.fb : r.fa;
  }
  // Either side of the turn (none of zero width: the turn is then at that end).
  if (t > a) monotone(s, id, src, a, fa, t, ft, -rising, true, apart);
  if (t < b) monotone(s, id, src, t, ft, b, fb, rising, true, apart);
  return true;
}

// Everything the source does over a..b, from left to right.
static void analyse(search* s, int id, const source& src, double a, double b) {
  if (s->exhausted) {
    s->unproven = std::min(s->unproven, a);
    return;
  }
  if (!s->all && s->found && a > s->best.x + s->tol) return;  // all of it lies beyond the answer
  if (!s->all && b < s->from - s->tol) {                      // all of it lies behind the start
    travel(s, id, src, a, b, UNKNOWN);
    return;
  }
  if (spent(s)) {
    if (s->gaveup != s->gaveup) s->gaveup = b;
    s->unproven = std::min(s->unproven, a);
    return;
  }
  enclosure e = over(s, src, a, b);
  if (!(e.v.lo <= e.v.hi)) {  // not a number anywhere here
    travel(s, id, src, a, b, UNKNOWN);
    return;
  }
  bool nozero = !e.v.nan && !mayzero(e.v);
  if (nozero && src.j >= 0) {  // two curves apart: nothing to find
    travel(s, id, src, a, b, UNKNOWN);
    return;
  }
  int d = proven(e);
  if (d == UNKNOWN && (a == b || adjacent(a, b))) {
    leaf(s, id, src, a, b, e);
    return;
  }
  if (d != UNKNOWN) {
    if (nozero) {
      travel(s, id, src, a, b, d, true);
    } else {
      monotone(s, id, src, a, valueof(s, src, a), b, valueof(s, src, b), d, continuous(e), false);
    }
    return;
  }
  // A turn may lie here. Where the curve is smooth and its slope changes sign between the
  // ends, there is one, and the curvature may say it is the only one; a slope of one sign
  // at both ends is most often an enclosure too wide to show it, which cutting cures.
  if (continuous(e) && !e.v.nan) {
    double sa, sb;
    double fa = valueof(s, src, a, &sa), fb = valueof(s, src, b, &sb);
    if (fa == fa && fb == fb && sa == sa && sb == sb && (sa < 0) != (sb < 0) &&
        bends(s, id, src, a, fa, sa, b, fb, sb, over(s, src, a, b, true)))
      return;
  }
  s->split = true;
  double m = middle(a, b);
  analyse(s, id, src, a, m);
  analyse(s, id, src, m, b);
}

// ---- The search over the pieces ----

// The pieces' edges: the window's left edge, the columns inside it, its right edge.
static int edges(const antwortlage& l, double out[SPALTEN + 2]) {
  int n = 0;
  out[n++] = l.von;
  for (int c = 0; c < SPALTEN; c++)
    if (l.xs[c] > out[n - 1] && l.xs[c] < l.bis) out[n++] = l.xs[c];
  if (l.bis > out[n - 1]) out[n++] = l.bis;
  return n;
}

static long budgetof(const antwortlage& l) {
  if (l.budget > 0) return l.budget;
  return ANSWER_BUDGET_BASE + ANSWER_BUDGET_PER_CURVE * static_cast<long>(l.kurven.size());
}

// The longest run of column pieces taken at once.
static constexpr int LONGEST_RUN = 64;

static void run(search* s, int firstpiece) {
  antwortlage* l = s->l;
  int n = static_cast<int>(l->kurven.size());
  std::vector<source> sources;
  for (int k = 0; k < n; k++)
    if (s->only < 0 || k == s->only) sources.push_back({k, -1});
  for (int k = 0; k < n; k++)
    for (int j = k + 1; j < n; j++)
      if (s->only < 0 || k == s->only || j == s->only) sources.push_back({k, j});
  s->dir.assign(sources.size(), UNKNOWN);
  s->edge.assign(sources.size(), NAN_);
  s->flat.assign(sources.size(), NAN_);
  s->apart.assign(sources.size(), 0);
  double e[SPALTEN + 2];
  int ne = edges(*l, e);
  // A run of pieces where every source was proven at once is followed by one twice as long;
  // a run where some piece had to be cut, by one half as long.
  int run = 1;
  for (int p = firstpiece; p + 1 < ne && !s->exhausted;) {
    int q = std::min(p + run, ne - 1);
    double a = e[p], b = e[q];
    if (!s->all && s->found && a > s->best.x + s->tol) break;
    // The y axis, where the curve is a finite number there.
    if (a <= 0 && 0 <= b && (p == 0 || a < 0))
      for (const source& src : sources) {
        if (src.j >= 0) continue;
        double y = antwortwert(l, src.k, 0.0);
        if (std::isfinite(y)) take(s, {ART_YACHSE, 0.0, y, src.k, -1});
      }
    s->cache.clear();
    s->points.clear();
    s->split = false;
    for (int id = 0; id < static_cast<int>(sources.size()); id++) analyse(s, id, sources[id], a, b);
    run = s->split ? std::max(1, run / 2) : std::min(2 * run, LONGEST_RUN);
    p = q;
  }
  if (ne == 1 && inside(*l, l->von)) {  // a window of no width: its one x
    for (const source& src : sources) {
      double v = valueof(s, src, l->von);
      if (v == 0) zero(s, src, l->von);
    }
  }
}

// Where the budget ran out before a point was proven, the answer is "maybe more" where the
// proof stops: the left end of the leftmost piece some source left unproven (the sources of
// a full bank take their turns over the same run of columns), so that the next press, which
// starts there with a budget of its own, passes no point by. A point found beyond that place
// is not proven the next one. Only when the proof did not get past the start at all is the
// stop the end of the first unproven piece, so that pressing again moves on.
static void gaveup(search* s) {
  if (!s->exhausted || s->gaveup != s->gaveup) return;
  if (s->found && s->best.x <= s->unproven) return;  // proven complete up to the answer
  double at = s->unproven > s->from + s->tol ? s->unproven : s->gaveup;
  if (s->found) at = std::min(at, s->best.x);
  // Still a stop right of the start, so that the next press goes on beyond it.
  if (!s->all && !(at > s->from + s->tol)) at = std::nextafter(s->from + s->tol, INF);
  if (at > s->l->bis) at = s->l->bis;
  antwort p = {ART_MAYBEMORE, at,
               s->l->kurven.empty() ? NAN_ : antwortwert(s->l, s->only < 0 ? 0 : s->only, at),
               s->only < 0 ? 0 : s->only, -1};
  if (s->all) {
    s->every.push_back(p);
    return;
  }
  s->best = p;
  s->found = true;
}

static double tolerance(const antwortlage& l) {
  double t = 1e-10 * std::fabs(l.bis - l.von);
  return std::isfinite(t) ? t : 0;
}

bool naechsteantwort(antwortlage* l, int nur, double ab, antwort* out) {
  if (nur >= static_cast<int>(l->kurven.size()) || l->kurven.empty()) return false;
  if (!(l->von <= l->bis)) return false;
  if (ab != ab) ab = -INF;  // right of no number: from the window's left edge
  l->work = 0;
  search s;
  s.l = l;
  s.only = nur;
  s.from = ab;
  s.tol = tolerance(*l);
  s.all = false;
  s.budget = budgetof(*l);
  // From the piece holding ab (a turn right at ab is no stop: it is not right of ab).
  double e[SPALTEN + 2];
  int ne = edges(*l, e);
  int first = 0;
  while (first + 2 < ne && e[first + 1] <= ab - s.tol) first++;
  run(&s, first);
  gaveup(&s);
  if (!s.found && !s.exhausted) {
    // After the rightmost point, the leftmost.
    l->work = 0;
    search w;
    w.l = l;
    w.only = nur;
    w.from = -INF;
    w.tol = s.tol;
    w.all = false;
    w.budget = s.budget;
    run(&w, 0);
    gaveup(&w);
    s = w;
  }
  if (!s.found) return false;
  *out = s.best;
  return true;
}

std::vector<antwort> alleantworten(antwortlage* l, int nur) {
  std::vector<antwort> all;
  if (nur >= static_cast<int>(l->kurven.size()) || l->kurven.empty()) return all;
  if (!(l->von <= l->bis)) return all;
  l->work = 0;
  search s;
  s.l = l;
  s.only = nur;
  s.from = -INF;
  s.tol = tolerance(*l);
  s.all = true;
  s.budget = budgetof(*l) * SPALTEN;  // a search's worth for every piece
  run(&s, 0);
  gaveup(&s);
  std::sort(s.every.begin(), s.every.end(), [](const antwort& a, const antwort& b) {
    return a.x < b.x || (a.x == b.x && precedes(a, b));
  });
  for (const antwort& p : s.every) {
    if (!all.empty() && p.x - all.back().x <= s.tol) {
      if (precedes(p, all.back())) all.back() = p;
      continue;
    }
    all.push_back(p);
  }
  return all;
}
