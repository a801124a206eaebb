#include "formula/interval.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "formula/operations.h"
#include "formula/token.h"

// Each instruction of the compiled program maps the enclosures of its operands to an
// enclosure of its result. Two facts make the bounds safe:
// - "+", "-", "*" and "/" round to nearest, which is monotone: for operands inside the
//   operands' bounds the evaluator's result lies between the results at the bounds. The
//   bounds are still moved one double outward, so that they enclose the exact value too.
// - The mathematics library's functions are within an ulp or so of the exact function,
//   not always monotone in the last bit: their bounds move three doubles outward, which
//   covers an error of one ulp at each end with room to spare.
// Where a function turns inside the range (sin at its peaks, tan at its poles) the bound
// is the turning value, or everything.
//
// The derivative follows the same rules as punktwert's forward mode (program.cpp), with
// intervals for numbers. Where the value may jump inside the range (int, rnd, sgn, n!
// between two of their steps, mod, division by a range holding 0), the derivative is
// everything and may be NaN: a finite derivative is the proof that the piece is a
// continuous curve.

static constexpr double INF = std::numeric_limits<double>::infinity();
static constexpr double NAN_ = std::numeric_limits<double>::quiet_NaN();

// n doubles toward -inf (down) or +inf (up), by the order of their bit patterns; an
// infinity outward stays (nothing lies beyond it) and the last finite double steps onto
// it. An infinity inward steps onto the largest double: where an operation overflows, the
// exact value lies beyond that double but is a number, and the derivatives that use it
// (a / b^2 where b^2 overflows) must still hold the exact ones.
[[gnu::always_inline]] static inline std::int64_t order(double v) {
  std::int64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b < 0 ? -(b & INT64_MAX) : b;
}
[[gnu::always_inline]] static inline double fromorder(std::int64_t k) {
  std::int64_t b = k < 0 ? (-k) | INT64_MIN : k;
  double v;
  std::memcpy(&v, &b, sizeof v);
  return v;
}
static constexpr std::int64_t ORDER_INF = 0x7FF0000000000000;
static constexpr double MAXDOUBLE = std::numeric_limits<double>::max();
[[gnu::always_inline]] static inline double down(double v, int n = 1) {
  if (!(v > -INF)) return v;
  if (v == INF) return MAXDOUBLE;
  std::int64_t k = order(v) - n;
  return k < -ORDER_INF ? -INF : fromorder(k);
}
[[gnu::always_inline]] static inline double up(double v, int n = 1) {
  if (!(v < INF)) return v;
  if (v == -INF) return -MAXDOUBLE;
  std::int64_t k = order(v) + n;
  return k > ORDER_INF ? INF : fromorder(k);
}

static interval nothing(bool nan) { return {INF, -INF, nan}; }
static interval whole() { return {-INF, INF, true}; }
static bool empty(const interval& a) { return !(a.lo <= a.hi); }
static interval point(double v) { return v != v ? nothing(true) : interval{v, v, false}; }
static bool iszero(const interval& a) { return !a.nan && a.lo == 0 && a.hi == 0; }
// Moves the bounds n doubles outward. A bound of 0 stays: a sum or a library function
// that gives 0 gives it exactly, and a product or quotient that underflows has the side of
// its exact value added by corners(); widening it would turn every constant's slope [0, 0]
// into one that may change sign.
[[gnu::always_inline]] static inline interval widen(interval a, int n) {
  if (empty(a)) return a;
  return {a.lo == 0 ? a.lo : down(a.lo, n), a.hi == 0 ? a.hi : up(a.hi, n), a.nan};
}
// a with the value v added to its numbers.
static interval with(interval a, double v) {
  if (empty(a)) return {v, v, a.nan};
  return {std::min(a.lo, v), std::max(a.hi, v), a.nan};
}

static interval neg(const interval& a) { return empty(a) ? a : interval{-a.hi, -a.lo, a.nan}; }

