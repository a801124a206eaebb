/*
 * Draws on SDL surfaces in two ways: whole images and rectangles go through SDL's own blit and
 * fill calls, while single pixels are written straight into surface memory. Every direct access
 * gets its address from one bounds and depth check, and a null result means the pixel is skipped.
 * Only the recolouring loop locks the surface itself; the single-pixel writers leave that to their
 * caller.
 */
#include "gfx/surface.h"

#include <cstring>

// An image 10 wide at x = -10 ends just before column 0, so equality already counts as off the
// surface.
void drawimage(SDL_Surface* dst, int x, int y, SDL_Surface* img) {
  // A missing image has no size to draw.
  if (!dst || !img) return;
  // SDL rectangles hold 16-bit positions; a position beyond them is off every surface anyway.
  if (x <= -img->w || y <= -img->h || x >= dst->w || y >= dst->h) return;
  SDL_Rect src = {0, 0, static_cast<Uint16>(img->w), static_cast<Uint16>(img->h)};
  SDL_Rect to = {static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(img->w),
                 static_cast<Uint16>(img->h)};
  SDL_BlitSurface(img, &src, dst, &to);
}

void closeimage(SDL_Surface* img) {
  if (img) SDL_FreeSurface(img);
}

Uint32 mapcolour(SDL_Surface* s, int r, int g, int b) {
  if (!s) return 0;
  return SDL_MapRGB(s->format, static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b));
}

void fillrect(SDL_Surface* s, int x, int y, int w, int h, Uint32 colour) {
  if (!s || w <= 0 || h <= 0) return;
  SDL_Rect r = {static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w),
                static_cast<Uint16>(h)};
  SDL_FillRect(s, &r, colour);
}

void eraseall(SDL_Surface* s, Uint32 colour) {
  if (!s) return;
  // The fixed 320 x 240 rectangle, whatever the surface's size; SDL clips it.
  SDL_Rect all = {0, 0, 320, 240};
  SDL_FillRect(s, &all, colour);
}

// Steps by pitch, not by width times bytes, because rows may be padded: with pitch 640 and 2
// bytes, (2, 1) lies at offset 644.
static Uint8* pixelat(SDL_Surface* s, int x, int y, int bytes) {
  if (!s || !s->pixels || s->format->BytesPerPixel != bytes) return nullptr;
  if (x < 0 || y < 0 || x >= s->w || y >= s->h) return nullptr;
  return static_cast<Uint8*>(s->pixels) + static_cast<long>(y) * s->pitch +
         static_cast<long>(x) * bytes;
}

void putpixel(SDL_Surface* s, int x, int y, unsigned char first, unsigned char second,
              unsigned char third) {
  Uint8* p = pixelat(s, x, y, 3);
  if (!p) return;
  p[2] = first;
  p[1] = second;
  p[0] = third;
}

void putpixel16(SDL_Surface* s, int x, int y, unsigned char, unsigned char second,
                unsigned char third) {
  Uint8* p = pixelat(s, x, y, 2);
  if (!p) return;
  p[1] = second;
  p[0] = third;
}

void setpixel16(SDL_Surface* s, int x, int y, Uint16 colour, bool onlyblack) {
  Uint8* p = pixelat(s, x, y, 2);
  if (!p) return;
  if (onlyblack) {
    Uint16 v;
    // Copied bytewise, since a Uint8 pointer promises no alignment for a Uint16 read.
    std::memcpy(&v, p, 2);
    if (v != static_cast<Uint16>(SDL_MapRGB(s->format, 0, 0, 0))) return;
  }
  std::memcpy(p, &colour, 2);
}

void tint(SDL_Surface* s, int x, int y, int w, int h, unsigned char r, unsigned char g,
          unsigned char b) {
  if (!s || s->format->BytesPerPixel != 2) return;
  Uint16 colour = static_cast<Uint16>(SDL_MapRGB(s->format, r, g, b));
  Uint16 black = static_cast<Uint16>(SDL_MapRGB(s->format, 0, 0, 0));
  bool lock = SDL_MUSTLOCK(s);
  // Locking comes before any address is taken, as the pixel pointer is only dependable while
  // locked.
  if (lock && SDL_LockSurface(s) != 0) return;
  for (int py = y; py < y + h; py++) {
    for (int px = x; px < x + w; px++) {
      Uint8* p = pixelat(s, px, py, 2);
      if (!p) continue;
      Uint16 v;
      std::memcpy(&v, p, 2);
      // Compares mapped values, so a dark shade that maps to the same 16 bits as black is left
      // alone too.
      if (v != black) std::memcpy(p, &colour, 2);
    }
  }
  if (lock) SDL_UnlockSurface(s);
}
