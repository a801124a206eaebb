// The compiled sampler against the evaluator: for every formula, at every column of
// several windows, the same bits as calling rechne column by column, and the same state
// left behind (x and the whole private copy).
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "formula/program.h"
#include "formula_helpers.h"
#include "plot/plotwindow.h"

namespace {

const double INF = std::numeric_limits<double>::infinity();
const double NAN_ = std::numeric_limits<double>::quiet_NaN();

// The x of each column of a window, as the plotters compute them.
struct fenster {
  double von, bis;
};
const fenster FENSTER[] = {
    {-6, 6},                         // the plotters' start window: column 120 is x = 0 exactly
    {-0.5, 0.25},                    // around the poles and steps of tan, cot, ln, int, rnd, sgn
    {1e-300, 2e-300},                // tiny x: underflow and denormal results
    {-1e300, 1e300},                 // huge x: overflow to infinity
    {-1e308, 1e308},                 // the width overflows: column 0 is NaN, the others infinite
    {33.25, 36.5},                   // n! around its last finite value
    {-2147483700.0, -2147483500.0},  // int conversions at the edge of the int range
};

void spaltenx(const fenster& f, double xs[SPALTEN]) {
  double w = std::fabs(f.bis - f.von);
  for (int c = 0; c < SPALTEN; c++) xs[c] = (c * w) / 240 + f.von;
}

// Everything the evaluator's callers can see after sampling.
struct stand {
  double werte[SPALTEN];
  double x;
  unsigned short myfanzahl;
  unsigned short myformel[1024];
  double myzahlen[1024];
};

void haltefest(stand& s) {
  s.x = x;
  s.myfanzahl = myfanzahl;
  std::memcpy(s.myformel, myformel, sizeof myformel);
  std::memcpy(s.myzahlen, myzahlen, sizeof myzahlen);
}

void stelleher(const stand& s) {
  x = s.x;
  myfanzahl = s.myfanzahl;
  std::memcpy(myformel, s.myformel, sizeof myformel);
  std::memcpy(myzahlen, s.myzahlen, sizeof myzahlen);
}

// Samples the working formula at xs both ways from the same starting state and reports
// the first difference: a column's value, x, or any slot of the private copy (bits).
// Empty when the two agree. `schnell` tells whether the compiled program ran.
std::string unterschied(const double xs[SPALTEN], bool* schnell = nullptr) {
  stand vorher, langsam, neu;
  haltefest(vorher);
  for (int c = 0; c < SPALTEN; c++) {
    x = xs[c];
    langsam.werte[c] = rechne();
  }
  haltefest(langsam);

  stelleher(vorher);
  rechnespalten(xs, neu.werte);
  haltefest(neu);
  if (schnell) *schnell = programmlief == 1;

  for (int c = 0; c < SPALTEN; c++) {
    if (bits(langsam.werte[c]) != bits(neu.werte[c]))
      return "column " + std::to_string(c) + " (x " + hexbits(xs[c]) + "): rechne " +
             hexbits(langsam.werte[c]) + ", program " + hexbits(neu.werte[c]);
  }
  if (bits(langsam.x) != bits(neu.x)) return "x " + hexbits(langsam.x) + " vs " + hexbits(neu.x);
  if (langsam.myfanzahl != neu.myfanzahl)
    return "myfanzahl " + std::to_string(langsam.myfanzahl) + " vs " +
           std::to_string(neu.myfanzahl);
  for (int i = 0; i < 1024; i++) {
    if (langsam.myformel[i] != neu.myformel[i] ||
        bits(langsam.myzahlen[i]) != bits(neu.myzahlen[i]))
      return "copy slot " + std::to_string(i) + ": rechne " + std::to_string(langsam.myformel[i]) +
             " " + hexbits(langsam.myzahlen[i]) + ", program " + std::to_string(neu.myformel[i]) +
             " " + hexbits(neu.myzahlen[i]);
  }
  return "";
}

// Like tippe, but false (and no test failure) for text that is not a formula.
bool tippeformel(const std::string& text) {
  std::istringstream words(text);
  std::string word;
  while (words >> word) {
    std::string label = word == "abs" ? "| |" : word == "int" ? "[ ]" : word;
    if (tokencode(label.c_str()) != 0) continue;
    char* end = nullptr;
    std::strtod(word.c_str(), &end);
    if (end == word.c_str() || *end != '\0') return false;
  }
  tippe(text);
  return true;
}

// Every text in double quotes of the evaluator's own tests that reads as a formula.
std::vector<std::string> beispiele() {
  std::vector<std::string> alle;
  const char* quelle = ZUVIK_TEST_SOURCE_DIR;  // the source tree, given by the build
  for (const char* datei : {"/tests/formula/rechne_test.cpp", "/tests/formula/syntax_test.cpp"}) {
    std::ifstream in(std::string(quelle) + datei);
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    for (std::size_t a = s.find('"'); a != std::string::npos;) {
      std::size_t b = s.find('"', a + 1);
      if (b == std::string::npos) break;
      alle.push_back(s.substr(a + 1, b - a - 1));
      a = s.find('"', b + 1);
    }
  }
  return alle;
}

class ProgramTest : public FormulaTest {};

TEST_F(ProgramTest, EveryExampleOfTheEvaluatorsTests) {
  std::vector<std::string> texte = beispiele();
  int formeln = 0;
  for (const std::string& text : texte) {
    if (!tippeformel(text)) continue;
    formeln++;
    for (const fenster& f : FENSTER) {
      SCOPED_TRACE("\"" + text + "\" in " + hexbits(f.von) + " .. " + hexbits(f.bis));
      double xs[SPALTEN];
      spaltenx(f, xs);
      tippe(text);
      bool schnell = false;
      EXPECT_EQ(unterschied(xs, &schnell), "");
      EXPECT_EQ(schnell, fanzahl > 0);
    }
  }
  // The examples are read from the evaluator's test sources; finding none would test nothing.
  EXPECT_GT(formeln, 100) << "examples not found under " << ZUVIK_TEST_SOURCE_DIR;
}

TEST_F(ProgramTest, InputsAndDamagedFormulas) {
  const char* texte[] = {
      "Ans * x + M",
      "M mod x",
      "x mod Ans",
      "- Ans ^ x",
      "2 +",
      "2 * -",
      "x ^",
      "x mod",
      "x -",
      "-",
      "x + -",
      "x + sin",
      "sin",
      "- sin",
      "sin ( x ) /",
      "( x ) * cos",
      "3 + x * - 1 *",
      ")",
      "(",
      ") (",
      "( )",
      "x 3",
      "+ x",
      "( + x )",
      "sin ( )",
      "x ) + ( 3",
      "( x + 3",
      "x ( 3 )",
      "( x ) ( 3 )",
      "* -",
      "mod mod",
      "- - -",
      "sin sin ( x )",
      "x ) ) )",
      "( ( ( x",
      "- x mod - x",
      "x ^ - x ^ - x",
      "( - x ) ( - x )",
      "x - - x",
      "sin - x",
      "pi e x Ans M",
  };
  const struct {
    double ergebnis;
    float m;
  } eingaben[] = {{0, 0},
                  {-2.5, 0.1f},
                  {NAN_, std::numeric_limits<float>::infinity()},
                  {1e308, -1e-45f},
                  {-0.0, -0.0f}};
  for (const auto& e : eingaben) {
    for (const char* text : texte) {
      for (const fenster& f : {FENSTER[0], FENSTER[4]}) {
        SCOPED_TRACE(std::string("\"") + text + "\" Ans " + hexbits(e.ergebnis) + " M " +
                     hexbits(e.m));
        ergebnis = e.ergebnis;
        M = e.m;
        double xs[SPALTEN];
        spaltenx(f, xs);
        // Leftovers in the copy first, which a faulty program might read.
        evaluates("5 - - 5 - - 5 * - 5 + sin ( 3 ) ( 2 ) - -");
        tippe(text);
        EXPECT_EQ(unterschied(xs), "");
      }
    }
  }
}

TEST_F(ProgramTest, StrangeTokenCodesAndValues) {
  // Codes no key produces and values no keypad types, in every position of a formula.
  const unsigned short codes[] = {0, 9, 63, 66, 100, 127, 144, 200, 255, 260, 1000, 65535};
  const double werte[] = {NAN_, -NAN_, INF, -INF, -0.0, 5e-324, 1.7976931348623157e308, -3.5};
  double xs[SPALTEN];
  spaltenx(FENSTER[0], xs);
  for (unsigned short code : codes) {
    for (int pos = 0; pos < 9; pos++) {
      SCOPED_TRACE("code " + std::to_string(code) + " at " + std::to_string(pos));
      tippe("sin ( x * 2 ) + ( x - 1 )");
      formel[pos] = code;
      EXPECT_EQ(unterschied(xs), "");
    }
  }
  for (double w : werte) {
    SCOPED_TRACE(hexbits(w));
    tippe("1 + x * 2 / 3 ^ 4 - 5 mod 6 + sin ( 7 ) + n! ( 8 )");
    for (int i = 0; i < fanzahl; i++) zahlen[i] = w;  // also in the slots of non-numbers
    EXPECT_EQ(unterschied(xs), "");
  }
  tippe(repeated("x +", 700));
  fanzahl = 3000;  // beyond the capacity: cut to 1024 like rechne does
  EXPECT_EQ(unterschied(xs), "");
}

// ---- Generated formulas ----

// Writes random well-formed formulas (plus now and then a dangling operator or function
// at the end, which the syntax check accepts) into the working formula.
class erzeuger {
 public:
  explicit erzeuger(unsigned seed) : zufall(seed) {}

