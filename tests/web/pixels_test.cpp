// The browser's SDL stand-in (web/sdl/pixels.h) against the real SDL on the host, on the same
// surfaces: its blits, fills, mapped colours and read-back channels must be SDL's, pixel for
// pixel, or the page would show other frames than the desktop.
#include "web/sdl/pixels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The three masks place the channels in a packed pixel. They also tell apart the two 24-bit
// formats, which hold red and blue at opposite ends.
struct Format {
  const char* name;
  int depth;
  Uint32 r, g, b;
};

// The formats the program's surfaces come in: the screen, the bitmaps and the PNG badge.
constexpr Format formats[] = {
    {"RGB 565", 16, 0xF800, 0x07E0, 0x001F},
    {"BMP 24-bit", 24, 0xFF0000, 0x00FF00, 0x0000FF},
    {"PNG 24-bit", 24, 0x0000FF, 0x00FF00, 0xFF0000},
};

// SDL is started and shut down around each test, so no video state passes from one to the next.
class StandIn : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError(); }
  void TearDown() override { SDL_Quit(); }

  // The last argument is the alpha mask. With 0 there is no alpha channel, and a mapped colour
  // consists of its r, g and b bits alone. The caller frees the surface and must check for null
  // first.
  static SDL_Surface* make(const Format& f, int w, int h) {
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, f.depth, f.r, f.g, f.b, 0);
  }
  // Fills every byte from a fixed sequence; every seventh pixel is `key`.
  static void scribble(SDL_Surface* s, Uint32 seed, Uint32 key) {
    int bytes = s->format->BytesPerPixel;
    for (int y = 0; y < s->h; y++) {
      Uint8* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
      for (int x = 0; x < s->w; x++) {
        // A linear congruential step that relies on unsigned wraparound. Its low bits repeat after
        // very few steps (the lowest one just alternates), so the pixel below is taken from bit 5
        // upwards.
        seed = seed * 1103515245u + 12345u;
        Uint32 mask = s->format->Rmask | s->format->Gmask | s->format->Bmask;
        // Key pixels lie on diagonals, so a 17-pixel row holds two or three of them at places that
        // shift from row to row. The mask keeps the other values within the bits the format uses.
        writepixel(row + x * bytes, bytes, (x + y) % 7 == 0 ? key : (seed >> 5) & mask);
      }
    }
  }
  // How many pixels of two surfaces of one size and format differ.
  static int differing(const SDL_Surface* a, const SDL_Surface* b) {
    // Only pixels are compared, each surface stepping by its own pitch, so padding at the end of a
    // row can't count as a difference. The pixel size is taken from a and must hold for b too.
    int n = 0, bytes = a->format->BytesPerPixel;
    for (int y = 0; y < a->h; y++)
      for (int x = 0; x < a->w; x++)
        if (std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch + x * bytes,
                        static_cast<const Uint8*>(b->pixels) + y * b->pitch + x * bytes,
                        bytes) != 0)
          n++;
    return n;
  }
};

// For every pair of formats, keyed and not, the same blit runs once through SDL and once through
// blitpixels onto equal backgrounds. The 17 x 13 source meets each edge of the 40 x 30
// destination: at (30, 20) just 10 x 10 pixels fit, and at (-5, -3) 12 x 10 remain. Where `whole`
// is set, `from` is ignored and a null rectangle is passed.
TEST_F(StandIn, BlitsLikeSDLBetweenEveryFormatWithAndWithoutAColourKeyAndClipped) {
  struct Place {
    const char* what;
    bool whole;
    SDL_Rect from;
    Sint16 x, y;
  } places[] = {
      {"whole, at the corner", true, {0, 0, 0, 0}, 0, 0},
      {"whole, off the top left", true, {0, 0, 0, 0}, -5, -3},
      {"whole, off the bottom right", true, {0, 0, 0, 0}, 30, 20},
      {"part, inside", false, {2, 3, 7, 5}, 4, 6},
      {"part, reaching out of the source", false, {-2, -1, 30, 30}, 1, 1},
      {"part, off the left", false, {3, 2, 10, 8}, -4, 2},
      {"nothing left", false, {3, 2, 10, 8}, 50, 2},
  };
  for (const Format& sf : formats) {
    for (const Format& df : formats) {
      for (int keyed = 0; keyed <= 1; keyed++) {
        for (const Place& p : places) {
          SCOPED_TRACE(std::string(sf.name) + " onto " + df.name + (keyed ? ", keyed, " : ", ") +
                       p.what);
          SDL_Surface* src = make(sf, 17, 13);
          SDL_Surface* real = make(df, 40, 30);
          SDL_Surface* ours = make(df, 40, 30);
          ASSERT_TRUE(src && real && ours);
          // Black maps to 0 in all three formats, so the key is also a colour the scribbled source
          // is sure to contain.
          Uint32 key = SDL_MapRGB(src->format, 0, 0, 0);
          scribble(src, 7, key);
          // The background is noise rather than one colour, so a pixel that should have stayed
          // untouched shows up when it is overwritten.
          scribble(real, 99, 0);
          // Copying whole rows, padding included, needs equal pitches. Both surfaces come from the
          // same format and size.
          std::memcpy(ours->pixels, real->pixels, static_cast<size_t>(real->pitch) * real->h);
          // SDL reads the key from the surface, so it must be set before the blit. blitpixels gets
          // it as arguments instead.
          if (keyed) SDL_SetColorKey(src, SDL_SRCCOLORKEY, key);
          // Only the position matters on the way in. Both blits overwrite the zero sizes with the
          // clipped rectangle, which is compared below.
          SDL_Rect a = {p.x, p.y, 0, 0}, b = a;
          // SDL 1.2 clips the source rectangle it is given in place.
          SDL_Rect from = p.from;
          ASSERT_EQ(SDL_BlitSurface(src, p.whole ? nullptr : &from, real, &a), 0);
          ASSERT_EQ(blitpixels(src, p.whole ? nullptr : &p.from, ours, &b, keyed != 0, key), 0);
          EXPECT_EQ(differing(ours, real), 0);
          EXPECT_EQ(std::to_string(b.x) + "," + std::to_string(b.y) + " " + std::to_string(b.w) +
                        "x" + std::to_string(b.h),
                    std::to_string(a.x) + "," + std::to_string(a.y) + " " + std::to_string(a.w) +
                        "x" + std::to_string(a.h));
          SDL_FreeSurface(src);
          SDL_FreeSurface(real);
          SDL_FreeSurface(ours);
        }
      }
    }
  }
}