static interval add(const interval& a, const interval& b) {
  // Adding an exact 0 (a constant's slope) changes nothing.
  if (iszero(b)) return a;
  if (iszero(a)) return b;
  bool nan = a.nan || b.nan;
  if (empty(a) || empty(b)) return nothing(nan);
  // inf + -inf is NaN.
  if ((a.hi == INF && b.lo == -INF) || (a.lo == -INF && b.hi == INF)) nan = true;
  double lo = a.lo + b.lo, hi = a.hi + b.hi;
  if (lo != lo) lo = -INF;
  if (hi != hi) hi = INF;
  return widen({lo, hi, nan}, 1);
}

static interval sub(const interval& a, const interval& b) { return add(a, neg(b)); }

static constexpr double TINY = std::numeric_limits<double>::denorm_min();

// The enclosure of four corner results p[i] of a product or quotient. A corner that
// underflows to 0 (`beside0`: its exact value is not 0) has that value just beside 0, on
// the side of its sign (`negative`): the smallest double of that sign joins the corners.
static interval corners(const double p[4], const bool beside0[4], const bool negative[4],
                        bool nan) {
  double lo = p[0], hi = p[0];
  for (int i = 0; i < 4; i++) {
    double t = p[i] == 0 && beside0[i] ? (negative[i] ? -TINY : TINY) : p[i];
    lo = std::min(lo, std::min(t, p[i]));
    hi = std::max(hi, std::max(t, p[i]));
  }
  return widen({lo, hi, nan}, 1);
}

static interval mul(const interval& a, const interval& b) {
  bool nan = a.nan || b.nan;
  if (empty(a) || empty(b)) return nothing(nan);
  // By a constant (one of the operands a single number): two products.
  if (a.lo == a.hi || b.lo == b.hi) {
    const interval& k = a.lo == a.hi ? a : b;
    const interval& r = a.lo == a.hi ? b : a;
    double p = r.lo * k.lo, q = r.hi * k.lo;
    if (p != 0 && q != 0 && p == p && q == q)
      return widen(k.lo > 0 ? interval{p, q, nan} : interval{q, p, nan}, 1);
  }
  const double u[4] = {a.lo, a.lo, a.hi, a.hi}, v[4] = {b.lo, b.hi, b.lo, b.hi};
  double p[4];
  bool beside0[4], negative[4];
  for (int i = 0; i < 4; i++) p[i] = u[i] * v[i];
  if (p[0] != 0 && p[1] != 0 && p[2] != 0 && p[3] != 0 && p[0] == p[0] && p[1] == p[1] &&
      p[2] == p[2] && p[3] == p[3])  // the plain case, quickly
    return widen({std::min(std::min(p[0], p[1]), std::min(p[2], p[3])),
                  std::max(std::max(p[0], p[1]), std::max(p[2], p[3])), nan},
                 1);
  for (int i = 0; i < 4; i++) {
    // A corner 0 * inf is NaN, and beside it lie products from 0 out to that infinity,
    // whose sign the other corners already show: the corner counts as 0.
    if (p[i] != p[i]) {
      p[i] = 0;
      nan = true;
    }
    beside0[i] = u[i] != 0 && v[i] != 0;
    negative[i] = (u[i] < 0) != (v[i] < 0);
  }
  return corners(p, beside0, negative, nan);
}

static interval div(const interval& a, const interval& b) {
  bool nan = a.nan || b.nan;
  if (empty(a) || empty(b)) return nothing(nan);
  if (b.lo <= 0 && 0 <= b.hi) return whole();
  const double u[4] = {a.lo, a.lo, a.hi, a.hi}, v[4] = {b.lo, b.hi, b.lo, b.hi};
  double p[4];
  bool beside0[4], negative[4];
  for (int i = 0; i < 4; i++) {
    p[i] = u[i] / v[i];
    if (p[i] != p[i]) return whole();  // inf / inf
  }
  if (p[0] != 0 && p[1] != 0 && p[2] != 0 && p[3] != 0)  // the plain case, quickly
    return widen({std::min(std::min(p[0], p[1]), std::min(p[2], p[3])),
                  std::max(std::max(p[0], p[1]), std::max(p[2], p[3])), nan},
                 1);
  for (int i = 0; i < 4; i++) {
    beside0[i] = u[i] != 0 && std::isfinite(v[i]);
    negative[i] = (u[i] < 0) != (v[i] < 0);
  }
  return corners(p, beside0, negative, nan);
}

