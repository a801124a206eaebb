/*
 * Sets up the dummy screen and the input a test needs, then judges the drawing by reading pixels
 * back. Text checks turn each byte into a cell of a font sheet and compare that cell's glyph
 * pixels with the screen; image and screenshot checks compare whole rectangles. Surfaces of
 * different depths can be compared because pixels are turned into RGB first. openscreen must have
 * succeeded before the screen is read.
 */
#include "support/screen.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "edit/editor.h"
#include "edit/formelxy.h"
#include "formula/bank.h"
#include "formula/rechne.h"
#include "formula/syntax.h"
#include "formula/token.h"
#include "gfx/font.h"
#include "home/list.h"
#include "shell/images.h"
#include "shell/loop.h"

static const char* sourcedir() {
  // The build also tells the tests where the source tree is, for runs without the variable.
  const char* source = std::getenv("ZUVIK_SOURCE_DIR");
  return source ? source : ZUVIK_TEST_SOURCE_DIR;
}

bool openscreen() {
  static bool opened = false;
  static bool fonts = false;
  if (opened) return fonts;
  // Set before any step that can fail, so a failed start is not tried again and later calls just
  // repeat the fonts result.
  opened = true;
  if (SDL_Init(SDL_INIT_VIDEO) < 0) return false;
  screen = SDL_SetVideoMode(320, 240, 16, 0);
  if (!screen) return false;
  const char* source = sourcedir();
  char here[PATH_MAX];
  // The loaders run from the source tree; the old folder is restored afterwards so that relative
  // file names in the tests still mean the test's own folder.
  if (!source || !getcwd(here, sizeof here) || chdir(source) != 0) return false;
  fonts = inittext() == 0;
  initimg();
  if (chdir(here) != 0) return false;
  return fonts;
}

void setformula(std::initializer_list<Tok> tokens) {
  // fanzahl serves as the write index and ends as the count, so an empty list leaves an empty
  // formula with sel at 0.
  fanzahl = 0;
  for (const Tok& t : tokens) {
    formel[fanzahl] = t.code;
    zahlen[fanzahl] = t.value;
    stellen[fanzahl] = t.places;
    fanzahl++;
  }
  sel = fanzahl;
}

// ASSERT_EQ returns from this function only: a failed push marks the test as failed, but the
// caller runs on.
void pushbutton(int button) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = SDL_JOYBUTTONDOWN;
  e.jbutton.type = SDL_JOYBUTTONDOWN;
  e.jbutton.which = 0;
  e.jbutton.button = static_cast<Uint8>(button);
  e.jbutton.state = SDL_PRESSED;
  ASSERT_EQ(SDL_PushEvent(&e), 0);
}

void pushquit() {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&e), 0);
}

void flushevents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
  }
}

// Gives the raw value in the surface's own format, which SDL_GetRGB then decodes. The caller holds
// the surface lock.
static Uint32 readpixel(SDL_Surface* s, int px, int py) {
  const Uint8* p =
      static_cast<const Uint8*>(s->pixels) + py * s->pitch + px * s->format->BytesPerPixel;
  switch (s->format->BytesPerPixel) {
    case 1: return *p;
    case 2: {
      Uint16 v;
      std::memcpy(&v, p, 2);
      return v;
    }
    case 3:
      return SDL_BYTEORDER == SDL_LIL_ENDIAN ? (p[0] | p[1] << 8 | p[2] << 16)
                                             : (p[2] | p[1] << 8 | p[0] << 16);
    default: {
      Uint32 v;
      std::memcpy(&v, p, 4);
      return v;
    }
  }
}

static void rgb(SDL_Surface* s, int px, int py, Uint8* r, Uint8* g, Uint8* b) {
  SDL_GetRGB(readpixel(s, px, py), s->format, r, g, b);
}

// Colours on the 16-bit screen come back quantised to 5 and 6 bits.
static bool near(Uint8 a, Uint8 b) { return (a > b ? a - b : b - a) <= 8; }

// A cell starts at pitchx * col + left, pitchy * row + top: in font 1, column 2 of row 1 begins at
// (21, 20). key is the grey level of the sheet's background.
struct Sheet {
  SDL_Surface* img;
  Uint8 key;
  int left, top, pitchx, pitchy, w, h;
};

