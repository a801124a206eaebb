/*
 * Draws text from five glyph sheets that share one grid layout. A byte is looked up in a single
 * map built at compile time, which gives its cell and the fonts that have it; the font's geometry
 * then turns the cell into a source rectangle, which is blitted to the target. inittext fills the
 * global sheet pointers through the font table, and quittext frees them and sets them back to
 * null. While a pointer is null, drawing with that font does nothing, so text appears only between
 * those two calls.
 */
#include "gfx/font.h"

#include <array>

#include "gfx/imagefile.h"

SDL_Surface* textimg = nullptr;
SDL_Surface* textimg2 = nullptr;
SDL_Surface* textklein = nullptr;
SDL_Surface* textklein2 = nullptr;
SDL_Surface* textmini = nullptr;

namespace {

// One bit per font that maps a byte: bit 0 is font 1 ... bit 4 is font 5.
enum : unsigned char { F1 = 1, F2 = 2, F3 = 4, F4 = 8, F5 = 16, ALL = 31 };

// A mask of 0 in `fonts` means no font draws the byte. Column and row are then 0 too, which is
// also the cell of 'A', so the mask must be tested before the position is used.
struct Cell {
  signed char col;
  signed char row;
  unsigned char fonts;
};

struct Mapping {
  unsigned char byte;
  Cell cell;
};

// Bytes that are not letters, in the shared sheet layout. Texts are Latin-1.
constexpr Mapping others[] = {
    {0xC4, {0, 2, ALL}},
    {0xDC, {1, 2, ALL}},
    {0xD6, {2, 2, ALL}},
    {0xE4, {3, 2, ALL}},
    {0xF6, {4, 2, ALL}},
    {0xFC, {5, 2, ALL}},
    {0xDF, {6, 2, F3 | F5}},
    {'+', {7, 2, ALL}},
    {'-', {8, 2, ALL}},
    {'*', {9, 2, ALL}},
    {'/', {10, 2, ALL}},
    {'.', {12, 2, ALL}},
    {',', {13, 2, ALL}},
    {':', {15, 2, ALL}},
    {'_', {16, 2, F1}},
    {'!', {20, 2, ALL}},
    {'?', {21, 2, F1 | F3 | F5}},
    {'(', {22, 2, ALL}},
    {')', {23, 2, ALL}},
    {'[', {0, 3, F3 | F4 | F5}},
    {']', {1, 3, F3 | F4 | F5}},
    // The percent sign's cell; texts write "~" for it, since '%' maps to nothing.
    {'~', {3, 3, F1 | F3}},
    {'=', {6, 3, F3 | F5}},
    {'<', {8, 3, ALL}},
    {'>', {9, 3, ALL}},
    {'|', {10, 3, F2 | F3 | F4 | F5}},
    {'^', {11, 3, ALL}},
    {'0', {25, 3, ALL}},
    // Special glyphs of row 4.
    {0xE1, {0, 4, F2 | F3}},
    {0xE0, {1, 4, F2 | F3}},
    {0xE9, {2, 4, F3}},
    {0xE8, {3, 4, F3}},
};

// Starts with every byte unmapped, then adds letters, the digits 1 to 9 and the table above. The
// table is written last, so an entry there would win over a letter or digit for the same byte.
constexpr std::array<Cell, 256> makemap() {
  std::array<Cell, 256> map{};
  for (auto& c : map) c = {0, 0, 0};
  for (int i = 0; i < 26; i++) {
    map['A' + i] = {static_cast<signed char>(i), 0, ALL};
    map['a' + i] = {static_cast<signed char>(i), 1, ALL};
  }
  // '1' lands in column 16 and '9' in column 24; '0' follows them in column 25 and therefore comes
  // from the table.
  for (int d = 1; d <= 9; d++) map['0' + d] = {static_cast<signed char>(15 + d), 3, ALL};
  for (const Mapping& m : others) map[m.byte] = m.cell;
  return map;
}

constexpr std::array<Cell, 256> cellmap = makemap();

struct Font {
  // Points at the global pointer, not at the surface, so this constant table sees whatever
  // inittext and quittext store there.
  SDL_Surface** sheet;
  const char* file;
  Uint8 key;      // key colour: 0 black, 255 white (all three channels)
  int left, top;  // margin of the grid on the sheet
  // Distance between cells on the sheet; the horizontal one is also the advance between characters
  // on the target.
  int pitchx, pitchy;
  int w, h;  // glyph size inside a cell
};

// Font n is entry n - 1, and the mask bits, inittext's error codes and the drawletter functions
// rely on this order.
const Font fonts[5] = {
    {&textimg, "data/text.bmp", 0, 1, 2, 10, 18, 10, 17},
    {&textimg2, "data/text2.bmp", 255, 1, 2, 10, 18, 10, 17},
    {&textklein, "data/textklein.bmp", 0, 1, 1, 8, 13, 8, 13},
    {&textklein2, "data/textklein2.bmp", 255, 1, 1, 8, 13, 8, 13},
    {&textmini, "data/textmini.bmp", 0, 1, 1, 4, 7, 4, 6},
};

void drawcell(const Font& f, SDL_Surface* dst, int x, int y, int col, int row) {
  SDL_Surface* sheet = *f.sheet;
  if (!sheet || !dst) return;
  // Cells wholly off the target are skipped here: SDL's rectangles are 16 bits wide, and
  // a long formula line can reach far beyond them.
  if (x <= -f.w || y <= -f.h || x >= dst->w || y >= dst->h) return;
  // For font 3 and '1' (column 16, row 3) this gives 8 * 16 + 1 = 129 and 13 * 3 + 1 = 40.
  int sx = f.pitchx * col + f.left;
  int sy = f.pitchy * row + f.top;
  // Callers may pass a column and row directly, so a cell that starts outside the sheet is dropped
  // here; one that only overlaps its edge is clipped by SDL.
  if (sx < 0 || sy < 0 || sx >= sheet->w || sy >= sheet->h) return;
  SDL_Rect src = {static_cast<Sint16>(sx), static_cast<Sint16>(sy), static_cast<Uint16>(f.w),
                  static_cast<Uint16>(f.h)};
  // SDL takes only the position from the target rectangle, so width and height stay 0.
  SDL_Rect to = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
  SDL_BlitSurface(sheet, &src, dst, &to);
}

// `font` must be 1..5, since it indexes the table before fontcell checks it.
void drawtext(int font, SDL_Surface* dst, int x, int y, const char* text) {
  if (!text) return;
  const Font& f = fonts[font - 1];
  for (int i = 0; text[i] != '\0'; i++) {
    int col, row;
    // Without the cast, a Latin-1 byte such as 0xE4 would be negative where char is signed. `col`
    // and `row` are set only when fontcell returns true.
    if (fontcell(font, static_cast<unsigned char>(text[i]), &col, &row))
      drawcell(f, dst, x + i * f.pitchx, y, col, row);
  }
}

}  // namespace

