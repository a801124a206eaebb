// Points of interest against closed forms, on the default window -6..6.
#include "plot/answers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "formula/operations.h"
#include "formula/rechne.h"
#include "plot/plottest.h"

namespace {

using formula = std::vector<const char*>;

// The set of curves of the default window.
antwortlage lage(const std::vector<formula>& curves, double von = -6, double bis = 6) {
  vonx = von;
  bisx = bis;
  vony = -6;
  bisy = 6;
  double xs[SPALTEN];
  for (int c = 0; c < SPALTEN; c++) xs[c] = columnx(c);
  antwortlage l;
  antwortbeginn(&l, xs, vonx, bisx);
  for (const formula& f : curves) {
    workingformula(f);
    antwortkurve(&l);
  }
  return l;
}

// What one search may spend on the set.
long searchbudget(const antwortlage& l) {
  return ANSWER_BUDGET_BASE + ANSWER_BUDGET_PER_CURVE * static_cast<long>(l.kurven.size());
}

// Distance of a and b in units in the last place (adjacent doubles are 1 apart).
long ulps(double a, double b) {
  long n = 0;
  if (a > b) std::swap(a, b);
  while (a < b && n < 1000000) {
    a = std::nextafter(a, b);
    n++;
  }
  return n;
}

std::vector<double> xsof(const std::vector<antwort>& all, int art) {
  std::vector<double> r;
  for (const antwort& a : all)
    if (a.art == art) r.push_back(a.x);
  return r;
}

// The extrema of x sin x: zeros of sin x + x cos x, by Newton's steps in long double.
long double xsinxextremum(long double t) {
  for (int i = 0; i < 60; i++) {
    long double g = sinl(t) + t * cosl(t);
    long double dg = 2 * cosl(t) - t * sinl(t);
    t -= g / dg;
  }
  return t;
}

struct expected {
  int art;
  double x;
  long withinulps;
};

struct tablecase {
  const char* name;
  std::vector<formula> curves;
  std::vector<expected> points;  // every point of this kind, in ascending x
  std::vector<int> kinds;        // the kinds the case checks completely
};

// The search over the whole window gives exactly the case's points of each kind it checks,
// each within its ulps, and never gives up.
void findsexactly(const tablecase& t) {
  SCOPED_TRACE(t.name);
  antwortlage l = lage(t.curves);
  std::vector<antwort> all = alleantworten(&l, -1);
  EXPECT_TRUE(xsof(all, ART_MAYBEMORE).empty()) << "the search gave up";
  for (int art : t.kinds) {
    std::vector<expected> want;
    for (const expected& x0 : t.points)
      if (x0.art == art) want.push_back(x0);
    std::vector<double> got = xsof(all, art);
    if (got.size() != want.size()) {
      std::string at;
      for (double g : got) at += " " + std::to_string(g);
      ADD_FAILURE() << "kind " << art << ": " << got.size() << " points, want " << want.size()
                    << "; found at" << at;
      continue;
    }
    for (size_t i = 0; i < got.size(); i++)
      EXPECT_LE(ulps(got[i], want[i].x), want[i].withinulps)
          << "kind " << art << " got " << got[i] << " want " << want[i].x;
  }
}

TEST(Answers, ClosedForms) {
  double r3 = 1 / std::sqrt(3.0);
  double s1 = static_cast<double>(xsinxextremum(2.03L)),
         s2 = static_cast<double>(xsinxextremum(4.91L));
  const std::vector<tablecase> table = {
      {"x^2-2",
       {{"x", "^", "2", "-", "2"}},
       {{ART_NULL, -std::sqrt(2.0), 1}, {ART_NULL, std::sqrt(2.0), 1}, {ART_MIN, 0, 0}},
       {ART_NULL, ART_MIN, ART_MAX}},
      {"sin x",
       {{"sin", "(", "x", ")"}},
       {{ART_NULL, -PI, 1}, {ART_NULL, 0, 0}, {ART_NULL, PI, 1}},
       {ART_NULL}},
      {"x^3-x",
       {{"x", "^", "3", "-", "x"}},
       {{ART_MAX, -r3, 4}, {ART_MIN, r3, 4}},
       {ART_MIN, ART_MAX}},
      {"x sin x",
       {{"x", "*", "sin", "(", "x", ")"}},
       {{ART_MIN, -s2, 4}, {ART_MAX, -s1, 4}, {ART_MAX, s1, 4}, {ART_MIN, s2, 4}},
       {ART_MIN, ART_MAX}},
      {"1/x", {{"1", "/", "x"}}, {}, {ART_NULL, ART_MIN, ART_MAX}},
      {"tan x",
       {{"tan", "(", "x", ")"}},
       {{ART_NULL, -PI, 1}, {ART_NULL, 0, 0}, {ART_NULL, PI, 1}},
       {ART_NULL, ART_MIN, ART_MAX}},
      {"x and x^2",
       {{"x"}, {"x", "^", "2"}},
       {{ART_SCHNITT, 0, 0}, {ART_SCHNITT, 1, 0}},
       {ART_SCHNITT}},
      // The minimum of |x - 1| is 0 there: a touching zero, named a zero.
      {"|x-1|",
       {{"| |", "(", "x", "-", "1", ")"}},
       {{ART_NULL, 1, 0}},
       {ART_NULL, ART_MIN, ART_MAX}},
      {"|x-1|+0.5",
       {{"| |", "(", "x", "-", "1", ")", "+", "0.5"}},
       {{ART_MIN, 1, 0}},
       {ART_MIN, ART_MAX}},
      {"|x-1.3|+0.5",
       {{"| |", "(", "x", "-", "1.3", ")", "+", "0.5"}},
       {{ART_MIN, 1.3, 0}},
       {ART_MIN, ART_MAX}},
      {"(x-1.01)(x-1.03)",
       {{"(", "x", "-", "1.01", ")", "*", "(", "x", "-", "1.03", ")"}},
       {{ART_NULL, 1.01, 4}, {ART_NULL, 1.03, 4}},
       {ART_NULL}},
      {"sqr x",
       {{"sqr", "(", "x", ")"}},
       {{ART_NULL, 0, 0}},
       {ART_NULL, ART_MIN, ART_MAX, ART_ENDE}},
      // It meets the axis where its domain ends: zeros (ends as well, shown as zeros).
      {"sqr(3-x^2)",
       {{"sqr", "(", "3", "-", "x", "^", "2", ")"}},
       {{ART_NULL, -std::sqrt(3.0), 2}, {ART_NULL, std::sqrt(3.0), 2}, {ART_MAX, 0, 0}},
       {ART_ENDE, ART_NULL, ART_MAX}},
      {"abs(sin x)",
       {{"| |", "(", "sin", "(", "x", ")", ")"}},
       {{ART_NULL, -PI, 1}, {ART_NULL, 0, 0}, {ART_NULL, PI, 1}},
       {ART_NULL, ART_MIN}},
      {"(x-1)^2(x+2)",
       {{"(", "x", "-", "1", ")", "^", "2", "*", "(", "x", "+", "2", ")"}},
       {{ART_NULL, -2, 0}, {ART_NULL, 1, 0}},
       {ART_NULL, ART_MIN}},
      {"[x] - 0.5", {{"[ ]", "(", "x", ")", "-", "0.5"}}, {}, {ART_NULL, ART_MIN, ART_MAX}},
      {"e^x - 2",
       {{"e", "^", "x", "-", "2"}},
       {{ART_NULL, std::log(2.0) / std::log(E13), 2}},
       {ART_NULL}},
  };
  for (const tablecase& t : table) {
    SCOPED_TRACE(t.name);
    antwortlage l = lage(t.curves);
    std::vector<antwort> all = alleantworten(&l, -1);
    EXPECT_TRUE(xsof(all, ART_MAYBEMORE).empty()) << "the search gave up";
    for (int art : t.kinds) {
      std::vector<double> want;
      for (const expected& e : t.points)
        if (e.art == art) want.push_back(e.x);
      std::vector<double> got = xsof(all, art);
      EXPECT_EQ(got.size(), want.size()) << "kind " << art;
      if (got.size() != want.size()) continue;
      for (size_t i = 0; i < got.size(); i++) {
        long tol = 0;
        for (const expected& e : t.points)
          if (e.art == art && e.x == want[i]) tol = e.withinulps;
        EXPECT_LE(ulps(got[i], want[i]), tol)
            << "kind " << art << " got " << got[i] << " want " << want[i];
      }
    }
  }
}

// The y value of every point is the evaluator's own value there.
TEST(Answers, ValuesAreTheEvaluators) {
  antwortlage l = lage({{"x", "^", "3", "-", "x"}});
  for (const antwort& a : alleantworten(&l, -1)) {
    x = a.x;
    workingformula({"x", "^", "3", "-", "x"});
    double r = rechne();
    EXPECT_EQ(a.y, r) << a.x;
  }
}

// Next: strictly right, coincident points one stop, wrap-around after the rightmost.
TEST(Answers, NextStopsInOrderAndWraps) {
  antwortlage l = lage({{"x", "^", "2", "-", "2"}});
  std::vector<antwort> all = alleantworten(&l, -1);
  // -sqrt2, then at 0 the minimum, the y axis crossing: one stop, then sqrt2.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[1].art, ART_MIN);
  antwort a{};
  double at = -6;
  std::vector<double> seen;
  for (int i = 0; i < 4; i++) {
    ASSERT_TRUE(naechsteantwort(&l, -1, at, &a));
    seen.push_back(a.x);
    at = a.x;
  }
  EXPECT_EQ(seen[0], all[0].x);
  EXPECT_EQ(seen[1], 0.0);
  EXPECT_EQ(seen[2], all[2].x);
  EXPECT_EQ(seen[3], all[0].x);  // wrapped
  // A point exactly at x counts as passed.
  ASSERT_TRUE(naechsteantwort(&l, -1, 0.0, &a));
  EXPECT_EQ(a.x, all[2].x);
}

// A snapped search sees its curve and its intersections; a free one every curve.
TEST(Answers, SnappedSeesItsCurveAndItsIntersections) {
  antwortlage l = lage({{"x"}, {"x", "^", "2", "-", "2"}, {"0", "*", "x", "+", "5"}});
  for (const antwort& a : alleantworten(&l, 0)) EXPECT_TRUE(a.kurve == 0 || a.andere == 0) << a.x;
  bool sawsecond = false;
  for (const antwort& a : alleantworten(&l, -1))
    sawsecond = sawsecond || (a.kurve == 1 && a.andere < 0);
  EXPECT_TRUE(sawsecond);
  // x = x^2 - 2 at -1 and 2; the constant 5 meets x^2 - 2 at +-sqrt 7.
  std::vector<double> cuts = xsof(alleantworten(&l, 1), ART_SCHNITT);
  ASSERT_EQ(cuts.size(), 4u);
  EXPECT_LE(ulps(cuts[0], -std::sqrt(7.0)), 1);
  EXPECT_EQ(cuts[1], -1);
  EXPECT_EQ(cuts[2], 2);
  EXPECT_LE(ulps(cuts[3], std::sqrt(7.0)), 1);
}

// Curves that cross twice between two columns, or touch there, never change sides at a
// column: found from the dip of their difference.
TEST(Answers, IntersectionsBetweenTheSameTwoColumns) {
  // x^2 - (2.04 x - 1.0403) = (x - 1.01)(x - 1.03): both between the columns 1 and 1.05.
  antwortlage twice = lage({{"x", "^", "2"}, {"2.04", "*", "x", "-", "1.0403"}});
  std::vector<double> cuts = xsof(alleantworten(&twice, -1), ART_SCHNITT);
  ASSERT_EQ(cuts.size(), 2u);
  EXPECT_NEAR(cuts[0], 1.01, 1e-12);
  EXPECT_NEAR(cuts[1], 1.03, 1e-12);
  // x^2 - (2.02 x - 1.0201) = (x - 1.01)^2: they touch at 1.01.
  antwortlage touch = lage({{"x", "^", "2"}, {"2.02", "*", "x", "-", "1.0201"}});
  std::vector<double> at = xsof(alleantworten(&touch, -1), ART_SCHNITT);
  ASSERT_GE(at.size(), 1u);
  for (double t : at) EXPECT_NEAR(t, 1.01, 1e-7);
  // A line that passes under the parabola meets it nowhere.
  antwortlage apart = lage({{"x", "^", "2"}, {"2.02", "*", "x", "-", "1.03"}});
  EXPECT_TRUE(xsof(alleantworten(&apart, -1), ART_SCHNITT).empty());
}

// Banks of three whose points lie close together: the first curve's zero lies beyond the
// later curves' points in the same run of columns.
const std::vector<std::vector<formula>> crowdedsets = {
    {{"x", "-", "1"}, {"x", "^", "3", "-", "0.512"}, {"sin", "(", "x", "*", "4", ")"}},
    {{"sin", "(", "x", ")"}, {"cos", "(", "x", ")"}, {"x", "/", "4"}},
    {{"x"}, {"x", "^", "2", "-", "2"}, {"0", "*", "x", "+", "5"}},
};

// From this budget on, a search on these banks always proves a piece beyond its start.
constexpr long PROVES_A_PIECE = 3000;

// Whatever the budget, a press that names a point names the next one: where the budget ran
// out before that was proven (also by a later source over the same columns), it says
// "maybe more here" instead, at the place where the proof stopped, before the next point.
TEST(Answers, ANamedPointIsTheNextOneWhateverTheBudget) {
  const std::vector<std::vector<formula>>& sets = crowdedsets;
  int named = 0, maybe = 0;
  for (size_t k = 0; k < sets.size(); k++) {
    antwortlage l = lage(sets[k]);
    std::vector<antwort> all = alleantworten(&l, -1);
    ASSERT_TRUE(xsof(all, ART_MAYBEMORE).empty()) << "set " << k;
    ASSERT_FALSE(all.empty());
    double tol = 1e-10 * 12;
    for (long budget = 250; budget <= 40000; budget += 250) {
      for (double from : {-6.0, -2.5, 0.3, 1.3, 4.0}) {
        SCOPED_TRACE("set " + std::to_string(k) + " budget " + std::to_string(budget) + " from " +
                     std::to_string(from));
        l.budget = budget;
        antwort a{};
        ASSERT_TRUE(naechsteantwort(&l, -1, from, &a));
        const antwort* next = &all.front();  // after the last, the first
        for (const antwort& p : all)
          if (p.x > from + tol) {
            next = &p;
            break;
          }
        if (a.art == ART_MAYBEMORE) {
          // Where the proof stops is no further than the next point, so stepping on from
          // there cannot pass one by. (A budget that proves nothing past the start has to
          // move on regardless.)
          maybe++;
          if (budget >= PROVES_A_PIECE && next->x > from + tol) {
            EXPECT_LE(a.x, next->x + tol) << "passed the next point";
          }
          continue;
        }
        named++;
        EXPECT_NEAR(a.x, next->x, tol) << "kind " << a.art << ", the next is kind " << next->art;
        EXPECT_EQ(a.art, next->art) << "at " << a.x;
      }
    }
  }
  // Both kinds of answer came up.
  EXPECT_GT(named, 0);
  EXPECT_GT(maybe, 0);
}

// Pressing again and again on a budget that runs out every few columns still stops at every
// point of the window, in order, between the "maybe more here" stops.
TEST(Answers, SteppingOnASmallBudgetPassesNoPointBy) {
  double tol = 1e-10 * 12;
  int maybe = 0;
  for (size_t k = 0; k < crowdedsets.size(); k++) {
    antwortlage l = lage(crowdedsets[k]);
    std::vector<antwort> all = alleantworten(&l, -1);
    for (long budget = PROVES_A_PIECE; budget <= 2 * PROVES_A_PIECE; budget += 100) {
      SCOPED_TRACE("set " + std::to_string(k) + " budget " + std::to_string(budget));
      l.budget = budget;
      std::vector<antwort> named;
      double at = -INFINITY;
      for (int press = 0; press < 2000; press++) {
        antwort a{};
        ASSERT_TRUE(naechsteantwort(&l, -1, at, &a));
        if (a.x <= at) break;  // wrapped around
        ASSERT_GT(a.x, at + tol) << "a stop that does not move on";
        if (a.art == ART_MAYBEMORE) maybe++;
        else named.push_back(a);
        at = a.x;
      }
      ASSERT_EQ(named.size(), all.size());
      for (size_t i = 0; i < all.size(); i++) {
        EXPECT_NEAR(named[i].x, all[i].x, tol) << "point " << i;
        EXPECT_EQ(named[i].art, all[i].art) << "point " << i;
      }
    }
  }
  EXPECT_GT(maybe, 0) << "the budget never ran out";
}

// Curves that the evaluator makes exactly 0 over a stretch of doubles around 0 (powers that
// underflow, 1 - cos x rounding to 0): the point there reads 0, both in the list of all
// points and stepping press by press, and not a double such as -3.4e-308 inside the stretch.
TEST(Answers, APointInAStretchOfZerosAround0Reads0) {
  struct c {
    std::vector<formula> curves;
    int art;
  };
  const std::vector<c> cases = {
      {{{"x", "^", "3"}}, ART_NULL},                                       // a sign change
      {{{"x", "^", "5", "-", "x", "^", "3"}}, ART_NULL},                   // and between turns
      {{{"1", "-", "cos", "(", "x", ")"}}, ART_NULL},                      // a touching zero
      {{{"x", "^", "4", "-", "x", "^", "2"}}, ART_NULL},                   // at a maximum
      {{{"2", "-", "cos", "(", "x", ")"}}, ART_MIN},                       // a flat minimum
      {{{"x", "^", "3"}, {"x", "^", "5"}}, ART_SCHNITT},                   // curves that meet
      {{{"1", "-", "cos", "(", "x", ")"}, {"0", "*", "x"}}, ART_SCHNITT},  // and touch
  };
  for (size_t k = 0; k < cases.size(); k++) {
    SCOPED_TRACE("case " + std::to_string(k));
    antwortlage l = lage(cases[k].curves);
    std::vector<double> all;
    for (const antwort& a : alleantworten(&l, -1))
      if (std::fabs(a.x) < 1e-6) all.push_back(a.x);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], 0.0);
    antwort a{};
    ASSERT_TRUE(naechsteantwort(&l, -1, -0.5, &a));
    EXPECT_EQ(a.art, cases[k].art);
    EXPECT_EQ(a.x, 0.0);
  }
}

