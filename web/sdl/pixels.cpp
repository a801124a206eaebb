/*
 * Converts, fills and copies pixels directly in surface memory. A blit first clips its rectangles,
 * then takes each pixel through readpixel, channel for r, g and b, packpixel and writepixel; a
 * fill writes a value that is already packed. Widening and narrowing both depend on the shift and
 * loss in the surface's format, which must match its masks, as channelmask derives them. Nothing
 * is kept between calls.
 */
#include "web/sdl/pixels.h"

Uint32 readpixel(const Uint8* p, int bytes) {
  switch (bytes) {
    case 2: return p[0] | (p[1] << 8);
    case 3: return p[0] | (p[1] << 8) | (p[2] << 16);
    // The cast matters for the top byte: as a promoted int, a value of 128 or more would be
    // shifted into the sign bit.
    default: return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<Uint32>(p[3]) << 24);
  }
}

void writepixel(Uint8* p, int bytes, Uint32 v) {
  p[0] = v & 0xFF;
  p[1] = (v >> 8) & 0xFF;
  if (bytes > 2) p[2] = (v >> 16) & 0xFF;
  if (bytes > 3) p[3] = (v >> 24) & 0xFF;
}

void channelmask(Uint32 mask, Uint8* shift, Uint8* loss) {
  *shift = 0;
  *loss = 8;
  // Without this return the loop below would never find a set bit and would not end.
  if (!mask) return;
  while (!(mask & 1u)) {
    mask >>= 1;
    (*shift)++;
  }
  // Counts the unbroken run of ones: 0x07E0 is shifted five times, then gives 6 bits and a loss of
  // 2.
  int bits = 0;
  while (mask & 1u) {
    mask >>= 1;
    bits++;
  }
  *loss = static_cast<Uint8>(bits >= 8 ? 0 : 8 - bits);
}

Uint8 channel(Uint32 pixel, Uint32 mask, Uint8 shift, Uint8 loss) {
  Uint32 v = (pixel & mask) >> shift;
  if (loss == 0) return static_cast<Uint8>(v);
  // With no bits in the channel, top would be 0 and the division below would fail.
  if (loss >= 8) return 0;
  Uint32 top = (1u << (8 - loss)) - 1;
  return static_cast<Uint8>(v * 255 / top);
}

Uint32 packpixel(const SDL_PixelFormat* f, Uint8 r, Uint8 g, Uint8 b) {
  return (static_cast<Uint32>(r >> f->Rloss) << f->Rshift) |
         (static_cast<Uint32>(g >> f->Gloss) << f->Gshift) |
         (static_cast<Uint32>(b >> f->Bloss) << f->Bshift);
}

void fillpixels(SDL_Surface* dst, const SDL_Rect* rect, Uint32 colour) {
  int x0 = 0, y0 = 0, x1 = dst->w, y1 = dst->h;
  if (rect) {
    x0 = rect->x > 0 ? rect->x : 0;
    y0 = rect->y > 0 ? rect->y : 0;
    // The right edge uses the unclipped x: a rectangle at -3 of width 10 ends at column 7, not 10.
    x1 = rect->x + rect->w < dst->w ? rect->x + rect->w : dst->w;
    y1 = rect->y + rect->h < dst->h ? rect->y + rect->h : dst->h;
  }
  int bytes = dst->format->BytesPerPixel;
  for (int y = y0; y < y1; y++) {
    Uint8* p = static_cast<Uint8*>(dst->pixels) + y * dst->pitch + x0 * bytes;
    for (int x = x0; x < x1; x++, p += bytes) writepixel(p, bytes, colour);
  }
}

int blitpixels(SDL_Surface* src, const SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect,
               bool keyed, Uint32 key) {
  if (!src || !dst) return -1;
  int dx = dstrect ? dstrect->x : 0, dy = dstrect ? dstrect->y : 0;
  // The source rectangle within the source; what it loses on the left or top moves the
  // destination along with it.
  int sx = 0, sy = 0, w = src->w, h = src->h;
  if (srcrect) {
    sx = srcrect->x;
    sy = srcrect->y;
    w = srcrect->w;
    h = srcrect->h;
    if (sx < 0) {
      w += sx;
      dx -= sx;
      sx = 0;
    }
    if (sy < 0) {
      h += sy;
      dy -= sy;
      sy = 0;
    }
    // A start beyond the source makes w zero or negative. It stays so until the test for `any`.
    if (w > src->w - sx) w = src->w - sx;
    if (h > src->h - sy) h = src->h - sy;
  }
  // Then within the destination's clip rectangle.
  const SDL_Rect& clip = dst->clip_rect;
  // Cutting the left side advances the source equally: dx -4, sx 3, w 10 become 0, 7, 6.
  if (clip.x - dx > 0) {
    w -= clip.x - dx;
    sx += clip.x - dx;
    dx = clip.x;
  }
  if (clip.y - dy > 0) {
    h -= clip.y - dy;
    sy += clip.y - dy;
    dy = clip.y;
  }
  if (dx + w - clip.x - clip.w > 0) w -= dx + w - clip.x - clip.w;
  if (dy + h - clip.y - clip.h > 0) h -= dy + h - clip.y - clip.h;
  bool any = w > 0 && h > 0;
  // Written before the early return, so the caller also learns of an empty result.
  if (dstrect) {
    dstrect->x = static_cast<Sint16>(dx);
    dstrect->y = static_cast<Sint16>(dy);
    dstrect->w = static_cast<Uint16>(any ? w : 0);
    dstrect->h = static_cast<Uint16>(any ? h : 0);
  }
  if (!any) return 0;
  const SDL_PixelFormat* sf = src->format;
  const SDL_PixelFormat* df = dst->format;
  // Bits outside the three channels are ignored when matching the key.
  Uint32 rgbmask = sf->Rmask | sf->Gmask | sf->Bmask;
  Uint32 keyrgb = key & rgbmask;
  int sb = sf->BytesPerPixel, db = df->BytesPerPixel;
  for (int y = 0; y < h; y++) {
    const Uint8* sp = static_cast<const Uint8*>(src->pixels) + (sy + y) * src->pitch + sx * sb;
    Uint8* dp = static_cast<Uint8*>(dst->pixels) + (dy + y) * dst->pitch + dx * db;
    for (int x = 0; x < w; x++, sp += sb, dp += db) {
      Uint32 p = readpixel(sp, sb);
      if (keyed && (p & rgbmask) == keyrgb) continue;
      Uint8 r = channel(p, sf->Rmask, sf->Rshift, sf->Rloss);
      Uint8 g = channel(p, sf->Gmask, sf->Gshift, sf->Gloss);
      Uint8 b = channel(p, sf->Bmask, sf->Bshift, sf->Bloss);
      writepixel(dp, db, packpixel(df, r, g, b));
    }
  }
  return 0;
}