TEST_F(StandIn, FillsMapsAndReadsColoursLikeSDL) {
  const Uint8 colours[][3] = {{0, 0, 0},    {255, 255, 255}, {255, 200, 64},
                              {18, 24, 42}, {7, 3, 250},     {128, 129, 127}};
  // Clipped to 40 x 30, these leave 7 x 6 at the top left corner, 35 x 26, nothing at all (width
  // 0) and 2 x 2 at the bottom right.
  SDL_Rect rects[] = {{-3, -2, 10, 8}, {5, 4, 100, 100}, {2, 2, 0, 3}, {38, 28, 5, 5}};
  for (const Format& f : formats) {
    SCOPED_TRACE(f.name);
    SDL_Surface* real = make(f, 40, 30);
    SDL_Surface* ours = make(f, 40, 30);
    ASSERT_TRUE(real && ours);
    for (const auto& c : colours) {
      // SDL's own mapped value feeds both readers, so a packing error can't hide a widening error.
      // In RGB 565, (255, 200, 64) packs to 31, 50, 8, which is 0xFE48, and reads back as (255,
      // 202, 65).
      Uint32 mapped = SDL_MapRGB(real->format, c[0], c[1], c[2]);
      EXPECT_EQ(packpixel(ours->format, c[0], c[1], c[2]), mapped);
      Uint8 r, g, b;
      SDL_GetRGB(mapped, real->format, &r, &g, &b);
      const SDL_PixelFormat* o = ours->format;
      EXPECT_EQ(channel(mapped, o->Rmask, o->Rshift, o->Rloss), r);
      EXPECT_EQ(channel(mapped, o->Gmask, o->Gshift, o->Gloss), g);
      EXPECT_EQ(channel(mapped, o->Bmask, o->Bshift, o->Bloss), b);
    }
    for (SDL_Rect& rect : rects) {
      // SDL_FillRect may clip the rectangle it is given in place, so it gets a copy and fillpixels
      // still sees the unclipped one.
      SDL_Rect copy = rect;
      Uint32 colour = SDL_MapRGB(real->format, 255, 200, 64);
      SDL_FillRect(real, &copy, colour);
      fillpixels(ours, &rect, colour);
    }
    fillpixels(ours, nullptr, SDL_MapRGB(real->format, 1, 2, 3));
    SDL_FillRect(real, nullptr, SDL_MapRGB(real->format, 1, 2, 3));
    EXPECT_EQ(differing(ours, real), 0);
    SDL_FreeSurface(real);
    SDL_FreeSurface(ours);
  }
}

TEST(StandInMasks, ShiftAndLossOfEveryChannelMask) {
  struct Case {
    Uint32 mask;
    Uint8 shift, loss;
  } cases[] = {{0xF800, 11, 3},   {0x07E0, 5, 2},   {0x001F, 0, 3},
               {0xFF0000, 16, 0}, {0x0000FF, 0, 0}, {0, 0, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    // No case expects 99, so an output that channelmask leaves unwritten fails the test. That
    // matters most for the zero mask, which must still give 0 and 8.
    Uint8 shift = 99, loss = 99;
    channelmask(c.mask, &shift, &loss);
    EXPECT_EQ(shift, c.shift);
    EXPECT_EQ(loss, c.loss);
  }
}

}  // namespace