  // A formula of at most `budget` tokens with nesting up to `tiefe`.
  void formel(int budget, int tiefe) {
    fanzahl = 0;
    rest = budget;
    ausdruck(tiefe);
    if (wahl(12) == 0 && rest >= 1) {
      static const unsigned short enden[] = {T_PLUS, T_MINUS, T_MAL, T_DURCH,
                                             T_HOCH, T_MOD,   T_SIN, T_FAK};
      token(enden[wahl(8)], 0);
    }
  }

  int wahl(int n) { return static_cast<int>(zufall() % static_cast<unsigned>(n)); }

 private:
  std::mt19937 zufall;
  int rest = 0;   // tokens still allowed
  int offen = 0;  // parentheses still to be closed

  void token(unsigned short code, double wert) {
    if (fanzahl == FORMEL_MAX) {
      ADD_FAILURE() << "the generator overran the capacity";
      return;
    }
    formel_[fanzahl] = code;
    zahlen[fanzahl] = wert;
    fanzahl++;
    rest--;
  }

  double zahl() {
    static const double besondere[] = {0,
                                       1,
                                       2,
                                       3,
                                       0.5,
                                       0.1,
                                       2.5,
                                       7,
                                       10,
                                       13,
                                       34,
                                       35,
                                       1e9,
                                       1e300,
                                       1e-300,
                                       5e-324,
                                       1e308,
                                       3.9,
                                       0.49999999999999994,
                                       2147483647.5,
                                       1.5707963267948966};
    switch (wahl(4)) {
      case 0: return besondere[wahl(sizeof besondere / sizeof besondere[0])];
      case 1: return wahl(100);
      case 2: return std::ldexp(static_cast<double>(zufall()), wahl(40) - 40);
      default: return static_cast<double>(zufall()) / 7919.0;
    }
  }

