// The keypad shared by the editor and the calculator: the one table of its four pages (label
// shown and tokens inserted), the texts around it, and the input and drawing steps both
// screens run.
#pragma once

#include <cstddef>

// What B does on a key.
enum KeyAction : unsigned char {
  K_TOKEN,     // insert the token named `token`
  K_FUNCTION,  // insert the function named `token`, then "("
  K_MPLUS,     // M = ergebnis, in single precision
  K_ANF,       // cursor to the start
  K_A2M,       // exchange M and ergebnis
  K_LEFT,      // cursor one token left
  K_RIGHT,     // cursor one token right
  K_END        // cursor to the end
};

struct Keydef {
  const char* label;  // text on the key, at most 3 characters
  const char*
      token;  // key label of the token B inserts (formula/token.h); null for cursor and memory keys
  KeyAction action;
};

// Keypad pages 0 standard, 1 angles, 2 extended, 3 navigator; keys in order 3 * row + column.
extern const Keydef keypad[4][9];

// A text of the keypad screens in both languages, with its place.
struct Placedtext {
  const char* german;
  int xgerman;
  const char* english;
  int xenglish;
  int y;
};

// Title above the face-button panel for each page, and the one shown during number entry.
extern const Placedtext pagetitle[4];
extern const Placedtext numbertitle;
// Captions of Y, A, B and X around the face-button panel: [0] keypad, [1] number entry.
extern const Placedtext captions[2][4];

// Limits of typed numbers: a digit goes into the integer part only while |n| < 1e14, so the
// integer part holds at most 15 digits (exact in a double); a decimal only while the digits
// before and after the point stay at 15 together and the places at 10 (what the result line
// shows). The places count thus never nears its 8-bit limit. Further digits are ignored.
constexpr double DIGIT_LIMIT = 1e14;
constexpr int PLACES_LIMIT = 10;

// The key of the 3 x 3 grid the stick points at, set anew every frame: the first held
// direction in the order up-left, up, up-right, right, down-right, down, down-left, left
// picks column and row; with none held the centre (1, 1).
void stickkey(int* column, int* row);
// Number entry's buttons on a number n with p places, digit d (1..9) on B; `point` is 1 once
// the decimal point is typed. In the integer part B appends d, Y negates, A types the point,
// X clears, L or the stick click appends 0; in the fraction B and L or the click add a
// decimal, Y negates, X clears and returns to the integer part, A does nothing and stays
// held. The limits above hold. Buttons that act are cleared; without a number (`number`
// false) they are cleared and nothing changes.
void numberbuttons(bool number, double* n, int* p, int* point, int d);
// Input step of both keypad screens. `onstart` runs after Start has been consumed: the
// editor's check and menu, or the calculator's check and evaluation.
void keypadmove(void (*onstart)());
// Drawing step of both keypad screens.
void keypaddraw();
// Formats `prefix` followed by v with ten decimals into out (size bytes, at most 256). A text
// wider than the 40 columns of the screen line switches to ten significant digits ("%.10g"),
// so a result of 1e300 reads 1e+300 instead of the first digits of a 301-digit number.
void statusline(char* out, std::size_t size, const char* prefix, double v);
// The result line of both keypad screens, "L\xF6sung: " or "Solution: " and `ergebnis`.
void solutionline(char* out, std::size_t size);
// Hands the result line to whatever reads the screen aloud (platform.h), after a calculation.
void announcesolution();