static Sheet sheet(int font) {
  switch (font) {
    case 1: return {textimg, 0, 1, 2, 10, 18, 10, 17};
    case 2: return {textimg2, 255, 1, 2, 10, 18, 10, 17};
    case 3: return {textklein, 0, 1, 1, 8, 13, 8, 13};
    case 4: return {textklein2, 255, 1, 1, 8, 13, 8, 13};
    default: return {textmini, 0, 1, 1, 4, 7, 4, 6};
  }
}

static bool cellshown(const Sheet& f, int col, int row, int px, int py) {
  if (!f.img || !screen) return false;
  SDL_LockSurface(screen);
  SDL_LockSurface(f.img);
  bool ok = true;
  // Counts the glyph pixels compared, so that a blank or wholly clipped cell is not taken as
  // shown.
  int glyph = 0;
  for (int gy = 0; gy < f.h && ok; gy++) {
    for (int gx = 0; gx < f.w && ok; gx++) {
      int sx = f.pitchx * col + f.left + gx, sy = f.pitchy * row + f.top + gy;
      int tx = px + gx, ty = py + gy;
      if (sx >= f.img->w || sy >= f.img->h || tx < 0 || ty < 0 || tx >= screen->w ||
          ty >= screen->h)
        continue;
      Uint8 r, g, b, sr, sg, sb;
      rgb(f.img, sx, sy, &r, &g, &b);
      if (r == f.key && g == f.key && b == f.key) continue;
      glyph++;
      rgb(screen, tx, ty, &sr, &sg, &sb);
      ok = near(r, sr) && near(g, sg) && near(b, sb);
    }
  }
  SDL_UnlockSurface(f.img);
  SDL_UnlockSurface(screen);
  return ok && glyph > 0;
}

bool textshown(int font, int px, int py, const char* text) {
  Sheet f = sheet(font);
  bool any = false;
  for (int i = 0; text[i] != '\0'; i++) {
    int col, row;
    // The position follows i even for unmapped bytes, which leave an unchecked gap: in font 3 the
    // third byte is looked for at px + 16.
    if (!fontcell(font, static_cast<unsigned char>(text[i]), &col, &row)) continue;
    any = true;
    if (!cellshown(f, col, row, px + i * f.pitchx, py)) return false;
  }
  return any;
}

bool smallcellshown(int col, int row, int px, int py) {
  return cellshown(sheet(3), col, row, px, py);
}

bool inked(int px, int py, int w, int h) {
  SDL_LockSurface(screen);
  bool any = false;
  for (int ty = py; ty < py + h && !any; ty++) {
    for (int tx = px; tx < px + w && !any; tx++) {
      Uint8 r, g, b;
      rgb(screen, tx, ty, &r, &g, &b);
      any = r != 0 || g != 0 || b != 0;
    }
  }
  SDL_UnlockSurface(screen);
  return any;
}

// No pixel is skipped as background, and each channel may differ by up to 8. The rectangle must
// lie within both surfaces, as nothing is clipped here.
bool imageshown(SDL_Surface* img, int px, int py, int w, int h) {
  if (!img) return false;
  SDL_LockSurface(screen);
  SDL_LockSurface(img);
  bool ok = true;
  for (int ty = 0; ty < h && ok; ty++) {
    for (int tx = 0; tx < w && ok; tx++) {
      Uint8 r, g, b, sr, sg, sb;
      rgb(img, tx, ty, &r, &g, &b);
      rgb(screen, px + tx, py + ty, &sr, &sg, &sb);
      ok = near(r, sr) && near(g, sg) && near(b, sb);
    }
  }
  SDL_UnlockSurface(img);
  SDL_UnlockSurface(screen);
  return ok;
}

bool matchesreference(const char* path) {
  std::string file = std::string(sourcedir()) + "/" + path;
  const char* update = std::getenv("ZUVIK_UPDATE_REFERENCE");
  if (update && std::strcmp(update, "1") == 0) return SDL_SaveBMP(screen, file.c_str()) == 0;
  SDL_Surface* reference = SDL_LoadBMP(file.c_str());
  if (!reference) {
    ADD_FAILURE() << "no reference screenshot " << file;
    return false;
  }
  // Sizes are compared first, so imageshown never reads past the smaller surface.
  bool ok = reference->w == screen->w && reference->h == screen->h &&
            imageshown(reference, 0, 0, reference->w, reference->h);
  SDL_FreeSurface(reference);
  return ok;
}
