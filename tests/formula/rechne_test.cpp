// The evaluator: results to the bit, its own precedence, the private copy, and what it
// makes of formulas that are incomplete or damaged.
#include <cmath>
#include <limits>
#include <string>

#include "formula/operations.h"
#include "formula/toint.h"
#include "formula_helpers.h"

namespace {

using RechneTest = FormulaTest;

const double INF = std::numeric_limits<double>::infinity();

TEST_F(RechneTest, ResultsToTheBit) {
  const struct {
    const char* text;
    double value;
  } table[] = {
      // The worked example.
      {"sin ( pi / 2 ) + 2 * 3 ^ 2", 19.0},
      // The system's precedence.
      {"- 2 ^ 2", -4.0},
      {"2 + - 3 ^ 2", -7.0},
      {"2 * - 3 ^ 2", -18.0},
      {"2 ^ 3 ^ 2", 64.0},
      {"0.1 * 3 / 3", 0.1},  // 3 / 3 first; left to right would be 0.10000000000000002
      {"7 mod 3 * 2", 1.0},
      {"2 * 7 mod 4", 2.0},
      {"- 7 mod 3", -1.0},
      {"( - 7 ) mod 3", 2.0},
      {"0.1 + 0.2 - 0.3", frombits(0x3C80000000000000)},  // 2.7755575615628914e-17
      {"1 - 2 - 3", -4.0},
      {"- 2 - 3", -5.0},
      {"10 mod 3", 1.0},
      {"10.5 mod 3", 1.5},
      {"( - 10 ) mod 3", 2.0},
      // Parentheses and functions.
      {"( ( 1 + 2 ) * ( 3 + 4 ) )", 21.0},
      {"2 * ( 3 + 4 ) ^ 2", 98.0},
      {"- ( 2 + 3 )", -5.0},
      {"sin ( cos ( 0 ) )", 0.8414709848078965},
      {"x", 42.0},
      {"e", frombits(0x4005BF0A8B145703)},  // 2.718281828459, not Euler's number
      {"pi", frombits(0x400921FB54442D18)},
      {"( - 2 ) ^ 3", -8.0},
      {"2 * - 3", -6.0},
      {"6 / - 4", -1.5},
      {"2 ^ - 1", 0.5},
      {"2 ^ - 3 ^ 2", 0.015625},
      {"7 mod - 3", 1.0},
      {"sin ( pi )", 1.2246467991473532e-16},
      {"tan ( pi / 4 )", 0.9999999999999999},
      {"act ( 0 )", frombits(0x3FF921FB54442D18)},
      {"aco ( - 1 )", 3.141592653589793},
      {"ata ( 1 )", 0.7853981633974483},
      {"asi ( 1 )", 1.5707963267948966},
      {"cos ( pi )", -1.0},
      {"sqr ( 2 )", 1.4142135623730951},
      {"ln ( e )", 0.9999999999999832},
      {"log ( 1000 )", 2.9999999999999996},  // two natural logarithms and a division
      {"1 / 0", INF},
      {"- 1 / 0", -INF},
      {"cot ( 0 )", INF},
      {"ln ( 0 )", -INF},
      {"abs ( - 2.5 )", 2.5},
      {"abs ( - 0 )", frombits(0x8000000000000000)},  // -0 stays -0
      {"int ( 2.7 )", 2.0},
      {"int ( - 2.7 )", -2.0},
      {"rnd ( 2.5 )", 3.0},
      {"rnd ( - 2.5 )", -3.0},
      {"rnd ( - 0.5 )", -1.0},
      {"rnd ( 0.49999999999999994 )", 1.0},  // the half is added in double precision
      {"sgn ( 0 )", 0.0},
      {"sgn ( - 0 )", 0.0},  // +0, not -0
      {"sgn ( - 3 )", -1.0},
      {"sgn ( 1e-300 )", 1.0},
      {"n! ( 3.9 )", 6.0},
      {"n! ( - 1 )", 0.0},
      {"n! ( 0 )", 1.0},
      {"n! ( 13 )", 6227020800.0},
      {"n! ( 14 )", 87178289152.0},  // single precision: 14! is 87178291200
      {"n! ( 35 )", INF},
      {"n! ( 1e9 )", INF},
      {"sin ( x ) * x ^ 2 + 3", std::sin(42.0) * 1764.0 + 3},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(hexbits(evaluates(row.text)), hexbits(row.value));
  }
}

TEST_F(RechneTest, WithoutAResult) {
  // Nothing is reported: NaN flows through the rest of the formula.
  for (const char* text : {"sqr ( - 1 )", "asi ( 2 )", "0 / 0", "( - 8 ) ^ ( 1 / 3 )",
                           "aco ( 2 ) + 1", "ln ( - 1 ) * 0", "sgn ( 0 / 0 )", "abs ( 0 / 0 )"}) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(std::isnan(evaluates(text))) << hexbits(rechne());
  }
}

