// Test main: every unit test runs headless on SDL's dummy video driver, in a working
// directory of its own, so that tests run side by side never share a save file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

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

  char dir[] = "/tmp/zuvik-test-XXXXXX";
  if (!mkdtemp(dir) || chdir(dir) != 0) return 2;
  int result = RUN_ALL_TESTS();
  if (chdir("/") == 0) {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  return result;
}