// Windows without numbers, formulas without values: no points, no crash.
TEST(Answers, NothingToFind) {
  struct c {
    formula f;
    double von, bis;
  };
  const std::vector<c> cases = {
      {{"sqr", "(", "0", "-", "1", ")"}, -6, 6},
      {{"5"}, -6, 6},
      {{"0"}, -6, 6},
      {{"[ ]", "(", "x", ")"}, 0.1, 0.9},
      {{"x"}, 1e300, 1.7e308},
      {{"x", "^", "2"}, -1e-300, 1e-300},
  };
  for (const c& t : cases) {
    antwortlage l = lage({t.f}, t.von, t.bis);
    antwort a{};
    std::vector<antwort> all = alleantworten(&l, -1);
    for (const antwort& p : all) EXPECT_NE(p.art, ART_MIN);
    bool any = naechsteantwort(&l, -1, t.von, &a);
    EXPECT_EQ(any, !all.empty());
    EXPECT_LE(l.work, 2 * searchbudget(l));
  }
}

// A polynomial's turn to within a few doubles, and a staircase's (mod works in single
// precision, so the curve is flat across each float step): its middle.
TEST(Answers, TurnsOfAPolynomialAndOfAStaircase) {
  antwortlage l = lage({{"x", "^", "3", "-", "x"}});
  std::vector<double> mins = xsof(alleantworten(&l, -1), ART_MIN);
  ASSERT_EQ(mins.size(), 1u);
  EXPECT_NEAR(mins[0], 1 / std::sqrt(3.0), 2e-8);
  antwortlage modlage = lage({{"(", "x", "mod", "10", "-", "2.5", ")", "^", "2", "+", "1"}});
  std::vector<double> modmins = xsof(alleantworten(&modlage, -1), ART_MIN);
  ASSERT_EQ(modmins.size(), 1u);
  EXPECT_NEAR(modmins[0], 2.5, 1e-6);
}