  // term (op term)*; a "-" may lead a term unless a "-" stands right before it.
  void ausdruck(int tiefe) {
    term(tiefe);
    while (rest - offen > 6 && wahl(3) != 0) {
      static const unsigned short ops[] = {T_PLUS, T_MINUS, T_MAL, T_DURCH, T_HOCH, T_MOD};
      token(ops[wahl(6)], zahl());
      term(tiefe);
    }
  }

  void term(int tiefe) {
    bool nachminus = fanzahl > 0 && formel_[fanzahl - 1] == T_MINUS;
    if (!nachminus && wahl(4) == 0) token(T_MINUS, zahl());
    int art = wahl(10);
    if (tiefe > 0 && rest - offen > 8 && art < 4) {
      if (art < 2) token(static_cast<unsigned short>(T_SIN + wahl(16)), zahl());
      token(T_AUF, zahl());
      offen++;
      ausdruck(tiefe - 1);
      offen--;
      token(T_ZU, zahl());
      return;
    }
    static const unsigned short werte[] = {T_ZAHL, T_ZAHL, T_X, T_X, T_X, T_PI, T_E, T_ANS, T_M};
    token(werte[wahl(9)], zahl());
  }

  unsigned short* formel_ = ::formel;
};

TEST_F(ProgramTest, ThousandsOfGeneratedFormulas) {
  erzeuger gen(20261216);
  int gepruefte = 0;
  for (int n = 0; n < 3000; n++) {
    // Mostly short and middling formulas, every tenth a long one up to the capacity.
    int budget = n % 10 == 9 ? 200 + gen.wahl(825) : 3 + gen.wahl(60);
    int tiefe = n % 7 == 0 ? 300 : gen.wahl(6);
    gen.formel(budget, tiefe);
    if (checkformel() != 0) continue;  // the plotters only ever sample checked formulas
    gepruefte++;
    ergebnis = gen.wahl(3) == 0 ? NAN_ : gen.wahl(2000) / 16.0 - 60;
    M = static_cast<float>(gen.wahl(1000)) / 3.0f;
    const fenster& f = FENSTER[n % (sizeof FENSTER / sizeof FENSTER[0])];
    double xs[SPALTEN];
    spaltenx(f, xs);
    bool schnell = false;
    std::string u = unterschied(xs, &schnell);
    // Every checked formula runs compiled.
    if (!u.empty() || !schnell) {
      std::string text;
      for (int i = 0; i < fanzahl && i < 60; i++) text += std::to_string(formel[i]) + " ";
      ADD_FAILURE() << "formula " << n << " (" << fanzahl << " tokens: " << text
                    << "...): " << (u.empty() ? "fell back to rechne" : u);
    }
  }
  EXPECT_GT(gepruefte, 2000);  // the generator must mostly produce checked formulas
}

TEST_F(ProgramTest, DeepNestingAndLongChains) {
  const std::string texte[] = {
      repeated("(", 511) + " x " + repeated(")", 511),
      repeated("sin (", 341) + " x " + repeated(")", 341),
      repeated("x +", 511) + " 1",
      repeated("x ^", 511) + " 1",
      repeated("- x +", 340) + " x",  // 341 negations live at once
      repeated("x * x +", 204) + " x",
      repeated("( x - 1 ) * ( x + 1 ) /", 51) + " 2",
      "2 + " + repeated("x +", 510) + " 2 ^",  // 1024 tokens ending in an operator
      repeated("( x +", 341) + " -",
      repeated("n! ( x ) mod", 200) + " 3",
      repeated("1 + 2 *", 300) + " x",  // mostly folded constants
  };
  for (const std::string& text : texte) {
    SCOPED_TRACE(text.substr(0, 24) + " ... " + std::to_string(text.size()));
    for (const fenster& f : {FENSTER[0], FENSTER[3]}) {
      tippe(text);
      double xs[SPALTEN];
      spaltenx(f, xs);
      bool schnell = false;
      EXPECT_EQ(unterschied(xs, &schnell), "");
      EXPECT_TRUE(schnell);
    }
  }
}

TEST_F(ProgramTest, LeavesTheStateRechneLeaves) {
  double xs[SPALTEN];
  spaltenx(FENSTER[0], xs);
  double werte[SPALTEN];
  tippe("3 * x + 0.5");
  rechnespalten(xs, werte);
  EXPECT_EQ(x, xs[239]);
  EXPECT_EQ(hexbits(werte[239]), hexbits(3 * xs[239] + 0.5));
  tippe("");
  EXPECT_EQ(hexbits(rechne()), hexbits(werte[239]));  // an empty formula: the last column's value

  // The column array may be the result array, as the plotters pass their cache.
  tippe("x * x");
  rechnespalten(xs, xs);
  EXPECT_EQ(xs[0], 36.0);
  EXPECT_EQ(xs[120], 0.0);
}

TEST_F(ProgramTest, AProgramIsKeptOnlyForTheSameFormulaAnsAndM) {
  // The same formula again reuses the program; any change of a code, a value (to the
  // bit: -0 is not 0), Ans or M must give a new one.
  double xs[SPALTEN];
  spaltenx(FENSTER[0], xs);
  tippe("x * 1 + Ans + M");
  const struct {
    const char* was;
    void (*aendere)();
  } schritte[] = {
      {"same", [] {}},
      {"value", [] { zahlen[2] = 2; }},
      {"value -0", [] { zahlen[2] = -0.0; }},
      {"value +0", [] { zahlen[2] = 0.0; }},
      {"value 3", [] { zahlen[2] = 3; }},
      {"code", [] { formel[1] = T_DURCH; }},
      {"Ans", [] { ergebnis = 5; }},
      {"Ans NaN", [] { ergebnis = NAN_; }},
      {"Ans -NaN", [] { ergebnis = -NAN_; }},
      {"M", [] { M = 0.25f; }},
      {"shorter", [] { fanzahl = 3; }},
      {"value behind the formula", [] { zahlen[5] = 99; }},
  };
  for (const auto& s : schritte) {
    SCOPED_TRACE(s.was);
    s.aendere();
    EXPECT_EQ(unterschied(xs), "");
  }
}

TEST_F(ProgramTest, ThePlottersSampleTheSameRowsAsThePlainLoop) {
  const struct {
    double vonx, bisx, vony, bisy;
  } fenster[] = {{-6, 6, -6, 6}, {-0.75, 2.5, -1, 30}, {-1e308, 1e308, -3, 3}, {5, 5, 0, 1e-300}};
  for (const auto& f : fenster) {
    for (const char* text :
         {"sin ( x ) * x ^ 2 + 3", "1 / x", "sqr ( x ) + 0 / 0", "x mod 2 - int ( x )", ""}) {
      SCOPED_TRACE(std::string(text) + " in " + hexbits(f.vonx) + " .. " + hexbits(f.bisx));
      vonx = f.vonx, bisx = f.bisx, vony = f.vony, bisy = f.bisy;
      tippe(text);
      double zeilen[SPALTEN];
      for (int c = 0; c < SPALTEN; c++) {
        x = columnx(c);
        zeilen[c] = rowof(rechne());
      }
      double xvorher = x;
      sampleformel(positionen);
      EXPECT_EQ(programmlief, *text ? 1 : 0);  // the compiled program, unless empty
      for (int c = 0; c < SPALTEN; c++)
        ASSERT_EQ(bits(positionen[c]), bits(zeilen[c])) << "column " << c;
      EXPECT_EQ(bits(x), bits(xvorher));
    }
  }
}

TEST_F(ProgramTest, AnEmptyFormulaFallsBackToRechne) {
  evaluates("1 + 2 * 3");
  tippe("");
  double xs[SPALTEN];
  spaltenx(FENSTER[0], xs);
  double werte[SPALTEN];
  rechnespalten(xs, werte);
  EXPECT_EQ(programmlief, 0);
  for (int c = 0; c < SPALTEN; c++) ASSERT_EQ(werte[c], 7.0) << c;
  EXPECT_EQ(x, xs[239]);
}

}  // namespace
