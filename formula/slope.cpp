#include "formula/slope.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "formula/operations.h"
#include "formula/toint.h"
#include "formula/token.h"

// The compiled program runs once more with two derivatives per value, one for x moving
// right and one for x moving left. They differ only where abs meets 0: |a| grows on both
// sides, so from the right it has slope |da| and from the left -|da|. A corner is
// therefore two different one-sided slopes, and abs(x)^2 at 0 (both 0) is no corner.
//
// Jumps cannot show in a derivative, so each pieced operation asks whether its own value
// changes between its operand's neighbours: int, rnd and sgn at adjacent doubles, n! and
// mod at adjacent floats (they work in single precision, so their jumps lie within one
// float step of the point where their operand is whole). A jump of an operand whose own
// derivative is 0 (int(1 - x^2) at 0) is found the same way, so nothing is missed; the
// price is that a value that only looks as if it depended on x (int(x - x + 2)) is taken
// for a jump.

namespace {

std::vector<double> dleft, dright;
std::vector<unsigned char> broke;

bool oneoperand(unsigned short op) { return op == O_NEG || op >= T_SIN; }

double run(unsigned short op, double a, double b) {
  if (op == O_NEG) return -a;
  if (op >= T_SIN) return funktion(op, a);
  return verknuepfe(op, a, b);
}

int signof(double v) {
  if (v < 0) return -1;
  if (v > 0) return 1;
  return v == 0 ? 0 : 2;
}

// Whether a step function's value changes right beside its operand.
bool stepsbeside(unsigned short op, double a, double r) {
  if (a != a) return false;
  if (op == T_FAK) {
    float fa = tofloat(a);
    return funktion(op, std::nextafter(fa, -INFINITY)) != r ||
           funktion(op, std::nextafter(fa, INFINITY)) != r;
  }
  return funktion(op, std::nextafter(a, -INFINITY)) != r ||
         funktion(op, std::nextafter(a, INFINITY)) != r;
}

bool modstepsbeside(double a, double b, bool amoves, bool bmoves, int k) {
  float fa = tofloat(a), fb = tofloat(b);
  if (fa != fa || fb != fb || fb == 0) return false;
  bool jump = false;
  if (amoves || !bmoves) {
    jump = jump || modmultiple(std::nextafter(fa, -INFINITY), fb) != k ||
           modmultiple(std::nextafter(fa, INFINITY), fb) != k;
  }
  if (bmoves) {
    jump = jump || modmultiple(fa, std::nextafter(fb, -INFINITY)) != k ||
           modmultiple(fa, std::nextafter(fb, INFINITY)) != k;
  }
  return jump;
}

// Which piece of its operation a step is on, as a small number.
long long pieceof(unsigned short op, double a, double b, double r) {
  switch (op) {
    case T_ABS:
    case T_SQR:
    case T_LN:
    case T_LOG:
    case T_HOCH: return signof(a);
    case T_DURCH: return signof(b);
    case T_TAN: return signof(std::cos(a));
    case T_COT: return signof(std::sin(a));
    case T_ASI:
    case T_ACO: return a < -1 ? -1 : (a > 1 ? 1 : (a == a ? 0 : 2));
    case T_INT:
    case T_RND:
    case T_SGN:
    case T_FAK: {
      long long bits;
      double v = r != r ? 0.5 : r;
      std::memcpy(&bits, &v, sizeof bits);
      return bits;
    }
    case T_MOD: {
      float fa = tofloat(a), fb = tofloat(b);
      if (fa != fa || fb != fb || fb == 0) return 1LL << 40;
      return modmultiple(fa, fb) * 4LL + signof(fb);
    }
    default: return 0;
  }
}

// Whether the value has no number, is infinite, or is one.
int kindof(double v) { return v != v ? 2 : (std::isinf(v) ? 1 : 0); }

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2);
  return h * 0xFF51AFD7ED558CCDULL;
}

}  // namespace

void lookat(punktprogramm& p, double x0, pointlook* out) {
  if (p.lief != 1) {
    out->value = p.lief == 0 ? p.fest : KEIN;
    out->left = out->right = p.lief == 0 ? 0.0 : KEIN;
    out->broken = p.lief != 0;
    out->piece = 0;
    return;
  }
  std::size_t n = p.wert.size();
  dleft.assign(n, 0.0);
  dright.assign(n, 0.0);
  broke.assign(n, 0);
  double* w = p.wert.data();
  w[0] = x0;  // value 0 is x
  dleft[0] = dright[0] = 1;
  std::uint64_t h = 0;
  std::uint64_t k = 0;
  for (const punktprogramm::schritt& s : p.schritte) {
    k++;
    bool one = oneoperand(s.op);
    double a = w[s.a], b = one ? 0.0 : w[s.b];
    double dal = dleft[s.a], dar = dright[s.a];
    double dbl = one ? 0.0 : dleft[s.b], dbr = one ? 0.0 : dright[s.b];
    double r = run(s.op, a, b);
    bool br = broke[s.a] || (!one && broke[s.b]);
    double l, rt;
    if (s.op == T_ABS && a == 0) {
      rt = std::fabs(dar);
      l = -std::fabs(dal);
    } else if (s.op == T_INT || s.op == T_RND || s.op == T_SGN || s.op == T_FAK) {
      l = rt = 0;
      br = br || stepsbeside(s.op, a, r);
    } else if (s.op == T_MOD) {
      int m = modmultiple(tofloat(a), tofloat(b));
      l = dal - m * dbl;
      rt = dar - m * dbr;
      br = br || modstepsbeside(a, b, dal != 0 || dar != 0, dbl != 0 || dbr != 0, m);
    } else {
      l = ableite(s.op, a, dal, b, dbl, r);
      rt = ableite(s.op, a, dar, b, dbr, r);
      // The edge of sqr's domain, and of a power's with an exponent that is not whole:
      // nothing on one side, a vertical or unknown slope on the other.
      if (s.op == T_SQR && a == 0) br = true;
      if (s.op == T_HOCH && a == 0 && b != std::floor(b)) br = true;
    }
    dleft[s.ziel] = l;
    dright[s.ziel] = rt;
    broke[s.ziel] = br;
    w[s.ziel] = r;
    long long pc = pieceof(s.op, a, b, r);
    int kd = kindof(r);
    if (pc != 0 || kd != 0)
      h = mix(h,
              (k << 40) ^ static_cast<std::uint64_t>(pc) ^ (static_cast<std::uint64_t>(kd) << 60));
  }
  double v = w[p.erg];
  out->value = v != v ? KEIN : v;
  out->left = dleft[p.erg];
  out->right = dright[p.erg];
  out->broken = broke[p.erg] != 0;
  out->piece = h;
}

slope slopeat(punktprogramm& p, double x0) {
  pointlook l;
  lookat(p, x0, &l);
  slope s = {false, KEIN, l.value};
  if (!std::isfinite(l.value) || l.broken) return s;
  if (!std::isfinite(l.left) || !std::isfinite(l.right)) return s;
  double scale = std::fmax(std::fabs(l.left), std::fabs(l.right));
  if (std::fabs(l.left - l.right) > 1e-9 * scale) return s;
  s.exists = true;
  s.value = l.right;
  return s;
}
