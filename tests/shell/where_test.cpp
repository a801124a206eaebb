// Where an installed copy looks for its data and keeps its bank.
#include "shell/where.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

namespace {

// The result keeps everything before the last slash and goes up with a literal "..", so the
// executable's folder need not be called "bin".
TEST(Where, TheShareFolderLiesBesideTheExecutablesFolder) {
  char out[64];
  ASSERT_TRUE(sharefolder("/usr/bin/zuvik", out, sizeof out));
  EXPECT_STREQ(out, "/usr/bin/../share/zuvik");
  ASSERT_TRUE(sharefolder("/opt/z/bin/zuvik", out, sizeof out));
  EXPECT_STREQ(out, "/opt/z/bin/../share/zuvik");
  ASSERT_TRUE(sharefolder("build/zuvik", out, sizeof out));
  EXPECT_STREQ(out, "build/../share/zuvik");
  EXPECT_FALSE(sharefolder("zuvik", out, sizeof out));  // no folder to go from
  EXPECT_FALSE(sharefolder(nullptr, out, sizeof out));
  // The folder part alone has 57 characters, so a size of 32 must be refused rather than cut the
  // path short.
  EXPECT_FALSE(
      sharefolder("/a/very/long/folder/name/that/does/not/fit/the/buffer/bin/zuvik", out, 32));
}

// An empty or relative first value counts as unset and leaves the choice to the second; an empty
// second value counts as missing.
TEST(Where, TheBankFolderFollowsXdgDataHomeWhenItIsAbsoluteElseHome) {
  struct Case {
    const char *xdg, *home, *folder;
  } cases[] = {
      {"/data/u", "/home/u", "/data/u/zuvik"},
      {nullptr, "/home/u", "/home/u/.local/share/zuvik"},
      {"", "/home/u", "/home/u/.local/share/zuvik"},
      {"relative/path", "/home/u", "/home/u/.local/share/zuvik"},
      {"/data/u", nullptr, "/data/u/zuvik"},
      {nullptr, nullptr, nullptr},
      {nullptr, "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
    char out[256];
    bool found = bankfolder(c.xdg, c.home, out, sizeof out);
    EXPECT_EQ(found, c.folder != nullptr);
    if (found && c.folder) {
      EXPECT_STREQ(out, c.folder);
    }
  }
  // 21 characters of folder, 6 for "/zuvik" and the terminator need 28 bytes, more than the 16
  // here.
  char small[16];
  EXPECT_FALSE(bankfolder("/a/rather/long/folder", nullptr, small, sizeof small));
}

TEST(Where, MakeFolderCreatesTheMissingParentsAndFailsOnAFileInTheWay) {
  // The harness runs each test binary in a fresh folder of its own.
  EXPECT_TRUE(makefolder("one/two/three"));
  struct stat st;
  ASSERT_EQ(stat("one/two/three", &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  // The mask drops the file type bits and leaves the permissions: the owner alone may enter.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(makefolder("one/two/three"));  // already there
  EXPECT_TRUE(makefolder("one/two/three/"));
  std::FILE* f = std::fopen("one/file", "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  // A path that exists counts as success only if it is a folder.
  EXPECT_FALSE(makefolder("one/file"));
  EXPECT_FALSE(makefolder("one/file/below"));
}

}  // namespace