TEST_F(RechneTest, InputsAreReadAsTheyAre) {
  M = 0.1f;
  EXPECT_EQ(hexbits(evaluates("M")), hexbits(0.10000000149011612));  // the float, widened
  ergebnis = -2.5;
  EXPECT_EQ(evaluates("Ans * 2"), -5.0);
  x = 0.5;
  EXPECT_EQ(evaluates("x ^ 2 + x"), 0.75);
  x = INF;
  EXPECT_EQ(evaluates("- x"), -INF);
  x = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(std::isnan(evaluates("x * 0")));
}

TEST_F(RechneTest, NumberSlotsCarryTheirExactValues) {
  tippe("Zahl + Zahl");
  zahlen[0] = frombits(0x3FB999999999999A);
  zahlen[2] = frombits(0x3FC999999999999A);
  EXPECT_EQ(hexbits(rechne()), hexbits(0.30000000000000004));
}

TEST_F(RechneTest, LeavesEverythingButItsCopyAlone) {
  tippe("sin ( x ) * ( 2 - x ) ^ 2");
  sel = 3;
  fehler = -2;
  ergebnis = 1.25;
  unsigned short codes[1024];
  double values[1024];
  std::memcpy(codes, formel, sizeof codes);
  std::memcpy(values, zahlen, sizeof values);
  rechne();
  EXPECT_EQ(std::memcmp(codes, formel, sizeof codes), 0);
  EXPECT_EQ(std::memcmp(values, zahlen, sizeof values), 0);
  EXPECT_EQ(fanzahl, 12);
  EXPECT_EQ(sel, 3);
  EXPECT_EQ(fehler, -2);
  EXPECT_EQ(ergebnis, 1.25);
  EXPECT_EQ(x, 42.0);
}

TEST_F(RechneTest, AnEmptyFormulaReturnsThePreviousResult) {
  EXPECT_EQ(hexbits(evaluates("")), hexbits(0.0));  // a fresh program
  evaluates("3 * 4 + 0.5");
  EXPECT_EQ(evaluates(""), 12.5);
  evaluates("sin");  // no value: NaN, and that is what comes back
  EXPECT_TRUE(std::isnan(evaluates("")));
}

TEST_F(RechneTest, AMissingOperandIsNaNAndNeverALeftover) {
  // Fill the copy with leftovers first: numbers, "-" tokens and operators behind slot 1.
  for (const char* text : {"2 +", "2 * -", "2 ^", "2 mod", "2 -", "-", "2 + -", "2 + sin", "sin",
                           "- sin", "sin ( 1 ) /", "( 2 ) * cos", "3 + 2 * - 1 *"}) {
    SCOPED_TRACE(text);
    evaluates("5 - - 5 - - 5 * - 5");
    evaluates("1 + 2 * - 3 - 4 ^ 5");
    EXPECT_TRUE(std::isnan(evaluates(text))) << hexbits(rechne());
    EXPECT_EQ(myfanzahl, 1);
  }
  EXPECT_EQ(evaluates("1 ^"), 1.0);  // pow(1, NaN) is 1
}