// p divided by a square q (every value of q is +0 or above: x * x never gives -0). Where q
// reaches 0 the quotient runs off to the infinity of p's sign, as the evaluator's does when
// a square underflows, instead of being anything at all.
static interval overpositive(const interval& p, const interval& q) {
  if (empty(p) || empty(q)) return nothing(p.nan || q.nan);
  if (q.lo > 0) return div(p, q);
  bool nan = p.nan || q.nan;
  if (p.lo > 0) return {q.hi == INF ? 0 : down(p.lo / q.hi), INF, nan};
  if (p.hi < 0) return {-INF, q.hi == INF ? 0 : up(p.hi / q.hi), nan};
  return whole();
}

static interval square(const interval& a) {
  if (empty(a)) return a;
  double m = std::max(std::fabs(a.lo), std::fabs(a.hi));
  double n = a.lo <= 0 && 0 <= a.hi ? 0 : std::min(std::fabs(a.lo), std::fabs(a.hi));
  return widen({n * n, m * m, a.nan}, 1);
}

// A function of the library that rises (or falls) over the numbers of a; its NaN stays.
static interval monotone(const interval& a, double (*f)(double), bool rising, int ulps) {
  if (empty(a)) return a;
  double l = f(a.lo), h = f(a.hi);
  interval r = rising ? interval{l, h, a.nan} : interval{h, l, a.nan};
  if (r.lo != r.lo || r.hi != r.hi) return whole();
  return widen(r, ulps);
}

// Whether lo..hi may hold a point c + k * period: the test leans to yes near the edges.
static bool holdsperiodic(double lo, double hi, double c, double period) {
  if (!(hi - lo < period)) return true;
  double ulo = (lo - c) / period, uhi = (hi - c) / period;
  double slack = 1e-9 * (std::fabs(ulo) + std::fabs(uhi)) + 1e-9;
  return std::floor(uhi + slack) >= std::ceil(ulo - slack);
}

static constexpr double TWOPI = 2 * PI;

// Which turns of sin and cos, the points k pi / 2, lo..hi may hold: bit k mod 4 (cos's
// peaks, sin's peaks, cos's troughs, sin's troughs), leaning to yes near the edges as
// holdsperiodic does. One product per end instead of a division per turn.
static unsigned turns(double lo, double hi) {
  if (!(hi - lo < TWOPI)) return 15;
  constexpr double QUARTERS = 1 / PI_HALBE;
  double ulo = lo * QUARTERS, uhi = hi * QUARTERS;
  double slack = 1e-9 * (std::fabs(ulo) + std::fabs(uhi)) + 1e-9;
  double first = std::ceil(ulo - slack), last = std::floor(uhi + slack);
  if (!(last >= first)) return 0;
  if (!(last - first < 3)) return 15;
  unsigned t = 0;
  int k = static_cast<int>(std::fmod(first, 4.0));  // a whole number within -3..3
  for (double q = first; q <= last; q++, k++) t |= 1u << ((k % 4 + 4) % 4);
  return t;
}

// sin or cos over a. The value and the slope of either need both over the same range, so
// the last range's pair is kept and the library computes sin and cos of an end together.
static interval sincos(const interval& a, bool cosine) {
  if (empty(a)) return a;
  bool nan = a.nan || a.lo == -INF || a.hi == INF;  // sin of an infinity is NaN
  if (a.lo == -INF || a.hi == INF) return {-1, 1, nan};
  static double lastlo = NAN_, lasthi = NAN_;
  static interval lastsin, lastcos;
  if (!(a.lo == lastlo && a.hi == lasthi)) {
    double sl, cl, sh, ch;
    ::sincos(a.lo, &sl, &cl);
    ::sincos(a.hi, &sh, &ch);
    lastsin = widen({std::min(sl, sh), std::max(sl, sh), false}, 3);
    lastcos = widen({std::min(cl, ch), std::max(cl, ch), false}, 3);
    // The peaks and troughs inside the range: cos at 0 and pi, sin at pi / 2 and -pi / 2.
    unsigned t = turns(a.lo, a.hi);
    if (t & 1) lastcos.hi = 1;
    if (t & 2) lastsin.hi = 1;
    if (t & 4) lastcos.lo = -1;
    if (t & 8) lastsin.lo = -1;
    for (interval* r : {&lastsin, &lastcos}) {
      r->lo = std::max(r->lo, -1.0);
      r->hi = std::min(r->hi, 1.0);
    }
    lastlo = a.lo;
    lasthi = a.hi;
  }
  interval r = cosine ? lastcos : lastsin;
  r.nan = nan;
  return r;
}

