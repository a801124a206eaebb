// The pixel work of the browser's SDL stand-in: reading and writing pixels of 2, 3 or 4 bytes,
// widening and narrowing colour channels, filling and blitting, all as SDL 1.2 does them on the
// desktop, so that every frame in the browser is the desktop's frame. Plain functions over
// SDL_Surface and SDL_PixelFormat as SDL's headers declare them: the same code runs on the
// host against surfaces of the real SDL, which is how its tests compare the two.
#pragma once
#include <SDL.h>

// The pixel of `bytes` (2..4) bytes at p, little-endian.
Uint32 readpixel(const Uint8* p, int bytes);
void writepixel(Uint8* p, int bytes, Uint32 v);
// Shift and loss (8 minus the bits) of a channel mask, as SDL_PixelFormat holds them.
void channelmask(Uint32 mask, Uint8* shift, Uint8* loss);
// The 8-bit channel of `pixel` for a mask: a channel of fewer bits scaled to 0..255 and rounded
// down, as SDL widens it (a 5-bit 16 becomes 131).
Uint8 channel(Uint32 pixel, Uint32 mask, Uint8 shift, Uint8 loss);
// The pixel of format f for 8-bit r, g, b: narrowing drops the low bits, as SDL_MapRGB does.
Uint32 packpixel(const SDL_PixelFormat* f, Uint8 r, Uint8 g, Uint8 b);
// Fills `rect` (null: all) of dst, clipped to dst, with `colour`.
void fillpixels(SDL_Surface* dst, const SDL_Rect* rect, Uint32 colour);
// SDL_UpperBlit's work: clips like SDL 1.2 (the source rectangle, which moves the destination by
// what it loses on the left and top, then the destination's clip rectangle), writes the clipped
// rectangle back into *dstrect (0 x 0 when nothing is left), and copies pixel by pixel, converting between formats,
// skipping source pixels equal to `key` when `keyed`. -1 for a missing surface, else 0.
int blitpixels(SDL_Surface* src, const SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect,
               bool keyed, Uint32 key);
