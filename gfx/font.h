// The five bitmap fonts: glyph sheets on one shared grid, and text output.
#pragma once
#include <SDL.h>

extern SDL_Surface* textimg;     // font 1, the large font, "data/text.bmp", keyed on black
extern SDL_Surface* textimg2;    // font 2, "data/text2.bmp", keyed on white
extern SDL_Surface* textklein;   // font 3, the small font, "data/textklein.bmp", keyed on black
extern SDL_Surface* textklein2;  // font 4, the small white-keyed font, "data/textklein2.bmp"
extern SDL_Surface* textmini;    // font 5, the mini font, "data/textmini.bmp", keyed on black

// Cell of a byte in the shared sheet layout for font 1..5: true and the column and row when
// that font maps the byte, false when the byte draws nothing in it.
bool fontcell(int font, unsigned char byte, int* col, int* row);

// Loads the five sheets in order 1..5 and keys them. 0 when all loaded, otherwise -n for
// the first font n that failed (imageproblem says why); that font and all after it stay null.
// A sheet whose header does not fit its file is refused before anything is allocated.
int inittext();
// The file of font n (1..5), "data/text.bmp" and so on; "" for any other n.
const char* fontfile(int n);
// Frees the five sheets; null ones are skipped.
void quittext();

// Copies the cell (col, row) of a font's sheet to (x, y) of dst; SDL clips. Nothing when
// the sheet is missing.
void drawletter(SDL_Surface* dst, int x, int y, int col, int row);
void drawletter2(SDL_Surface* dst, int x, int y, int col, int row);
void drawletter3(SDL_Surface* dst, int x, int y, int col, int row);
void drawletter4(SDL_Surface* dst, int x, int y, int col, int row);
void drawletter5(SDL_Surface* dst, int x, int y, int col, int row);

// Draws a zero-terminated text with its first cell at (x, y); byte i sits at x + i * advance
// (10, 10, 8, 8, 4 px) whether or not it maps to a glyph.
void outtextxy(SDL_Surface* dst, int x, int y, const char* text);
void outtextxy2(SDL_Surface* dst, int x, int y, const char* text);
void outtextxyklein(SDL_Surface* dst, int x, int y, const char* text);
void outtextxykleinwhite(SDL_Surface* dst, int x, int y, const char* text);
void outtextxymini(SDL_Surface* dst, int x, int y, const char* text);
