// Thin drawing helpers over SDL surfaces. No state of their own.
#pragma once
#include <SDL.h>

// Blits the whole image with its top-left corner at (x, y); SDL clips at the edges.
// A null image or destination draws nothing.
void drawimage(SDL_Surface* dst, int x, int y, SDL_Surface* img);
// Frees the surface; null does nothing.
void closeimage(SDL_Surface* img);
// The pixel value of the colour (r, g, b), each 0..255, in the surface's format; 0 without a
// surface.
Uint32 mapcolour(SDL_Surface* s, int r, int g, int b);
// Fills the rectangle with a pixel value in the surface's format; SDL clips it. Nothing
// without a surface or for a rectangle without width or height.
void fillrect(SDL_Surface* s, int x, int y, int w, int h, Uint32 colour);
// Fills the fixed rectangle 0, 0, 320 x 240 with a pixel value in the surface's format.
void eraseall(SDL_Surface* s, Uint32 colour);
// Writes a 24-bit pixel: `first` to byte 2, `second` to byte 1, `third` to byte 0 of the
// pixel. On the plot surface (red byte first) that shows red = third, blue = first.
// Pixels outside the surface are dropped.
void putpixel(SDL_Surface* s, int x, int y, unsigned char first, unsigned char second,
              unsigned char third);
// Writes a 16-bit pixel: `second` to byte 1, `third` to byte 0; `first` is not read.
// Pixels outside the surface are dropped.
void putpixel16(SDL_Surface* s, int x, int y, unsigned char first, unsigned char second,
                unsigned char third);
// Writes the 16-bit pixel value `colour` (already mapped for `s`) at (x, y); with
// `onlyblack`, only where the pixel is black, so that whatever is drawn there stays on top.
// 16-bit surfaces only; pixels outside the surface are dropped. The caller locks.
void setpixel16(SDL_Surface* s, int x, int y, Uint16 colour, bool onlyblack);
// Gives every pixel of the rectangle that is not black the colour (r, g, b) mapped for `s`:
// text drawn in one colour on black takes another. 16-bit surfaces only; pixels outside the
// surface are left out.
void tint(SDL_Surface* s, int x, int y, int w, int h, unsigned char r, unsigned char g,
          unsigned char b);
