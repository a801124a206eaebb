// Both plotters, driven through a session that never presses Select or the stick click:
// every frame's screen must match the recorded one, pixel for pixel. The record holds a
// 64-bit hash of each frame's 320 x 240 screen; set ZUVIK_WRITE_REFERENCE=1 to write it
// anew after a deliberate change of the drawing.
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "formula/rechne.h"
#include "gfx/font.h"
#include "plot/moreplotter.h"
#include "plot/plotter.h"
#include "plottest.h"

namespace {

const char* sourcedir() {
  const char* source = std::getenv("ZUVIK_SOURCE_DIR");
  return source ? source : ZUVIK_TEST_SOURCE_DIR;
}

class Unpressed : public PlotTest {
 protected:
  static void SetUpTestSuite() {
    PlotTest::SetUpTestSuite();
    char here[PATH_MAX];
    ASSERT_TRUE(getcwd(here, sizeof here));
    ASSERT_EQ(chdir(sourcedir()), 0);
    ASSERT_EQ(inittext(), 0);
    initimg();
    ASSERT_EQ(chdir(here), 0);
  }
};

std::uint64_t screenhash() {
  std::uint64_t h = 1469598103934665603ull;
  for (int y = 0; y < 240; y++) {
    const Uint8* row = static_cast<const Uint8*>(screen->pixels) + y * screen->pitch;
    for (int b = 0; b < 320 * 2; b++) h = (h ^ row[b]) * 1099511628211ull;
  }
  return h;
}

struct step {
  int button;  // -1: none; -2: switch the language
  int ticks;
};

// Every button the plotters' own steps use, held for one frame of `ticks` ticks, except
// the options screen (R), which runs a loop of its own.
const std::vector<step> session = {
    {-1, 1},         {BTN_RIGHT, 1},   {BTN_UPLEFT, 1}, {BTN_B, 1},        {BTN_Y, 1},
    {BTN_L, 1},      {BTN_RIGHT, 7},   {BTN_UP, 3},     {BTN_DOWNLEFT, 2}, {BTN_DOWNRIGHT, 9},
    {BTN_A, 1},      {BTN_RIGHT, 30},  {BTN_DOWN, 25},  {BTN_A, 1},        {-1, 1},
    {BTN_VOLUP, 1},  {BTN_LEFT, 12},   {BTN_B, 1},      {-2, 1},           {BTN_UPRIGHT, 40},
    {BTN_Y, 1},      {BTN_VOLDOWN, 1}, {BTN_L, 1},      {BTN_A, 1},        {BTN_DOWNRIGHT, 50},
    {BTN_A, 1},      {BTN_DOWN, 1},    {BTN_LEFT, 1},   {-2, 1},           {BTN_L, 1},
    {BTN_LEFT, 300}, {BTN_UP, 300},    {-1, 1},
};

std::vector<std::uint64_t> run(void (*input)(), void (*draw)()) {
  std::vector<std::uint64_t> hashes;
  neuplottern = 1;
  for (const step& s : session) {
    if (s.button == -2) sprache = !sprache;
    if (s.button >= 0) keys[s.button] = 1;
    thetime = s.ticks;
    input();
    draw();
    neuplottern = 0;
    if (s.button >= 0) keys[s.button] = 0;
    hashes.push_back(screenhash());
  }
  return hashes;
}

void setlabels(std::initializer_list<const char*> labels) { workingformula(labels); }

TEST_F(Unpressed, BothPlottersShowTheRecordedScreens) {
  setlabels({"x", "^", "2", "-", "2"});
  neuformel();
  setlabels({"sin", "(", "x", ")"});
  neuformel();
  setlabels({"sqr", "(", "x", ")"});
  neuformel();
  setlabels({"1", "/", "x"});
  neuformel();
  selected[3] = 0;
  std::vector<std::uint64_t> got = run(moremoveplotter, moredrawplotter);
  setlabels({"x", "^", "3", "-", "x"});
  vonx = -6, bisx = 6, vony = -6, bisy = 6, xx = 120, yy = 120, drawmode = 0, sprache = 0,
  movebreak = 1;
  std::vector<std::uint64_t> single = run(moveplotter, drawplotter);
  got.insert(got.end(), single.begin(), single.end());

  std::string path = std::string(sourcedir()) + "/tests/plot/reference/unpressed.txt";
  if (std::getenv("ZUVIK_WRITE_REFERENCE")) {
    std::ofstream out(path);
    for (std::uint64_t h : got) out << std::hex << h << "\n";
  }
  std::ifstream in(path);
  std::vector<std::uint64_t> want;
  std::string line;
  while (std::getline(in, line)) want.push_back(std::stoull(line, nullptr, 16));
  ASSERT_EQ(want.size(), got.size());
  for (size_t i = 0; i < got.size(); i++) EXPECT_EQ(got[i], want[i]) << "frame " << i;
}

}  // namespace