// A root of g near t by Newton's steps in long double (dg its derivative).
template <class G, class D>
double newton(G g, D dg, long double t) {
  for (int i = 0; i < 100; i++) t -= g(t) / dg(t);
  return static_cast<double>(t);
}

// The shapes that fall between two columns, or into the outer half-column, or jump: each
// gives exactly its true points.
TEST(Answers, WhatLiesBetweenTheColumns) {
  const long double a = 1.01, b = 1.02, c = 1.03;  // the doubles the formulas hold
  auto dcubic = [&](long double t) {
    return (t - b) * (t - c) + (t - a) * (t - c) + (t - a) * (t - b);
  };
  auto ddcubic = [&](long double t) { return 2 * ((t - a) + (t - b) + (t - c)); };
  const long double tiny = 1e-9;
  auto g = [&](long double t) { return (t - b) * (t - b) * powl(t, 8) - tiny; };
  auto dg = [&](long double t) {
    return 2 * (t - b) * powl(t, 8) + 8 * (t - b) * (t - b) * powl(t, 7);
  };
  auto e = [](long double t) { return logl(t) - 1; };
  auto de = [](long double t) { return 1 / t; };
  const std::vector<tablecase> table = {
      {"|x-1.02| and 0.01",
       {{"| |", "(", "x", "-", "1.02", ")"}, {"0.01"}},
       {{ART_SCHNITT, 1.01, 2}, {ART_SCHNITT, 1.03, 2}},
       {ART_SCHNITT}},
      {"|x-1.02|-0.01",
       {{"| |", "(", "x", "-", "1.02", ")", "-", "0.01"}},
       {{ART_NULL, 1.01, 2}, {ART_NULL, 1.03, 2}, {ART_MIN, 1.02, 0}},
       {ART_NULL, ART_MIN, ART_MAX}},
      {"(x-1.01)(x-1.02)(x-1.03)",
       {{"(", "x", "-", "1.01", ")", "*", "(", "x", "-", "1.02", ")", "*", "(", "x", "-", "1.03",
         ")"}},
       {{ART_NULL, 1.01, 2},
        {ART_NULL, 1.02, 2},
        {ART_NULL, 1.03, 2},
        {ART_MAX, newton(dcubic, ddcubic, 1.014L), 64},
        {ART_MIN, newton(dcubic, ddcubic, 1.026L), 64}},
       {ART_NULL, ART_MIN, ART_MAX}},
      // Its minima at 0 and 1.02 lie 1e-9 below the axis; the zeros beside them are real.
      {"(x-1.02)^2 x^8 - 1e-9",
       {{"(", "x", "-", "1.02", ")", "^", "2", "*", "x", "^", "8", "-", "1e-9"}},
       {{ART_NULL, newton(g, dg, -0.075L), 4},
        {ART_NULL, newton(g, dg, 0.075L), 4},
        {ART_NULL, newton(g, dg, 1.0199L), 4},
        {ART_NULL, newton(g, dg, 1.0201L), 4}},
       {ART_NULL}},
      // A jump across the axis is no zero.
      {"x-1.02+0.01 sgn(x-1.0201)",
       {{"x", "-", "1.02", "+", "0.01", "*", "sgn", "(", "x", "-", "1.0201", ")"}},
       {},
       {ART_NULL, ART_MIN, ART_MAX}},
      // Turns in the outer half-column, between column 239 and the window's edge, and in the
      // first piece.
      {"-(x-5.98)^2+1",
       {{"-", "(", "x", "-", "5.98", ")", "^", "2", "+", "1"}},
       {{ART_MAX, 5.98, 0}, {ART_NULL, 4.98, 2}},
       {ART_MAX, ART_MIN, ART_NULL}},
      {"-(x-5.98)^2",
       {{"-", "(", "x", "-", "5.98", ")", "^", "2"}},
       {{ART_NULL, 5.98, 0}},
       {ART_NULL, ART_MAX}},
      {"(x+5.98)^2",
       {{"(", "x", "+", "5.98", ")", "^", "2"}},
       {{ART_NULL, -5.98, 0}},
       {ART_NULL, ART_MIN, ART_MAX}},
      {"(x+5.98)^2-1",
       {{"(", "x", "+", "5.98", ")", "^", "2", "-", "1"}},
       {{ART_MIN, -5.98, 0}, {ART_NULL, -4.98, 2}},
       {ART_MIN, ART_MAX, ART_NULL}},
      // No y-axis stop where f(0) is infinite, no end where the curve runs off to infinity.
      {"1/x", {{"1", "/", "x"}}, {}, {ART_YACHSE, ART_ENDE, ART_NULL}},
      {"ln x - 1",
       {{"ln", "(", "x", ")", "-", "1"}},
       {{ART_NULL, newton(e, de, 2.7L), 2}},
       {ART_ENDE, ART_YACHSE, ART_NULL}},
  };
  for (const tablecase& t : table) findsexactly(t);
}

