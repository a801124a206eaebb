// The enlarged window: the program draws into a 320 x 240 frame, and showing it fills the
// window with each pixel as a k x k block, nothing smoothed.
#include <gtest/gtest.h>

#include "shell/cmdline.h"
#include "shell/platform.h"

namespace {

Uint16 pixelat(SDL_Surface* s, int x, int y) {
  return reinterpret_cast<const Uint16*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
}

class Window : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError(); }
  void TearDown() override {
    cmdlinereset();
    SDL_Quit();
  }
};

TEST_F(Window, EachScaleShowsAnExactEnlargementOfTheFrame) {
  for (int k = 1; k <= 3; k++) {
    SCOPED_TRACE(k);
    winscale = k;
    SDL_Surface* frame = openwindow();
    ASSERT_NE(frame, nullptr) << SDL_GetError();
    SDL_Surface* window = SDL_GetVideoSurface();
    ASSERT_NE(window, nullptr);
    // The program's drawing surface keeps the console's size and depth at every scale.
    EXPECT_EQ(frame->w, 320);
    EXPECT_EQ(frame->h, 240);
    EXPECT_EQ(frame->format->BitsPerPixel, 16);
    EXPECT_EQ(window->w, 320 * k);
    EXPECT_EQ(window->h, 240 * k);
    EXPECT_EQ(frame == window, k == 1);  // the native size draws straight into the window
    // A pattern in which every pixel differs from its neighbours, so a shifted, smoothed or
    // misplaced block shows.
    for (int y = 0; y < 240; y++) {
      Uint16* row =
          reinterpret_cast<Uint16*>(static_cast<Uint8*>(frame->pixels) + y * frame->pitch);
      for (int x = 0; x < 320; x++) row[x] = static_cast<Uint16>((x * 37 + y * 1009 + k) & 0xFFFF);
    }
    showframe(frame);
    int wrong = 0;
    for (int y = 0; y < 240 * k && wrong < 5; y++) {
      for (int x = 0; x < 320 * k && wrong < 5; x++) {
        if (pixelat(window, x, y) != pixelat(frame, x / k, y / k)) {
          ADD_FAILURE() << "window pixel (" << x << ", " << y << ")";
          wrong++;
        }
      }
    }
  }
}

TEST_F(Window, ShowingAnotherSurfaceLeavesTheWindowAlone) {
  winscale = 2;
  SDL_Surface* frame = openwindow();
  ASSERT_NE(frame, nullptr);
  SDL_Surface* window = SDL_GetVideoSurface();
  SDL_FillRect(window, nullptr, 0x1234);
  SDL_FillRect(frame, nullptr, 0xFFFF);
  SDL_Surface* other = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, 16, 0xF800, 0x07E0, 0x001F, 0);
  ASSERT_NE(other, nullptr);
  showframe(other);
  SDL_FreeSurface(other);
  EXPECT_EQ(pixelat(window, 639, 479), 0x1234);
  showframe(frame);
  EXPECT_EQ(pixelat(window, 639, 479), 0xFFFF);
}

}  // namespace