TEST_F(RechneTest, AnOperatorAtTheEndNeverTakesALeftoverMinus) {
  // "2 * -" leaves a "-" in slot 2 of the copy; "3 ^" then sees it at p + 1, behind the
  // formula. It must not count as a negative right operand (which would remove three
  // slots of two).
  evaluates("2 * -");
  ASSERT_EQ(myformel[2], T_MINUS);
  EXPECT_TRUE(std::isnan(evaluates("3 ^")));
  EXPECT_EQ(myfanzahl, 1);
  EXPECT_EQ(evaluates("3 ^ 2"), 9.0);
}

TEST_F(RechneTest, FullFormulasEndingInAnOperatorStayInsideTheCopy) {
  const std::string ends[] = {"2 + " + repeated("1 +", 510) + " 2 ^",  // 1024 tokens
                              "- " + repeated("1 +", 510) + " 2 * -",  // 1024 tokens
                              repeated("( 1 +", 341) + " -"};          // 1024 tokens
  for (const std::string& text : ends) {
    SCOPED_TRACE(text.substr(text.size() - 8));
    tippe(text);
    ASSERT_EQ(fanzahl, 1024);
    EXPECT_TRUE(std::isnan(rechne()));
  }
  tippe("- " + repeated("1 +", 511) + " 3");
  ASSERT_EQ(fanzahl, 1024);
  EXPECT_EQ(rechne(), 512.0);
}

TEST_F(RechneTest, DeepParenthesesAndLongChains) {
  tippe(repeated("(", 511) + " 7 " + repeated(")", 511));
  ASSERT_EQ(fanzahl, 1023);
  EXPECT_EQ(rechne(), 7.0);
  tippe(repeated("sin (", 341) + " 0 " + repeated(")", 341));
  EXPECT_EQ(rechne(), 0.0);
  tippe(repeated("1 +", 511) + " 1");
  EXPECT_EQ(rechne(), 512.0);
  tippe("2 ^ 2 ^ 2 ^ 2");
  EXPECT_EQ(rechne(), 256.0);  // left-associative: ((2 ^ 2) ^ 2) ^ 2
}

TEST_F(RechneTest, DamagedFormulasGiveNaNAndEnd) {
  // Never checked, so anything may come in: each must end, stay inside the copy and have
  // no value.
  for (const char* text : {")", "(", ") (", "( )", "2 3", "+ 2", "( + 2 )", "sin ( )", "2 ) + ( 3",
                           "( 2 + 3", "2 ( 3 )", "( 2 ) ( 3 )", "* - ", "mod mod", "- - -",
                           "sin sin ( 1 )", "x ) ) )", "( ( ( x"}) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(std::isnan(evaluates(text))) << hexbits(rechne());
  }
  for (unsigned short code : {0, 9, 100, 144, 255, 260, 65535}) {
    SCOPED_TRACE(code);
    tippe("2 + x");
    formel[1] = code;
    EXPECT_TRUE(std::isnan(rechne()));
    formel[0] = code;
    fanzahl = 1;
    EXPECT_TRUE(std::isnan(rechne()));
  }
}

TEST_F(RechneTest, AnyCodeInFrontOfParenthesesIsTakenAsAFunctionSlot) {
  // Codes 128..255 are the function class: the parentheses close onto that slot, but
  // only the known functions (128..143) do anything to the value.
  tippe("2 + sin ( 3 )");
  formel[2] = 200;
  EXPECT_EQ(rechne(), 5.0);
  formel[2] = 9;  // no function: the parentheses close onto their own slot, two values remain
  EXPECT_TRUE(std::isnan(rechne()));
}

TEST_F(RechneTest, CountsAboveTheCapacityAreCut) {
  tippe(repeated("1 +", 512));  // 1024 tokens ending in "+"
  fanzahl = 2000;               // cannot come from the keypad
  EXPECT_TRUE(std::isnan(rechne()));
}

// Puts `text` into the evaluator's copy, as rechne does before it reduces.
void intocopy(const std::string& text) {
  tippe(text);
  myfanzahl = fanzahl;
  std::memcpy(myformel, formel, sizeof myformel);
  std::memcpy(myzahlen, zahlen, sizeof myzahlen);
}

