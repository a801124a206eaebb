#include "edit/formelxy.h"

#include <cstdio>

#include "formula/token.h"
#include "gfx/font.h"
#include "shell/images.h"

int komma = 0;

void formelxyreset() { komma = 0; }

namespace {

enum Font : unsigned char { LARGE, SMALL };

struct Shown {
  unsigned short code;
  const char* text;
  Font font;
};

// How each token is shown; its width in 8-px columns is the length of its text. The
// one-character operators and parentheses use the large font, which is wider than a
// column, so they may overlap the next token: the grid stays 8 px all the same.
constexpr Shown shown[] = {
    {T_AUF, "(", LARGE},   {T_ZU, ")", LARGE},    {T_PLUS, "+", LARGE},  {T_MINUS, "-", LARGE},
    {T_MAL, "*", LARGE},   {T_DURCH, "/", LARGE}, {T_HOCH, "^", LARGE},  {T_MOD, "mod", SMALL},
    {T_PI, "pi", SMALL},   {T_E, "e", SMALL},     {T_SIN, "sin", SMALL}, {T_COS, "cos", SMALL},
    {T_TAN, "tan", SMALL}, {T_SQR, "sqr", SMALL}, {T_ABS, "abs", SMALL}, {T_LN, "ln", SMALL},
    {T_LOG, "log", SMALL}, {T_INT, "int", SMALL}, {T_RND, "rnd", SMALL}, {T_SGN, "sgn", SMALL},
    {T_FAK, "n!", SMALL},  {T_COT, "cot", SMALL}, {T_ASI, "asi", SMALL}, {T_ACO, "aco", SMALL},
    {T_ATA, "ata", SMALL}, {T_ACT, "act", SMALL}, {T_X, "x", SMALL},     {T_ANS, "Ans", SMALL},
    {T_M, "M", SMALL},
};

const Shown* lookup(unsigned short code) {
  for (const Shown& s : shown) {
    if (s.code == code) return &s;
  }
  return nullptr;
}

int length(const char* text) {
  int n = 0;
  while (text[n] != '\0') n++;
  return n;
}

}  // namespace

int formelxy(int px, int py) {
  outtextxyklein(screen, px, py, "f(x)=");
  int c = 5;
  int count = fanzahl > FORMEL_MAX ? FORMEL_MAX : fanzahl;
  for (int i = 0; i < count; i++) {
    int at = px + 8 * c;
    if (sel == i) outtextxy(screen, at, py, "_");
    if (formel[i] == T_ZAHL) {
      // snprintf cuts the text at 255 characters: a huge value with many places stays bounded.
      char text[256];
      std::snprintf(text, sizeof text, "%.*f", static_cast<int>(stellen[i]), zahlen[i]);
      outtextxyklein(screen, at, py, text);
      c += length(text);
      // The decimal point is typed but no decimal yet: show it after the number being typed.
      if (komma == 1 && stellen[i] == 0 && i == sel - 1) {
        outtextxyklein(screen, px + 8 * c, py, ".");
        c++;
      }
      continue;
    }
    const Shown* s = lookup(formel[i]);
    if (!s) {
      c++;  // an unknown code draws nothing and still takes its column
      continue;
    }
    if (s->font == LARGE) outtextxy(screen, at, py, s->text);
    else outtextxyklein(screen, at, py, s->text);
    c += length(s->text);
  }
  return c;
}