// On false, `col` and `row` are left untouched. '_' has only bit 0 set, so font 1 finds it while
// font 3, which tests bit 2, does not.
bool fontcell(int font, unsigned char byte, int* col, int* row) {
  if (font < 1 || font > 5) return false;
  const Cell& c = cellmap[byte];
  if (!(c.fonts & (1u << (font - 1)))) return false;
  *col = c.col;
  *row = c.row;
  return true;
}

int inittext() {
  for (int i = 0; i < 5; i++) {
    const Font& f = fonts[i];
    SDL_Surface* sheet = loadbmpfile(f.file);
    // Sheets loaded before the failure stay in their globals, and quittext can still free them.
    if (!sheet) return -(i + 1);
    // The key is mapped in the sheet's own pixel format; blits then leave out pixels of that
    // colour, so the background shows between the strokes.
    SDL_SetColorKey(sheet, SDL_SRCCOLORKEY, SDL_MapRGB(sheet->format, f.key, f.key, f.key));
    *f.sheet = sheet;
  }
  return 0;
}

const char* fontfile(int n) { return n >= 1 && n <= 5 ? fonts[n - 1].file : ""; }

void quittext() {
  for (const Font& f : fonts) {
    if (*f.sheet) SDL_FreeSurface(*f.sheet);
    *f.sheet = nullptr;
  }
}

void drawletter(SDL_Surface* dst, int x, int y, int col, int row) {
  drawcell(fonts[0], dst, x, y, col, row);
}
void drawletter2(SDL_Surface* dst, int x, int y, int col, int row) {
  drawcell(fonts[1], dst, x, y, col, row);
}
void drawletter3(SDL_Surface* dst, int x, int y, int col, int row) {
  drawcell(fonts[2], dst, x, y, col, row);
}
void drawletter4(SDL_Surface* dst, int x, int y, int col, int row) {
  drawcell(fonts[3], dst, x, y, col, row);
}
void drawletter5(SDL_Surface* dst, int x, int y, int col, int row) {
  drawcell(fonts[4], dst, x, y, col, row);
}

void outtextxy(SDL_Surface* dst, int x, int y, const char* text) { drawtext(1, dst, x, y, text); }
void outtextxy2(SDL_Surface* dst, int x, int y, const char* text) { drawtext(2, dst, x, y, text); }
void outtextxyklein(SDL_Surface* dst, int x, int y, const char* text) {
  drawtext(3, dst, x, y, text);
}
void outtextxykleinwhite(SDL_Surface* dst, int x, int y, const char* text) {
  drawtext(4, dst, x, y, text);
}
void outtextxymini(SDL_Surface* dst, int x, int y, const char* text) {
  drawtext(5, dst, x, y, text);
}