// A top so flat that the sampled columns around it are equal (1 - 9.5e-27 is 1): no column
// stands above its neighbours, and the maximum is still found, once, where the slope
// changes sign.
TEST(Answers, ThreeEqualColumnsAtTheTop) {
  const std::vector<tablecase> table = {
      {"1-(x-1)^16",
       {{"1", "-", "(", "x", "-", "1", ")", "^", "16"}},
       {{ART_MAX, 1, 1}},
       {ART_MAX, ART_MIN}},
      {"1-(x-1.01)^16, the top between two columns",
       {{"1", "-", "(", "x", "-", "1.01", ")", "^", "16"}},
       {{ART_MAX, 1.01, 1}},
       {ART_MAX, ART_MIN}},
  };
  for (const tablecase& t : table) {
    SCOPED_TRACE(t.name);
    // The case is what it says: at least three neighbouring columns share the top value.
    antwortlage l = lage({t.curves[0]});
    const std::array<double, SPALTEN>& w = l.werte[0];
    int top = static_cast<int>(std::max_element(w.begin(), w.end()) - w.begin());
    int equal = 1;
    for (int c = top + 1; c < SPALTEN && w[c] == w[top]; c++) equal++;
    for (int c = top - 1; c >= 0 && w[c] == w[top]; c--) equal++;
    EXPECT_GE(equal, 3);
    findsexactly(t);
  }
}

