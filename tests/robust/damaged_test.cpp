// Damaged save files: whatever "zuvik.dat" holds, the program takes it in and stays usable.
// The corpus is written by damaged.py into the folder named by ZUVIK_DAMAGED_CORPUS.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "edit/formelxy.h"
#include "formula/bank.h"
#include "formula/rechne.h"
#include "formula/syntax.h"
#include "formula/token.h"
#include "home/list.h"
#include "inprocess.h"
#include "shell/images.h"
#include "shell/loop.h"
#include "support/fresh.h"

namespace {

std::vector<std::pair<std::string, std::string>> corpus() {
  std::vector<std::pair<std::string, std::string>> files;
  const char* dir = ZUVIK_DAMAGED_CORPUS;
  if (!std::filesystem::is_directory(dir)) return files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    files.emplace_back(entry.path().filename().string(), bytes.str());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string fileof(const std::string& name) {
  for (auto& [n, bytes] : corpus())
    if (n == name) return bytes;
  return "";
}

void dropevents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
  }
}

// Presses a button on the formula list for one frame. A quit event waits in the queue, so a
// screen the button opens runs one frame and returns, as if the window had been closed.
void press(int button, bool show = true) {
  dropevents();
  SDL_Event quit = {};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  std::memset(keys, 0, sizeof keys);
  keys[button] = 1;
  thetime = 1;
  move();
  if (show) draw();
  dropevents();
  std::memset(keys, 0, sizeof keys);
}

class DamagedSave : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(startprogram(&why)) << why;
    started_ = true;
    freshstate();
  }
  void TearDown() override {
    if (started_) endprogram();
    freshstate();
    done = 0;
  }
  Workdir work_;
  bool started_ = false;
};

// The list's own promises: the highlight on a formula of the bank, and on screen.
::testing::AssertionResult listconsistent() {
  if (megaanzahl == 0) {
    if (selformel == 0 && dazu == 0) return ::testing::AssertionSuccess();
  } else if (selformel < megaanzahl && dazu <= selformel && selformel <= dazu + 11 && dazu >= 0) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "megaanzahl " << int(megaanzahl) << ", selformel "
                                       << int(selformel) << ", dazu " << dazu;
}

TEST_F(DamagedSave, EveryDamagedFileGivesABankTheListShowsAndThatSavesAndReadsBackTheSame) {
  auto files = corpus();
  ASSERT_GT(files.size(), 500u) << "no corpus: run damaged.py and set ZUVIK_DAMAGED_CORPUS";
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    freshstate();
    dazu = 0;
    work_.putsave(bytes);
    openformel();
    for (int i = 0; i < megaanzahl; i++) ASSERT_LE(allfanzahl[i], FORMEL_MAX) << "formula " << i;

    // The list shows every formula: down to the last one and back up, drawn once per page
    // of twelve rows (drawing is slow), so that every row is drawn.
    draw();
    for (int button : {BTN_DOWN, BTN_UP}) {
      int shown = dazu;
      for (int n = 0; n <= megaanzahl; n++) {
        press(button, false);
        ASSERT_TRUE(listconsistent());
        if (dazu - shown >= 12 || shown - dazu >= 12 || n == megaanzahl) {
          draw();
          shown = dazu;
        }
      }
    }
    press(BTN_VOLUP);
    press(BTN_SELECT);

    // Every formula can be shown, checked and, when it passes, evaluated.
    for (int i = 0; i < megaanzahl; i++) {
      getformel(static_cast<unsigned char>(i));
      sel = fanzahl;
      formelxy(0, 0);
      sel = 0;
      if (checkformel() == 0) {
        for (double at : {-6.0, 0.0, 1.0, 1e300, std::nan("")}) {
          ::x = at;
          rechne();
        }
      }
    }

    // What the program writes back is one whole file, and reading it gives the same bank. A
    // file the program could not have written is kept first, byte for byte.
    bool damaged = !bytes.empty() && !checksavefile("zuvik.dat");
    saveformel();
    ASSERT_EQ(takesavenotes(), damaged ? static_cast<int>(SAVE_KEPT_DAMAGED) : 0);
    if (damaged) {
      ASSERT_EQ(work_.getfile("zuvik.dat.damaged"), bytes);
      std::remove("zuvik.dat.damaged");
    }
    std::string written = work_.getsave();
    DecodedBank decoded;
    std::string why;
    ASSERT_TRUE(decodesave(written, &decoded, &why)) << why;
    ASSERT_EQ(decoded.formulas.size(), megaanzahl);
    for (size_t i = 0; i < decoded.formulas.size(); i++) {
      ASSERT_EQ(decoded.formulas[i].size(), allfanzahl[i]);
      ASSERT_EQ(decoded.colours[i], farben[i]);
      ASSERT_EQ(decoded.flags[i], selected[i]);
    }
    unsigned char count = megaanzahl;
    freshstate();
    openformel();
    ASSERT_EQ(megaanzahl, count);
    saveformel();
    ASSERT_EQ(work_.getsave(), written) << "saving what was read changed the file";
    // What is read as it stands is written back so (a colour out of range stays): such a file
    // is kept once more, and never again, however often it is read and saved.
    if (!checksavefile("zuvik.dat")) {
      ASSERT_EQ(work_.getfile("zuvik.dat.damaged"), written);
      freshstate();
      openformel();
      saveformel();
      ASSERT_EQ(takesavenotes(), 0);
      ASSERT_EQ(work_.getfile("zuvik.dat.damaged-2"), "");
      std::remove("zuvik.dat.damaged");
    }
    takesavenotes();
  }
}

// Each screen the list opens runs a frame with the bank of a damaged file: the editor and
// the calculator, the options (with the pan step the file gave) and the plotter.
TEST_F(DamagedSave, EveryScreenRunsWithABankFromADamagedFile) {
  const char* chosen[] = {"sound.dat",
                          "code-65535.dat",
                          "code-0.dat",
                          "value-nan.dat",
                          "value-huge.dat",
                          "value-int-edge.dat",
                          "colours-15-255.dat",
                          "flags-2-255.dat",
                          "setting-prozent-nan.dat",
                          "setting-prozent-inf.dat",
                          "setting-prozent-huge.dat",
                          "setting-prozent-tiny.dat",
                          "setting-prozent-zero.dat",
                          "setting-prozent-negative.dat",
                          "setting-drawmode-ffff.dat",
                          "setting-sprache-ffff.dat",
                          "tokens-1025.dat",
                          "bank-full.dat",
                          "random-count-00.dat",
                          "changed-000.dat"};
  for (const char* name : chosen) {
    SCOPED_TRACE(name);
    std::string bytes = fileof(name);
    ASSERT_FALSE(bytes.empty()) << "missing from the corpus";
    freshstate();
    dazu = 0;
    work_.putsave(bytes);
    openformel();
    // The first save's notice (the damaged file kept as a copy) is shown apart from the screens.
    saveformel();
    takesavenotes();
    std::remove("zuvik.dat.damaged");
    for (int i = 0; i < megaanzahl && i < 30; i++) {
      // Mark every formula, so the plotter gets all that pass the check.
      selected[i] = 1;
    }
    for (int button : {BTN_START, BTN_B, BTN_Y, BTN_R, BTN_A, BTN_DOWN, BTN_START, BTN_X}) {
      press(button);
      ASSERT_EQ(done, 0) << "a screen left the list's loop flag set";
      ASSERT_TRUE(listconsistent());
    }
  }
}

}  // namespace
