// Test main: every unit test runs headless on SDL's dummy video driver, in a working
// directory of its own, so that tests run side by side never share a save file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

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