// tan rises between its poles at pi / 2 + k pi; a range over a pole may give anything.
static interval tangent(const interval& a) {
  if (empty(a)) return a;
  bool nan = a.nan || a.lo == -INF || a.hi == INF;
  if (nan || holdsperiodic(a.lo, a.hi, PI_HALBE, PI)) return {-INF, INF, nan};
  return monotone(
      a, [](double v) { return std::tan(v); }, true, 3);
}

// 1 / tan falls between its poles at k pi.
static interval cotangent(const interval& a) {
  if (empty(a)) return a;
  bool nan = a.nan || a.lo == -INF || a.hi == INF;
  if (nan || holdsperiodic(a.lo, a.hi, 0, PI)) return {-INF, INF, nan};
  return monotone(
      a, [](double v) { return 1 / std::tan(v); }, false, 4);
}

// a cut to lo..hi, with NaN added when it reaches outside (a function's domain).
static interval domain(const interval& a, double lo, double hi) {
  if (empty(a)) return a;
  interval r = a;
  if (r.lo < lo) {
    r.lo = lo;
    r.nan = true;
  }
  if (r.hi > hi) {
    r.hi = hi;
    r.nan = true;
  }
  if (!(r.lo <= r.hi)) return nothing(true);
  return r;
}

static double truncated(double v) { return toint(v); }
static double rounded(double v) { return rnd(v); }
static double signum(double v) { return funktion(T_SGN, v); }
static double factorial(double v) { return nausrufezeichen(tofloat(v)); }

// The steps int, rnd, sgn and n! never fall: their bounds are the values at the ends.
// `ofnan` is what they make of NaN (int, rnd: 0; n!: 1; sgn keeps NaN).
static interval steps(const interval& a, double (*f)(double), double ofnan, bool keepsnan) {
  interval r = empty(a) ? nothing(false) : interval{f(a.lo), f(a.hi), false};
  if (a.nan) {
    if (keepsnan) r.nan = true;
    else r = with(r, ofnan);
  }
  return r;
}

// Whether a step function may jump within a: its ends differ, or NaN turns into a number.
static bool jumps(const interval& a, const interval& r) { return a.nan || r.lo != r.hi; }

static bool isinteger(double v) { return std::isfinite(v) && v == std::floor(v); }

// A power that underflows to 0 has an exact value beside it: where some exact value may be
// positive (negative), the bound of 0 moves onto the smallest double of that sign.
static interval besidezero(interval r, bool positive, bool negative) {
  if (empty(r)) return r;
  if (positive && r.hi == 0) r.hi = TINY;
  if (negative && r.lo == 0) r.lo = -TINY;
  return r;
}

