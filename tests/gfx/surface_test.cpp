// Pixel writers and image drawing on real SDL surfaces.
#include <gtest/gtest.h>

#include "gfx/surface.h"

namespace {

// Both surfaces start as null because TearDown also runs after a failed SetUp, and SDL_FreeSurface
// ignores null.
struct Surfaces : ::testing::Test {
  SDL_Surface* plot = nullptr;  // the plotters' layout: red byte first
  SDL_Surface* screen16 = nullptr;

  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    plot = SDL_CreateRGBSurface(0, 320, 240, 24, 0xFF, 0xFF00, 0xFF0000, 0);
    // Five bits of red, six of green and five of blue, with red at the top.
    screen16 = SDL_CreateRGBSurface(0, 320, 240, 16, 0xF800, 0x07E0, 0x001F, 0);
    ASSERT_TRUE(plot && screen16);
  }
  void TearDown() override {
    SDL_FreeSurface(plot);
    SDL_FreeSurface(screen16);
    SDL_Quit();
  }
};

// Does no bounds check, so the position must lie on the surface. The result points to the pixel's
// lowest byte.
Uint8* bytes(SDL_Surface* s, int x, int y) {
  return static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
}

void rgbat(SDL_Surface* s, int x, int y, Uint8* r, Uint8* g, Uint8* b) {
  Uint8* p = bytes(s, x, y);
  // Any surface that is not 3 bytes deep is read as 16-bit, which covers the two kinds used here.
  Uint32 v = s->format->BytesPerPixel == 3 ? (p[0] | (p[1] << 8) | (p[2] << 16))
                                           : *reinterpret_cast<Uint16*>(p);
  SDL_GetRGB(v, s->format, r, g, b);
}

TEST_F(Surfaces, PutpixelWritesItsBytesInReverseSoThePlotSurfaceShowsThemReversed) {
  putpixel(plot, 10, 20, 255, 0, 0);
  putpixel(plot, 11, 20, 0, 0, 255);
  putpixel(plot, 12, 20, 255, 0, 64);
  Uint8 r, g, b;
  rgbat(plot, 10, 20, &r, &g, &b);
  EXPECT_EQ((r << 16) | (g << 8) | b, 0x0000FF) << "255, 0, 0 shows blue";
  rgbat(plot, 11, 20, &r, &g, &b);
  EXPECT_EQ((r << 16) | (g << 8) | b, 0xFF0000) << "0, 0, 255 shows red";
  rgbat(plot, 12, 20, &r, &g, &b);
  // The third argument, 64, lands in byte 0, which the masks read as red, and the first, 255, in
  // byte 2, read as blue. That gives 0x4000FF.
  EXPECT_EQ((r << 16) | (g << 8) | b, 0x4000FF);
  EXPECT_EQ(bytes(plot, 12, 20)[2], 255);
  EXPECT_EQ(bytes(plot, 12, 20)[0], 64);
  // Neighbours stay untouched.
  EXPECT_EQ(bytes(plot, 13, 20)[0] | bytes(plot, 13, 20)[1] | bytes(plot, 13, 20)[2], 0);
}

// The third argument goes to the low byte and the second to the high byte, unconverted. The first
// is dropped, so 255, 255, 255 and 0, 255, 255 both store 0xFFFF.
TEST_F(Surfaces, Putpixel16StoresSecondAndThirdOnly) {
  putpixel16(screen16, 5, 6, 255, 255, 255);
  putpixel16(screen16, 7, 6, 0, 255, 255);
  putpixel16(screen16, 9, 6, 255, 0x12, 0x34);
  EXPECT_EQ(bytes(screen16, 5, 6)[0], 0xFF);
  EXPECT_EQ(bytes(screen16, 5, 6)[1], 0xFF);
  EXPECT_EQ(bytes(screen16, 7, 6)[0], 0xFF);
  EXPECT_EQ(bytes(screen16, 7, 6)[1], 0xFF);
  EXPECT_EQ(bytes(screen16, 9, 6)[0], 0x34);
  EXPECT_EQ(bytes(screen16, 9, 6)[1], 0x12);
}

