// The command line and the window's enlargement.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "shell/cmdline.h"
#include "shell/loop.h"

namespace {

// Runs commandline on the words (argv[0] first), from the default options.
int parse(std::vector<std::string> words) {
  // The options live in globals (winscale, fullscreen, keeptaps), so without this reset a scale
  // set by one case would still stand in the next.
  cmdlinereset();
  std::vector<char*> argv;
  // The pointers lead into the by-value copy of the words, which stays unchanged in size until the
  // call returns.
  for (std::string& w : words) argv.push_back(w.data());
  // The closing null is not counted: three words give argc 3 and an argv of four entries.
  argv.push_back(nullptr);
  return commandline(static_cast<int>(words.size()), argv.data());
}

TEST(CommandLine, OptionsSetTheWindowAndEveryOtherWordEndsWithStatus2) {
  struct Case {
    std::vector<std::string> words;
    // Status -1 lets the program go on, 0 ends it after help or version, 2 refuses the words.
    // Scale 0 means none was asked for; rows without a fifth value expect taps 0.
    int status, scale, full, taps = 0;
  } cases[] = {
      {{"zuvik"}, -1, 0, 0},  // no option: nothing changes
      {{"zuvik", "--scale", "3"}, -1, 3, 0},
      {{"zuvik", "--scale=1"}, -1, 1, 0},
      {{"zuvik", "--scale", "16", "--fullscreen"}, -1, 16, 1},
      {{"zuvik", "--fullscreen"}, -1, 0, 1},
      {{"zuvik", "--keep-taps"}, -1, 0, 0, 1},
      {{"zuvik", "--keep-taps", "--scale", "2"}, -1, 2, 0, 1},
      {{"zuvik", "--keep-taps=1"}, 2, 0, 0},
      {{"zuvik", "--scale", "2", "--scale", "4"}, -1, 4, 0},  // the last one counts
      {{"zuvik", "--help"}, 0, 0, 0},
      {{"zuvik", "-h"}, 0, 0, 0},
      {{"zuvik", "--version"}, 0, 0, 0},
      {{"zuvik", "--bogus"}, 2, 0, 0},
      {{"zuvik", "--"}, 2, 0, 0},
      {{"zuvik", "-"}, 2, 0, 0},
      {{"zuvik", "plot"}, 2, 0, 0},
      {{"zuvik", "--scale"}, 2, 0, 0},
      {{"zuvik", "--scale", "0"}, 2, 0, 0},
      {{"zuvik", "--scale", "17"}, 2, 0, 0},
      {{"zuvik", "--scale", "-2"}, 2, 0, 0},
      {{"zuvik", "--scale", "2.5"}, 2, 0, 0},
      {{"zuvik", "--scale", "99999999999999999999"}, 2, 0, 0},
      {{"zuvik", "--scale="}, 2, 0, 0},
      {{"zuvik", "--scales", "2"}, 2, 0, 0},
      {{"zuvik", "--fullscreen", "--version"}, 0, 0, 1},  // --version ends at once
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& w : c.words) line += w + " ";
    SCOPED_TRACE(line);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int status = parse(c.words);
    // Both captures end before the first check, since a failure message printed earlier would land
    // in the captured text.
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, c.status);
    // The option columns count only in rows that go on; after status 0 or 2 the globals are not
    // compared.
    if (status == -1) {
      EXPECT_EQ(winscale, c.scale);
      EXPECT_EQ(fullscreen, c.full);
      EXPECT_EQ(keeptaps, c.taps);
    }
    // Help and version go to standard output, complaints to standard error, and nothing else speaks.
    EXPECT_EQ(out.empty(), status != 0);
    EXPECT_EQ(err.empty(), status != 2);
  }
}

TEST(CommandLine, VersionIsTheOneTheFormulaListShows) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(parse({"zuvik", "--version"}), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Zuvik Version 1.21\n");
}

// The picture is 320x240 and the smaller of the two whole quotients limits the scale: 1920x1080
// gives 6 and 4, so a wanted 5 becomes 4. Wanted 0 picks at most 2 in a window but the largest fit
// in full screen. With a size of 0x0 a wanted 4 is kept, and wanted 0 gives 1.
TEST(WindowScale, TwiceWhereItFitsNeverMoreThanFitsNeverBelowOne) {
  struct Case {
    int wanted, full, w, h, scale;
  } cases[] = {
      {0, 0, 1920, 1080, 2}, {0, 0, 640, 480, 2},   {0, 0, 639, 480, 1},   {0, 0, 640, 479, 1},
      {0, 0, 320, 240, 1},   {0, 0, 100, 100, 1},   {0, 0, 0, 0, 1},       {0, 0, -1, 768, 1},
      {1, 0, 1920, 1080, 1}, {3, 0, 1920, 1080, 3}, {5, 0, 1920, 1080, 4}, {16, 0, 1280, 720, 3},
      {4, 0, 0, 0, 4},       {0, 1, 1920, 1080, 4}, {0, 1, 3840, 2160, 9}, {0, 1, 320, 240, 1},
      {2, 1, 1920, 1080, 2}, {0, 1, 0, 0, 1},       {7, 1, 200, 200, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.wanted) + (c.full ? " full " : " ") + std::to_string(c.w) + "x" +
                 std::to_string(c.h));
    EXPECT_EQ(pickscale(c.wanted, c.full, c.w, c.h), c.scale);
  }
}

}  // namespace