// Where float(x) steps across t: the middle of the two floats around t, where x's rounding
// to single precision changes (on that double itself it rounds to the even one).
double floatstep(long double t) {
  float lo = static_cast<float>(t);
  if (static_cast<long double>(lo) > t) lo = std::nextafter(lo, -INFINITY);
  float hi = std::nextafter(lo, INFINITY);
  return (static_cast<double>(lo) + static_cast<double>(hi)) / 2;
}

// The points of x^2 mod 5 - 1.1 on -6..6: zeros at the square roots of the steps across
// 5 k + 1.1 (k = 0..6, each on both sides) and the minimum at 0.
std::vector<expected> squaresteps() {
  std::vector<expected> r;
  for (int k = 6; k >= 0; k--) r.push_back({ART_NULL, -std::sqrt(floatstep(5 * k + 1.1L)), 2});
  r.push_back({ART_MIN, 0, 0});
  for (int k = 0; k <= 6; k++) r.push_back({ART_NULL, std::sqrt(floatstep(5 * k + 1.1L)), 2});
  return r;
}

// mod works in single precision, so within a period its curve is a staircase of float
// steps: a zero is where the step crosses the axis, on the double where x's float
// changes; the period's end is a jump and no zero, nor a turn.
TEST(Answers, ZerosOfFormulasWithMod) {
  const long double r2 = sqrtl(2.0L);
  const long double c = 1.1;  // the double the formula holds
  const std::vector<tablecase> table = {
      {"x mod 3 - 1.1",
       {{"x", "mod", "3", "-", "1.1"}},
       {{ART_NULL, floatstep(-6 + c), 1},
        {ART_NULL, floatstep(-3 + c), 1},
        {ART_NULL, floatstep(c), 1},
        {ART_NULL, floatstep(3 + c), 1}},
       {ART_NULL, ART_MIN, ART_MAX}},
      {"(x mod 2.5)^2 - 2",
       {{"(", "x", "mod", "2.5", ")", "^", "2", "-", "2"}},
       {{ART_NULL, floatstep(-5 + r2), 1},
        {ART_NULL, floatstep(-2.5L + r2), 1},
        {ART_NULL, floatstep(r2), 1},
        {ART_NULL, floatstep(2.5L + r2), 1}},
       {ART_NULL, ART_MIN, ART_MAX}},
      // Of two curves the same: x mod 3 meets 1.1 where the first row has its zeros.
      {"x mod 3 and 1.1",
       {{"x", "mod", "3"}, {"1.1"}},
       {{ART_SCHNITT, floatstep(-6 + c), 1},
        {ART_SCHNITT, floatstep(-3 + c), 1},
        {ART_SCHNITT, floatstep(c), 1},
        {ART_SCHNITT, floatstep(3 + c), 1}},
       {ART_SCHNITT}},
      // mod of a curve: x^2 mod 5 - 1.1 is 0 where x^2 steps across 5 k + 1.1 in single
      // precision, and turns at 0.
      {"x^2 mod 5 - 1.1",
       {{"x", "^", "2", "mod", "5", "-", "1.1"}},
       squaresteps(),
       {ART_NULL, ART_MIN, ART_MAX}},
  };
  for (const tablecase& t : table) findsexactly(t);
}