// pow(a, b): a whole exponent (any base), a fixed exponent (positive bases), or both
// varying over positive bases, where pow is bilinear in (b, log a) and its bounds lie at
// the corners.
static interval power(const interval& a, const interval& b) {
  interval r;
  bool nan = a.nan || b.nan;
  if (empty(a) || empty(b)) {
    r = nothing(nan);
  } else if (b.lo == b.hi && b.lo == 0) {
    r = {1, 1, false};
  } else if (b.lo == b.hi && isinteger(b.lo) && std::fabs(b.lo) < 9007199254740992.0) {
    double n = b.lo;
    bool even = std::fmod(n, 2.0) == 0;
    double pl = std::pow(a.lo, n), ph = std::pow(a.hi, n);
    bool zero = a.lo <= 0 && 0 <= a.hi;
    if (n > 0) {
      if (even) r = {zero ? 0 : std::min(pl, ph), std::max(pl, ph), nan};
      else r = {pl, ph, nan};
    } else if (zero) {
      // A pole at 0: an even power is large and positive on both sides.
      r = even ? interval{std::min(pl, ph), INF, nan} : whole();
    } else {
      r = {std::min(pl, ph), std::max(pl, ph), nan};
    }
    r = widen(r, 3);
    if (n > 0 && even) r.lo = std::max(r.lo, 0.0);
    r = besidezero(r, a.hi > 0 || (even && a.lo < 0), !even && a.lo < 0);
  } else {
    interval pos = a;
    if (pos.lo < 0) {
      // A negative base with a whole exponent inside a varying range, or one too large to
      // be odd, or an infinite one, gives numbers of either sign or none: anything.
      if (b.lo != b.hi || isinteger(b.lo) || !std::isfinite(b.lo)) return whole();
      nan = true;  // a negative base and a fractional exponent
      pos.lo = 0;
    }
    if (pos.lo > pos.hi) {
      r = nothing(nan);
    } else {
      double p[4] = {std::pow(pos.lo, b.lo), std::pow(pos.lo, b.hi), std::pow(pos.hi, b.lo),
                     std::pow(pos.hi, b.hi)};
      double lo = INF, hi = -INF;
      for (double v : p) {
        if (v != v) return whole();
        lo = std::min(lo, v);
        hi = std::max(hi, v);
      }
      // Between the corners the exponent may pass 0 or the base 1, where pow is 1.
      if (b.lo <= 0 && 0 <= b.hi) {
        lo = std::min(lo, 1.0);
        hi = std::max(hi, 1.0);
      }
      r = widen({std::max(lo, 0.0), hi, nan}, 3);
      r.lo = std::max(r.lo, 0.0);
      r = besidezero(r, pos.hi > 0, false);
    }
  }
  // pow(NaN, 0) and pow(1, NaN) are 1.
  if ((a.nan && mayzero(b)) || (b.nan && a.lo <= 1 && 1 <= a.hi) || (a.nan && b.nan))
    r = with(r, 1);
  return r;
}

// The remainder in single precision. Within one period (the same whole quotient and no
// wrap to the divisor) it rises with a and is bounded by its ends; *multiple is then the k
// of a - k * b, else it stays -1 with *inperiod false. Otherwise, while the quotient is
// small enough for its float to be off by at most one, it lies within -b..2b; beyond that
// (or for a divisor of 0 or below) nothing bounds it.
static interval remainder(const interval& a, const interval& b, bool* inperiod, int* multiple) {
  *inperiod = false;
  *multiple = -1;
  bool nan = a.nan || b.nan;
  if (empty(a) || empty(b)) return nothing(nan);
  if (!(b.lo > 0 && std::isfinite(b.hi) && std::isfinite(a.lo) && std::isfinite(a.hi)))
    return whole();
  float bl = tofloat(b.lo), bh = tofloat(b.hi);
  float al = tofloat(a.lo), ah = tofloat(a.hi);
  if (!(bl > 0) || !std::isfinite(bh) || !std::isfinite(al) || !std::isfinite(ah)) return whole();
  if (bl == bh) {
    int tl = toint(al / bl), th = toint(ah / bl);
    float rl = al - static_cast<float>(tl) * bl, rh = ah - static_cast<float>(th) * bl;
    if (tl == th && ((rl >= 0 && rh >= 0) || (rl < 0 && rh < 0))) {
      *inperiod = true;
      *multiple = modmultiple(al, bl);
      return {modulo(al, bl), modulo(ah, bl), nan};  // the evaluator's own values at the ends
    }
  }
  double m = std::max(std::fabs(static_cast<double>(al)), std::fabs(static_cast<double>(ah)));
  if (!(m / bl < 4194304.0)) return whole();
  return widen({-static_cast<double>(bh), 2 * static_cast<double>(bh), nan}, 1);
}

// The forward mode skips a term whose operand's derivative is exactly 0 ("da == 0 ? 0 :
// ..."): the term is 0 where d may be 0, whatever the rest would give.
static interval unless0(const interval& d, const interval& term) {
  if (iszero(d)) return {0, 0, false};
  return mayzero(d) ? with(term, 0) : term;
}
// The derivative term d * k.
static interval times(const interval& d, const interval& k) {
  if (iszero(d)) return {0, 0, false};
  return unless0(d, mul(d, k));
}

