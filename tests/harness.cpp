// Test main: every unit test runs headless on SDL's dummy video driver.
#include <gtest/gtest.h>

#include <cstdlib>

// Under LeakSanitizer. sdl12-compat never frees the video surface that SDL_SetVideoMode made,
// not even in SDL_Quit: that block is SDL's, not ours. It is told apart by the call to
// SDL_SetVideoMode in its stack, which only a full unwinding of every malloc shows (the
// libraries have no frame pointers); the tests allocate little, so that costs nothing.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
extern "C" const char* __lsan_default_suppressions() { return "leak:SDL_SetVideoMode\n"; }

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
