// Syntax rules: may a token follow the one before it, and is a whole formula well formed.
#pragma once

// Result of the last formula check: 0 fine, 1 a "(" is not closed, -1 a ")" closes
// nothing, -2 a token may not stand where it stands.
extern int fehler;
// Back to the start: no error.
void syntaxreset();

// 1 when a token with `code` may stand at `pos` of the working formula (looking only at
// the token before it), otherwise 0.
int check2(unsigned short code, unsigned short pos);
// Insertion-time check of a key label; accepts every label (always 1).
int check(const char* label);
// Checks the whole working formula: 0, 1, -1 or -2 as for `fehler` (a parenthesis error
// wins over a refused token). Moves `sel` to the first refused token. Does not write `fehler`.
int checkformel();