static void step(unsigned short op, const interval& a, const interval& da, const interval& b,
                 const interval& db, interval* r, interval* dr) {
  static const interval zero = {0, 0, false};
  switch (op) {
    case O_NEG:
      *r = neg(a);
      *dr = neg(da);
      return;
    case T_PLUS:
      *r = add(a, b);
      *dr = add(da, db);
      return;
    case T_MINUS:
      *r = sub(a, b);
      *dr = sub(da, db);
      return;
    case T_MAL:
      *r = mul(a, b);
      *dr = add(times(da, b), times(db, a));
      return;
    case T_DURCH:
      *r = div(a, b);
      *dr = sub(unless0(da, div(da, b)), unless0(db, overpositive(mul(a, db), square(b))));
      return;
    case T_HOCH: {
      *r = power(a, b);
      bool b0 = !b.nan && b.lo == 0 && b.hi == 0;
      // A fixed exponent b - 1 is the double the forward mode computes, whole or not.
      interval bm1 = b.lo == b.hi && !b.nan ? point(b.lo - 1) : sub(b, {1, 1, false});
      interval t1 = b0 ? zero : unless0(da, unless0(b, mul(mul(b, power(a, bm1)), da)));
      interval t2 = unless0(
          db, mul(mul(*r, monotone(
                              domain(a, 0, INF), [](double v) { return std::log(v); }, true, 3)),
                  db));
      *dr = add(t1, t2);
      return;
    }
    case T_MOD: {
      // Within one period the remainder is a - k * b with k fixed: continuous, with the
      // slope da - k * db that the forward mode gives (single precision makes it a
      // staircase of float steps, which counts as the curve it follows).
      bool inperiod;
      int k;
      *r = remainder(a, b, &inperiod, &k);
      if (iszero(da) && iszero(db)) {
        *dr = zero;
      } else if (inperiod) {
        *dr = iszero(db) ? da : sub(da, mul(point(static_cast<double>(k)), db));
      } else {
        *dr = whole();
      }
      return;
    }
    case T_SIN:
      *r = sincos(a, false);
      *dr = times(da, sincos(a, true));
      return;
    case T_COS:
      *r = sincos(a, true);
      *dr = times(da, neg(sincos(a, false)));
      return;
    case T_TAN:
      *r = tangent(a);
      *dr = unless0(da, overpositive(da, square(sincos(a, true))));
      return;
    case T_SQR:
      *r = monotone(
          domain(a, 0, INF), [](double v) { return std::sqrt(v); }, true, 1);
      *dr = unless0(da, div(da, mul({2, 2, false}, *r)));
      return;
    case T_ABS:
      if (empty(a)) {
        *r = a;
      } else if (a.lo >= 0) {
        *r = a;
      } else if (a.hi <= 0) {
        *r = neg(a);
      } else {
        *r = {0, std::max(-a.lo, a.hi), a.nan};
      }
      if (iszero(da)) {
        *dr = zero;
      } else if (!empty(a) && a.lo > 0) {
        *dr = da;
      } else if (!empty(a) && a.hi < 0) {
        *dr = neg(da);
      } else {
        // The kink: a slope between -|d| and |d|, still a proof of continuity.
        double m = std::max(std::fabs(da.lo), std::fabs(da.hi));
        *dr = {-m, m, da.nan || a.nan};
        if (empty(da)) *dr = da;
      }
      return;
    case T_LN:
    case T_LOG: {
      *r = monotone(
          domain(a, 0, INF), [](double v) { return std::log(v); }, true, 3);
      interval ln10 = {std::log(10.0), std::log(10.0), false};
      if (op == T_LOG) *r = div(*r, ln10);
      *dr = unless0(da, div(da, op == T_LOG ? mul(a, ln10) : a));
      return;
    }
    case T_INT:
    case T_RND:
    case T_SGN:
    case T_FAK: {
      if (op == T_INT) *r = steps(a, truncated, 0, false);
      if (op == T_RND) *r = steps(a, rounded, 0, false);
      if (op == T_SGN) *r = steps(a, signum, 0, true);
      if (op == T_FAK) *r = steps(a, factorial, 1, false);
      *dr =
          iszero(da) || !jumps(a, *r) ? zero : whole();  // whole holds 0, the forward mode's value
      return;
    }
    case T_COT:
      *r = cotangent(a);
      *dr = unless0(da, neg(overpositive(da, square(sincos(a, false)))));
      return;
    case T_ASI:
    case T_ACO: {
      interval c = domain(a, -1, 1);
      *r = op == T_ASI ? monotone(
                             c, [](double v) { return std::asin(v); }, true, 3)
                       : monotone(
                             c, [](double v) { return std::acos(v); }, false, 3);
      interval root = monotone(
          domain(sub({1, 1, false}, square(a)), 0, INF), [](double v) { return std::sqrt(v); },
          true, 1);
      *dr = unless0(da, div(op == T_ASI ? da : neg(da), root));
      return;
    }
    case T_ATA:
    case T_ACT: {
      interval t = monotone(
          a, [](double v) { return std::atan(v); }, true, 3);
      *r = op == T_ATA ? t : sub({PI_HALBE, PI_HALBE, false}, t);
      interval q = div(da, add({1, 1, false}, square(a)));
      *dr = unless0(da, op == T_ATA ? q : neg(q));
      return;
    }
    default:
      *r = whole();
      *dr = whole();
      return;
  }
}

