// Token codes and the working formula: the one formula being edited, checked, shown or evaluated.
#pragma once

// Token codes. Classes by range: parentheses 1-2, operators 3-8, constants 64-65,
// functions 128-255 (143 is the last one produced), values 256 and above.
enum : unsigned short {
  T_AUF = 1,
  T_ZU = 2,
  T_PLUS = 3,
  T_MINUS = 4,
  T_MAL = 5,
  T_DURCH = 6,
  T_HOCH = 7,
  T_MOD = 8,
  T_PI = 64,
  T_E = 65,
  T_SIN = 128,
  T_COS = 129,
  T_TAN = 130,
  T_SQR = 131,
  T_ABS = 132,
  T_LN = 133,
  T_LOG = 134,
  T_INT = 135,
  T_RND = 136,
  T_SGN = 137,
  T_FAK = 138,
  T_COT = 139,
  T_ASI = 140,
  T_ACO = 141,
  T_ATA = 142,
  T_ACT = 143,
  T_ZAHL = 256,
  T_X = 257,
  T_ANS = 258,
  T_M = 259
};

constexpr int FORMEL_MAX = 1024;  // token capacity of a formula

extern unsigned short formel[1024];  // token codes, slots 0 .. fanzahl-1 in use
extern double zahlen[1024];          // value of each number token (code 256)
extern unsigned char stellen[1024];  // decimal places typed for each number token
extern unsigned short fanzahl;       // number of tokens, 0..1024
extern int sel;                      // cursor: index the next token is inserted before, 0..fanzahl
// Back to the start: an empty working formula, the cursor at 0.
void tokenreset();

// Code of a key label ("(", "sin", "| |", "Zahl", ...), or 0 when the label names no token.
unsigned short tokencode(const char* label);
// Inserts the token named by `label` at the cursor and moves the cursor past it. A full
// formula or an unknown label changes nothing. The new slot's value and places are left
// as the gap opening left them; callers inserting a number set them.
void neuzeichen(const char* label);