TEST_F(RechneTest, Rechne2ReducesOnlyInsideTheCopy) {
  intocopy("2 * 3 + 10");
  rechne2(-5, 2, 0);  // cut to 0 .. 2
  EXPECT_EQ(myfanzahl, 3);
  EXPECT_EQ(myzahlen[0], 6.0);
  EXPECT_EQ(myformel[1], T_PLUS);

  intocopy("2 * 3 + 10");
  rechne2(0, 5000, T_SQR);  // cut to 0 .. 4, then the square root
  EXPECT_EQ(myfanzahl, 1);
  EXPECT_EQ(myzahlen[0], 4.0);

  intocopy("2 * 3 + 10");
  rechne2(3, 1, T_SIN);  // empty: nothing happens
  EXPECT_EQ(myfanzahl, 5);
  EXPECT_EQ(myzahlen[0], 2.0);
  EXPECT_EQ(myformel[1], T_MAL);

  myfanzahl = 0;
  rechne2(0, 10, T_SIN);
  EXPECT_EQ(myfanzahl, 0);
}

// The choices the evaluator makes where its rules leave them open.
TEST(ConversionTest, ToIntTruncatesAndSaturates) {
  const struct {
    double in;
    std::int32_t out;
  } table[] = {
      {2.7, 2},
      {-2.7, -2},
      {-0.0, 0},
      {2147483646.9, 2147483646},
      {2147483647.0, 2147483647},
      {2147483647.5, 2147483647},
      {1e10, 2147483647},
      {INF, 2147483647},
      {-2147483648.0, -2147483647 - 1},
      {-2147483648.9, -2147483647 - 1},
      {-1e300, -2147483647 - 1},
      {-INF, -2147483647 - 1},
      {std::numeric_limits<double>::quiet_NaN(), 0},
      {-std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(hexbits(row.in));
    EXPECT_EQ(toint(row.in), row.out);
  }
}

TEST(ConversionTest, ToFloatRoundsLikeIEEE) {
  const float FMAX = std::numeric_limits<float>::max();
  const float FINF = std::numeric_limits<float>::infinity();
  EXPECT_EQ(tofloat(0.1), 0.1f);
  EXPECT_EQ(tofloat(FMAX), FMAX);
  EXPECT_EQ(tofloat(0x1.fffffefffffffp+127), FMAX);  // just below the halfway point
  EXPECT_EQ(tofloat(0x1.ffffffp+127), FINF);         // the halfway point rounds to even: inf
  EXPECT_EQ(tofloat(1e300), FINF);
  EXPECT_EQ(tofloat(-1e300), -FINF);
  EXPECT_EQ(tofloat(1e-300), 0.0f);
  EXPECT_TRUE(std::isnan(tofloat(std::numeric_limits<double>::quiet_NaN())));
}

TEST_F(RechneTest, ConversionsInsideFormulas) {
  EXPECT_EQ(evaluates("int ( 1e10 )"), 2147483647.0);
  EXPECT_EQ(evaluates("int ( - 1 / 0 )"), -2147483648.0);
  EXPECT_EQ(hexbits(evaluates("int ( 0 / 0 )")), hexbits(0.0));
  EXPECT_EQ(evaluates("rnd ( 1e300 )"), 2147483647.0);
  EXPECT_EQ(evaluates("rnd ( 0 / 0 )"), 0.0);
  EXPECT_EQ(evaluates("n! ( 0 / 0 )"), 1.0);
  EXPECT_EQ(evaluates("n! ( - 1 / 0 )"), 0.0);
  EXPECT_EQ(evaluates("n! ( 1e300 )"), INF);
  EXPECT_EQ(evaluates("n! ( 34.5 )"), static_cast<double>(nausrufezeichen(34.0f)));
}

TEST(ModuloTest, RemainderChoices) {
  const struct {
    float a, b, r;
  } table[] = {
      {10, 3, 1},      {10.5f, 3, 1.5f}, {-10, 3, 2},  {7, 6, 1},
      {0, 3, 0},       {7, -3, 1},       {-7, -3, -4},  // a negative divisor keeps the plain steps
      {2.5f, 0.5f, 0},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(std::to_string(row.a) + " mod " + std::to_string(row.b));
    EXPECT_EQ(modulo(row.a, row.b), row.r);
  }
  EXPECT_TRUE(std::isnan(modulo(7, 0)));
  EXPECT_TRUE(std::isnan(modulo(7, -0.0f)));
  EXPECT_TRUE(std::isnan(modulo(0, 0)));
  EXPECT_TRUE(std::isnan(modulo(std::nanf(""), 3)));
  EXPECT_TRUE(std::isnan(modulo(3, std::nanf(""))));
  // A quotient beyond the int range saturates, so the result is no remainder any more.
  EXPECT_EQ(modulo(std::numeric_limits<float>::infinity(), 3),
            std::numeric_limits<float>::infinity());
}

TEST_F(RechneTest, ModWorksInSinglePrecision) {
  // 0.1 mod 1 is the float 0.1 widened, not the double 0.1.
  EXPECT_EQ(hexbits(evaluates("0.1 mod 1")), hexbits(static_cast<double>(0.1f)));
  EXPECT_TRUE(std::isnan(evaluates("7 mod 0")));
  EXPECT_TRUE(std::isnan(evaluates("7 mod ( 1 - 1 )")));
  EXPECT_EQ(evaluates("1e300 mod 3"), INF);  // the float is infinite, so is the remainder
}

TEST(FactorialTest, SinglePrecisionProducts) {
  EXPECT_EQ(nausrufezeichen(3.9f), 6.0f);
  EXPECT_EQ(nausrufezeichen(-1.0f), 0.0f);
  EXPECT_EQ(nausrufezeichen(-0.5f), 1.0f);  // truncates to 0
  EXPECT_EQ(nausrufezeichen(13.0f), 6227020800.0f);
  EXPECT_EQ(nausrufezeichen(14.0f), 87178289152.0f);
  float f34 = nausrufezeichen(34.0f);
  EXPECT_TRUE(std::isfinite(f34));
  EXPECT_NEAR(f34 / 2.9523279903960414e38, 1.0, 1e-6);
  for (float big : {35.0f, 36.0f, 1e9f, 3e9f, std::numeric_limits<float>::infinity()}) {
    EXPECT_EQ(nausrufezeichen(big), std::numeric_limits<float>::infinity()) << big;
  }
  EXPECT_EQ(nausrufezeichen(std::nanf("")), 1.0f);  // NaN converts to 0
}

TEST(RoundTest, HalfAwayFromZero) {
  const struct {
    double in;
    int out;
  } table[] = {
      {2.5, 3},
      {-2.5, -3},
      {-0.5, -1},
      {0.49999999999999994, 1},
      {0.4, 0},
      {-0.4, 0},
      {2147483646.5, 2147483647},
      {-2147483647.5, -2147483647 - 1},
      {1e20, 2147483647},
      {-INF, -2147483647 - 1},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(hexbits(row.in));
    EXPECT_EQ(rnd(row.in), row.out);
  }
}

}  // namespace

// The sign of a NaN that the arithmetic makes is the processor's: x86-64 sets it for 0 / 0
// and sqr ( - 1 ), ARM does not, and negating a NaN flips it on both. printf shows it, as
// "-nan" or "nan", on the result lines. Every result without a value is the same NaN.
TEST_F(RechneTest, NoValueIsTheSameNaNOnEveryProcessor) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  x = std::numeric_limits<double>::infinity();  // x - x is inf - inf
  for (const char* text : {"0 / 0", "sqr ( - 1 )", "ln ( - 1 )", "( - 8 ) ^ ( 1 / 3 )",
                           "- ( 0 / 0 )", "- sqr ( - 1 )", "abs ( 0 / 0 )", "x - x", "2 +"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(hexbits(evaluates(text)), hexbits(nan));
    char shown[32];
    std::snprintf(shown, sizeof shown, "%.10f", rechne());
    EXPECT_STREQ(shown, "nan");
  }
}