// ---- The curvature: second derivatives, for the proof that a slope is monotone ----
//
// Nothing computes a second derivative at a point, so these enclose the exact second
// derivative of the curve whose slope step() encloses (the piece's constant between the
// steps of int, rnd, sgn and n!), by the chain and product rules over the operands'
// enclosures. Within a period of mod that curve is a - k b as if a had no float steps: the
// single-precision staircase follows it, flat across each step. Where the slope itself may
// jump (a kink of abs, a step, a pole, a domain edge) the curvature is everything.

static const interval ZERO = {0, 0, false};
static const interval TWO = {2, 2, false};

// A product that is 0 when either factor is exactly 0 (a constant's slope or curvature),
// even beside an infinite bound.
static interval prod(const interval& p, const interval& q) {
  if (iszero(p) || iszero(q)) return ZERO;
  return mul(p, q);
}

// Whether an operand is a constant: no slope, no curvature.
static bool still(const interval& d, const interval& c) { return iszero(d) && iszero(c); }

static interval bend(unsigned short op, const interval& a, const interval& da, const interval& ca,
                     const interval& b, const interval& db, const interval& cb, const interval& r,
                     const interval& dr) {
  bool unary = op == O_NEG || op >= T_SIN;
  if (still(da, ca) && (unary || still(db, cb))) return ZERO;
  switch (op) {
    case O_NEG: return neg(ca);
    case T_PLUS: return add(ca, cb);
    case T_MINUS: return sub(ca, cb);
    case T_MAL:  // (a b)'' = a'' b + 2 a' b' + a b''
      return add(add(prod(ca, b), prod(TWO, prod(da, db))), prod(a, cb));
    case T_DURCH:  // r = a / b: r'' = (a'' - 2 r' b' - r b'') / b
      return div(sub(sub(ca, prod(TWO, prod(dr, db))), prod(r, cb)), b);
    case T_HOCH: {
      if (still(db, cb) && b.lo == b.hi && !b.nan) {
        // A fixed exponent n: n (n - 1) a^(n-2) a'^2 + n a^(n-1) a''.
        // Whole exponents less 1 or 2 are exact; others (positive bases only) are not.
        double n = b.lo;
        if (n == 0) return ZERO;
        bool integral = isinteger(n) && std::fabs(n) < 9007199254740992.0;
        interval nn = point(n);
        interval n1 = integral ? point(n - 1) : sub(nn, {1, 1, false});
        interval n2 = integral ? point(n - 2) : sub(nn, TWO);
        interval t1 = n == 1 ? ZERO : prod(prod(mul(nn, n1), power(a, n2)), square(da));
        interval t2 = prod(mul(nn, power(a, n1)), ca);
        return add(t1, t2);
      }
      // a^b = exp(g) with g = b ln a, for positive bases: r'' = r (g'^2 + g'').
      if (!(a.lo > 0) || a.nan) return whole();
      interval lna = monotone(
          a, [](double v) { return std::log(v); }, true, 3);
      interval g1 = add(prod(db, lna), prod(b, div(da, a)));
      interval g2 = add(add(prod(cb, lna), prod(TWO, prod(db, div(da, a)))),
                        prod(b, div(sub(prod(ca, a), square(da)), square(a))));
      return prod(r, add(square(g1), g2));
    }
    case T_MOD: {
      bool inperiod;
      int k;
      remainder(a, b, &inperiod, &k);
      if (!inperiod) return whole();
      return sub(ca, prod(point(static_cast<double>(k)), cb));
    }
    case T_SIN:  // -sin a a'^2 + cos a a''
      return add(neg(prod(sincos(a, false), square(da))), prod(sincos(a, true), ca));
    case T_COS:  // -cos a a'^2 - sin a a''
      return sub(neg(prod(sincos(a, true), square(da))), prod(sincos(a, false), ca));
    case T_TAN:  // a'' / cos^2 a + 2 tan a a' r'
      return add(iszero(ca) ? ZERO : overpositive(ca, square(sincos(a, true))),
                 prod(prod(TWO, r), prod(da, dr)));
    case T_COT:  // -a'' / sin^2 a - 2 cot a a' r'
      return sub(neg(iszero(ca) ? ZERO : overpositive(ca, square(sincos(a, false)))),
                 prod(prod(TWO, r), prod(da, dr)));
    case T_SQR:  // (a'' - 2 r'^2) / (2 r)
      return div(sub(ca, prod(TWO, square(dr))), mul(TWO, r));
    case T_ABS:
      if (!empty(a) && a.lo > 0) return ca;
      if (!empty(a) && a.hi < 0) return neg(ca);
      return whole();
    case T_LN:
    case T_LOG: {  // a'' / a - (a' / a)^2, over ln 10 for log
      interval q = div(da, a);
      interval c = sub(div(ca, a), square(q));
      if (op == T_LOG) c = div(c, {std::log(10.0), std::log(10.0), false});
      return c;
    }
    case T_INT:
    case T_RND:
    case T_SGN:
    case T_FAK: return iszero(dr) ? ZERO : whole();
    case T_ASI:
    case T_ACO: {  // a'' / root + a a'^2 / (q root), q = 1 - a^2, root = sqrt q
      interval q = domain(sub({1, 1, false}, square(a)), 0, INF);
      interval root = monotone(
          q, [](double v) { return std::sqrt(v); }, true, 1);
      interval c = add(div(ca, root), div(prod(a, square(da)), mul(q, root)));
      return op == T_ASI ? c : neg(c);
    }
    case T_ATA:
    case T_ACT: {  // a'' / (1 + a^2) - 2 a a'^2 / (1 + a^2)^2
      interval q = add({1, 1, false}, square(a));
      interval c = sub(div(ca, q), div(prod(TWO, prod(a, square(da))), square(q)));
      return op == T_ATA ? c : neg(c);
    }
    default: return whole();
  }
}

