#include "formula/token.h"

#include <cstring>

unsigned short formel[1024];
double zahlen[1024];
unsigned char stellen[1024];
unsigned short fanzahl = 0;
int sel = 0;

void tokenreset() {
  std::memset(formel, 0, sizeof formel);
  std::memset(zahlen, 0, sizeof zahlen);
  std::memset(stellen, 0, sizeof stellen);
  fanzahl = 0;
  sel = 0;
}

namespace {

struct Label {
  const char* label;
  unsigned short code;
};

// Key labels exactly as the keypad shows them. "| |" and "[ ]" are the labels of the
// absolute value and the integer part, which the formula display calls "abs" and "int".
constexpr Label labels[] = {
    {"(", T_AUF},   {")", T_ZU},      {"+", T_PLUS},  {"-", T_MINUS}, {"*", T_MAL},
    {"/", T_DURCH}, {"^", T_HOCH},    {"mod", T_MOD}, {"pi", T_PI},   {"e", T_E},
    {"sin", T_SIN}, {"cos", T_COS},   {"tan", T_TAN}, {"sqr", T_SQR}, {"| |", T_ABS},
    {"ln", T_LN},   {"log", T_LOG},   {"[ ]", T_INT}, {"rnd", T_RND}, {"sgn", T_SGN},
    {"n!", T_FAK},  {"cot", T_COT},   {"asi", T_ASI}, {"aco", T_ACO}, {"ata", T_ATA},
    {"act", T_ACT}, {"Zahl", T_ZAHL}, {"x", T_X},     {"Ans", T_ANS}, {"M", T_M},
};

}  // namespace

unsigned short tokencode(const char* label) {
  if (!label) return 0;
  for (const Label& l : labels) {
    if (std::strcmp(l.label, label) == 0) return l.code;
  }
  return 0;
}

void neuzeichen(const char* label) {
  if (fanzahl >= FORMEL_MAX) return;
  unsigned short code = tokencode(label);
  if (code == 0) return;
  // A cursor outside the formula would open the gap outside it; keep it inside.
  if (sel < 0) sel = 0;
  if (sel > fanzahl) sel = fanzahl;
  for (int i = fanzahl; i > sel; i--) {
    formel[i] = formel[i - 1];
    zahlen[i] = zahlen[i - 1];
    stellen[i] = stellen[i - 1];
  }
  formel[sel] = code;
  fanzahl++;
  sel++;
}
