#include "formula/syntax.h"

#include "formula/token.h"

int fehler = 0;

void syntaxreset() { fehler = 0; }

namespace {

// What a token is, for the token rule. Codes the keypad never produces (a damaged save
// file can hold any) are `fremd`: they are refused wherever they stand, and no token is
// allowed after them, so such a formula never passes and is never evaluated.
enum Art { START, AUF, ZU, OPERATOR, MINUS, KONSTANTE, FUNKTION, WERT, FREMD };

Art art(unsigned short code) {
  switch (code) {
    case T_AUF: return AUF;
    case T_ZU: return ZU;
    case T_PLUS:
    case T_MAL:
    case T_DURCH:
    case T_HOCH:
    case T_MOD: return OPERATOR;
    case T_MINUS: return MINUS;
    case T_PI:
    case T_E: return KONSTANTE;
    case T_ZAHL:
    case T_X:
    case T_ANS:
    case T_M: return WERT;
    default: return code >= T_SIN && code <= T_ACT ? FUNKTION : FREMD;
  }
}

// Row: the token; column: what stands before it (START = nothing). 1 = allowed.
//   token \ before      start  (  )  op  -  pi/e  fn  value
//   ) + * / ^ mod        no    no yes no  no  yes  no   yes
//   -                    yes  yes yes yes no  yes  no   yes
//   (                    yes  yes no  yes yes no   yes  no
//   pi e fn values       yes  yes no  yes yes no   no   no
constexpr unsigned char regel[4][8] = {
    {0, 0, 1, 0, 0, 1, 0, 1},
    {1, 1, 1, 1, 0, 1, 0, 1},
    {1, 1, 0, 1, 1, 0, 1, 0},
    {1, 1, 0, 1, 1, 0, 0, 0},
};

}  // namespace

int check2(unsigned short code, unsigned short pos) {
  // The token before position 1024 is the last slot; a position beyond that has no
  // token before it inside the formula, so nothing may stand there.
  if (pos > FORMEL_MAX) return 0;
  Art before = pos == 0 ? START : art(formel[pos - 1]);
  if (before == FREMD) return 0;
  int zeile;
  switch (art(code)) {
    case ZU:
    case OPERATOR: zeile = 0; break;
    case MINUS: zeile = 1; break;
    case AUF: zeile = 2; break;
    case KONSTANTE:
    case FUNKTION:
    case WERT: zeile = 3; break;
    default: return 0;
  }
  return regel[zeile][before];
}

int check(const char*) { return 1; }

int checkformel() {
  // A count above the capacity cannot come from the editor; only the 1024 slots are looked at.
  int anzahl = fanzahl > FORMEL_MAX ? FORMEL_MAX : fanzahl;
  int befund = 0;
  for (int i = 0; i < anzahl; i++) {
    if (!check2(formel[i], static_cast<unsigned short>(i))) {
      sel = i;
      befund = -2;
      break;
    }
  }
  int tiefe = 0;
  bool zuviele = false;
  for (int i = 0; i < anzahl; i++) {
    if (formel[i] == T_AUF) tiefe++;
    if (formel[i] == T_ZU && --tiefe < 0) zuviele = true;
  }
  // A parenthesis error wins over a refused token (the cursor has moved all the same).
  if (zuviele) return -1;
  if (tiefe > 0) return 1;
  return befund;
}