// Zoomed out, a column is 5 wide and holds a zero and a turn of sin x, or two: the stick
// click still stops at every zero in the window, in order, each on the nearest double. The
// same for 3 sin x, whose enclosures over a column run from below -2 to above 2.
TEST(Answers, SinOnAWideWindowStopsAtEveryZero) {
  const std::vector<std::vector<const char*>> curves = {{"sin", "(", "x", ")"},
                                                        {"sin", "(", "x", ")", "*", "3"}};
  for (const auto& curve : curves) {
    SCOPED_TRACE(curve.size());
    antwortlage l = lage({curve}, -600, 600);
    std::vector<double> zeros;
    double at = -600;
    antwort a{};
    for (int press = 0; press < 2000; press++) {
      ASSERT_TRUE(naechsteantwort(&l, -1, at, &a));
      ASSERT_NE(a.art, ART_MAYBEMORE) << "at " << at;
      if (a.x <= at) break;  // wrapped around
      if (a.art == ART_NULL) zeros.push_back(a.x);
      at = a.x;
    }
    ASSERT_EQ(zeros.size(), 381u);
    for (size_t i = 0; i < zeros.size(); i++) {
      long double k = static_cast<long double>(static_cast<int>(i) - 190);
      double truth = static_cast<double>(k * 3.14159265358979323846264338327950288L);
      EXPECT_LE(ulps(zeros[i], truth), 1) << "zero " << i << " at " << zeros[i];
    }
  }
}

}  // namespace