void evaluateinterval(const punktprogramm& p, double lo, double hi, interval* value,
                      interval* slope, interval* curvature) {
  if (p.lief != 1) {
    *value = p.lief == 0 ? point(p.fest) : nothing(true);
    if (slope) *slope = p.lief == 0 ? interval{0, 0, false} : whole();
    if (curvature) *curvature = p.lief == 0 ? interval{0, 0, false} : whole();
    return;
  }
  static std::vector<interval> v, d, c;
  size_t n = p.wert.size();
  v.resize(n);
  d.resize(n);
  if (curvature) c.assign(n, ZERO);
  for (size_t i = 0; i < n; i++) {
    v[i] = point(p.wert[i]);
    d[i] = {0, 0, false};
  }
  v[0] = {lo, hi, false};  // value number 0 is x
  d[0] = {1, 1, false};
  for (const punktprogramm::schritt& s : p.schritte) {
    bool unary = s.op == O_NEG || s.op >= T_SIN;
    int ob = unary ? s.a : s.b;
    interval r, dr;
    step(s.op, v[s.a], d[s.a], v[ob], d[ob], &r, &dr);
    if (curvature) c[s.ziel] = bend(s.op, v[s.a], d[s.a], c[s.a], v[ob], d[ob], c[ob], r, dr);
    v[s.ziel] = r;
    d[s.ziel] = dr;
  }
  *value = v[p.erg];
  if (slope) *slope = d[p.erg];
  if (curvature) *curvature = c[p.erg];
}