TEST_F(Surfaces, PixelWritersDropPixelsOutsideTheSurface) {
  SDL_Surface* small = SDL_CreateRGBSurface(0, 4, 4, 24, 0xFF, 0xFF00, 0xFF0000, 0);
  // One step past each edge, where an off-by-one would show, and then far away, where the offset
  // would point well outside the pixel memory.
  const int outside[][2] = {{-1, 0}, {0, -1}, {4, 0}, {0, 4}, {100000, 3}, {2, -100000}};
  for (auto& p : outside) {
    putpixel(small, p[0], p[1], 1, 2, 3);
    // Scaled by 1000 so that 4 also falls outside the larger surface; the largest product, 100
    // million, still fits an int.
    putpixel16(screen16, p[0] * 1000, p[1] * 1000, 1, 2, 3);
  }
  for (int y = 0; y < 4; y++)
    for (int x = 0; x < 4; x++) EXPECT_EQ(bytes(small, x, y)[0], 0);
  // A null surface must simply be ignored.
  putpixel(nullptr, 0, 0, 1, 2, 3);
  putpixel(screen16, 0, 0, 1, 2, 3);  // wrong depth: dropped, not misread
  EXPECT_EQ(bytes(screen16, 0, 0)[0] | bytes(screen16, 0, 0)[1], 0);
  SDL_FreeSurface(small);
}

TEST_F(Surfaces, EraseallFillsTheFixedRectangleClippedToTheSurface) {
  Uint32 white = SDL_MapRGB(screen16->format, 255, 255, 255);
  eraseall(screen16, white);
  for (int y = 0; y < 240; y += 7)
    for (int x = 0; x < 320; x += 7)
      ASSERT_EQ(*reinterpret_cast<Uint16*>(bytes(screen16, x, y)), 0xFFFF);
  // Steps of 7 end at column 315 and row 238, so the last corner needs its own check.
  EXPECT_EQ(*reinterpret_cast<Uint16*>(bytes(screen16, 319, 239)), 0xFFFF);

  // Larger than 320 x 240 both ways, so the pixels just past column 319 and row 239 show where the
  // fill stops.
  SDL_Surface* big = SDL_CreateRGBSurface(0, 400, 300, 16, 0xF800, 0x07E0, 0x001F, 0);
  eraseall(big, white);
  EXPECT_EQ(*reinterpret_cast<Uint16*>(bytes(big, 319, 239)), 0xFFFF);
  EXPECT_EQ(*reinterpret_cast<Uint16*>(bytes(big, 320, 0)), 0)
      << "the rectangle does not follow the size";
  EXPECT_EQ(*reinterpret_cast<Uint16*>(bytes(big, 0, 240)), 0);
  SDL_FreeSurface(big);
}

TEST_F(Surfaces, DrawimageClipsAtTheEdgesAndIgnoresAMissingImage) {
  SDL_Surface* img = SDL_CreateRGBSurface(0, 10, 10, 16, 0xF800, 0x07E0, 0x001F, 0);
  SDL_FillRect(img, nullptr, 0xFFFF);
  drawimage(screen16, 315, -5, img);  // only the 5 x 5 lower-left part is visible
  for (int y = 0; y < 10; y++) {
    // Starting five columns left of the image and going on to row 9 also proves that nothing
    // spills past the visible part.
    for (int x = 310; x < 320; x++) {
      bool inside = x >= 315 && y < 5;
      EXPECT_EQ(*reinterpret_cast<Uint16*>(bytes(screen16, x, y)), inside ? 0xFFFF : 0)
          << x << "," << y;
    }
  }
  drawimage(screen16, 40000, 40000, img);  // far beyond SDL's 16-bit rectangles: nothing
  drawimage(screen16, -40000, 5, img);
  drawimage(screen16, 0, 0, nullptr);
  EXPECT_EQ(*reinterpret_cast<Uint16*>(bytes(screen16, 0, 0)), 0);
  SDL_FreeSurface(img);
}

}  // namespace
