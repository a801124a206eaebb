// The formula bank and its save file "zuvik.dat".
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "formula_helpers.h"

namespace {

using Bytes = std::vector<unsigned char>;

using BankTest = FormulaTest;

// Appends the formula `text` to the bank.
void bankformula(const std::string& text) {
  tippe(text);
  neuformel();
}

TEST_F(BankTest, AppendingGivesTheNextColourAndMarksForPlotting) {
  const struct {
    int n;
    int colour;
  } colours[] = {{0, 9}, {1, 10}, {5, 14}, {6, 0}, {20, 14}, {21, 0}, {254, 8}};
  for (int n = 0; n < 255; n++) bankformula(n % 2 ? "x" : "x + 1");
  EXPECT_EQ(megaanzahl, 255);
  EXPECT_EQ(selformel, 254);
  for (const auto& row : colours) {
    SCOPED_TRACE(row.n);
    EXPECT_EQ(farben[row.n], row.colour);
    EXPECT_EQ(selected[row.n], 1);
    EXPECT_EQ(allfanzahl[row.n], row.n % 2 ? 1 : 3);
  }
  EXPECT_EQ(allformel[254 * 1024 + 2], T_ZAHL);
  EXPECT_EQ(allzahlen[254 * 1024 + 2], 1.0);
}

TEST_F(BankTest, AFullBankStoresNothing) {
  for (int n = 0; n < 255; n++) bankformula("x");
  selformel = 17;
  selected[254] = 0;
  bankformula("sin ( x )");
  EXPECT_EQ(megaanzahl, 255);
  EXPECT_EQ(selformel, 17);
  EXPECT_EQ(selected[254], 0);
  EXPECT_EQ(allfanzahl[254], 1);
}

TEST_F(BankTest, GetAndSetCopyTheWholeFormula) {
  bankformula("1.25 * x");
  bankformula("sin ( x )");
  stellen[0] = 2;
  tippe("2 + 3 + 4 + 5");  // longer than formula 0
  getformel(0);
  EXPECT_EQ(fanzahl, 3);
  EXPECT_EQ(formel[0], T_ZAHL);
  EXPECT_EQ(zahlen[0], 1.25);
  EXPECT_EQ(stellen[0], 2);
  EXPECT_EQ(formel[2], T_X);
  EXPECT_EQ(formel[3], T_PLUS);  // slots beyond the count keep what they held
  EXPECT_EQ(sel, 7);             // the cursor is the caller's business

  farben[1] = 3;
  selected[1] = 0;
  tippe("0.5");
  setformel(1);
  EXPECT_EQ(allfanzahl[1], 1);
  EXPECT_EQ(allformel[1024], T_ZAHL);
  EXPECT_EQ(allzahlen[1024], 0.5);
  EXPECT_EQ(allstellen[1024], 1);
  EXPECT_EQ(farben[1], 3);
  EXPECT_EQ(selected[1], 0);
  EXPECT_EQ(megaanzahl, 2);
}

TEST_F(BankTest, DeletingMovesTheLaterFormulasUp) {
  bankformula("1");
  bankformula("x");
  bankformula("2 * x");
  selected[1] = 0;
  selformel = 2;
  delformel(0);
  EXPECT_EQ(megaanzahl, 2);
  EXPECT_EQ(selected[0], 0);
  EXPECT_EQ(selected[1], 1);
  EXPECT_EQ(farben[0], 10);
  EXPECT_EQ(farben[1], 11);
  EXPECT_EQ(allfanzahl[0], 1);
  EXPECT_EQ(allformel[0], T_X);
  EXPECT_EQ(allfanzahl[1], 3);
  EXPECT_EQ(allzahlen[1024], 2.0);
  EXPECT_EQ(allformel[1026], T_X);
  EXPECT_EQ(selformel, 2);  // the list moves its highlight itself

  delformel(2);  // == megaanzahl: nothing
  delformel(200);
  EXPECT_EQ(megaanzahl, 2);
  delformel(1);
  EXPECT_EQ(megaanzahl, 1);
  EXPECT_EQ(allformel[0], T_X);
}

// Little-endian 16 bits; a double as its upper 32-bit word, then its lower, each little-endian.
void put16(Bytes& b, unsigned v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}

void putdouble(Bytes& b, double v) {
  std::uint64_t u = bits(v);
  for (int word : {1, 0}) {
    std::uint32_t w = static_cast<std::uint32_t>(u >> (32 * word));
    for (int k = 0; k < 4; k++) b.push_back((w >> (8 * k)) & 0xFF);
  }
}

Bytes readfile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writefile(const char* path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Every save-file test runs in a fresh temporary working directory of its own.
class SaveFileTest : public FormulaTest {
 protected:
  void SetUp() override {
    FormulaTest::SetUp();
    old = std::filesystem::current_path();
    char pattern[] = "/tmp/zuvik-formula-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    std::filesystem::current_path(dir);
  }
  void TearDown() override {
    std::filesystem::current_path(old);
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path old, dir;
};

TEST_F(SaveFileTest, AnEmptyBankIsThirteenBytes) {
  saveformel();
  EXPECT_EQ(readfile("zuvik.dat"),
            (Bytes{0x00, 0x00, 0x00, 0x00, 0x00, 0xD0, 0x3F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
}

const Bytes xplus1 = {0x01, 0x03, 0x00, 0x01, 0x01, 0x03, 0x00, 0x00, 0x01, 0x00, 0x00,
                      0xF0, 0x3F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x09, 0x01, 0x00, 0x00,
                      0x00, 0x00, 0xD0, 0x3F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

TEST_F(SaveFileTest, OneFormulaIsStoredFieldByField) {
  bankformula("x + 1");
  saveformel();
  EXPECT_EQ(readfile("zuvik.dat"), xplus1);
  EXPECT_FALSE(std::filesystem::exists("zuvik.dat.tmp"));
}

TEST_F(SaveFileTest, ValuesGoUpperWordFirstAndSettingsByTheirLow16Bits) {
  bankformula("0.1");
  bankformula("");
  selected[1] = 0;
  sprache = 0x12340001;
  prozent = 0.1;
  drawmode = -1;
  saveformel();
  Bytes want = {0x02, 0x01, 0x00, 0x00, 0x01, 0x99, 0x99, 0xB9, 0x3F, 0x9A, 0x99,
                0x99, 0x99, 0x01, 0x00, 0x00, 0x09, 0x01, 0x0A, 0x00, 0x01, 0x00,
                0x99, 0x99, 0xB9, 0x3F, 0x9A, 0x99, 0x99, 0x99, 0xFF, 0xFF};
  EXPECT_EQ(readfile("zuvik.dat"), want);
}

TEST_F(SaveFileTest, ReadingBackGivesTheSameBank) {
  bankformula("sin ( x ) * 2.50 - abs ( Ans ) mod 3");
  bankformula("");
  bankformula("int ( M ) ^ 0.125 / e + pi");
  bankformula(repeated("x +", 511) + " 1.5");
  tippe("Zahl + Zahl * Zahl");
  zahlen[0] = std::numeric_limits<double>::quiet_NaN();
  zahlen[2] = -std::numeric_limits<double>::infinity();
  zahlen[4] = 5e-324;
  stellen[4] = 255;
  neuformel();
  farben[2] = 14;
  selected[1] = 0;
  selformel = 3;
  sprache = 1;
  prozent = 0.3;
  drawmode = 1;
  saveformel();
  Bytes first = readfile("zuvik.dat");

  // Keep the bank, wipe the memory, read it back.
  const unsigned char count = megaanzahl;
  std::vector<unsigned short> codes(allformel, allformel + 5 * 1024),
      counts(allfanzahl, allfanzahl + 5);
  std::vector<double> values(allzahlen, allzahlen + 5 * 1024);
  std::vector<unsigned char> places(allstellen, allstellen + 5 * 1024), colours(farben, farben + 5),
      flags(selected, selected + 5);
  freshstate();
  openformel();
  ASSERT_EQ(megaanzahl, count);
  for (int i = 0; i < count; i++) {
    SCOPED_TRACE(i);
    ASSERT_EQ(allfanzahl[i], counts[i]);
    EXPECT_EQ(farben[i], colours[i]);
    EXPECT_EQ(selected[i], flags[i]);
    for (int j = 0; j < counts[i]; j++) {
      int k = i * 1024 + j;
      ASSERT_EQ(allformel[k], codes[k]) << "slot " << j;
      if (codes[k] == T_ZAHL) {
        EXPECT_EQ(bits(allzahlen[k]), bits(values[k])) << "slot " << j;
        EXPECT_EQ(allstellen[k], places[k]) << "slot " << j;
      }
    }
  }
  EXPECT_EQ(sprache, 1);
  EXPECT_EQ(prozent, 0.3);
  EXPECT_EQ(drawmode, 1);
  EXPECT_EQ(selformel, 0);  // not part of the file

  saveformel();
  EXPECT_EQ(readfile("zuvik.dat"), first);
}

TEST_F(SaveFileTest, NoFileChangesNothing) {
  bankformula("x");
  sprache = 1;
  prozent = 0.5;
  openformel();
  EXPECT_EQ(megaanzahl, 1);
  EXPECT_EQ(sprache, 1);
  EXPECT_EQ(prozent, 0.5);
}

// A file cut off anywhere: every field the file reaches gets the file's bytes (also a
// field cut in its middle, byte by byte), every field behind keeps what was in memory.
TEST_F(SaveFileTest, ATruncatedFileKeepsEveryFieldItDoesNotReach) {
  const double oldprozent = 0.7;
  const double oldvalue = -123.456;
  const int oldsprache = 0x12345678, olddrawmode = 0x7ABCDEF1;
  auto oldstate = [&] {
    freshstate();
    megaanzahl = 2;
    allfanzahl[0] = 4;
    for (int j = 0; j < 4; j++) allformel[j] = static_cast<unsigned short>(0xA0B1 + j);
    allzahlen[2] = oldvalue;
    allstellen[2] = 0xEE;
    farben[0] = 0x55;
    selected[0] = 0x66;
    sprache = oldsprache;
    prozent = oldprozent;
    drawmode = olddrawmode;
  };
  struct Field {
    const char* name;
    int start, size;
    Bytes (*now)();
  };
  static const auto le16 = [](unsigned v) {
    Bytes b;
    put16(b, v);
    return b;
  };
  static const auto dbl = [](double v) {
    Bytes b;
    putdouble(b, v);
    return b;
  };
  const Field fields[] = {
      {"count N", 0, 1, [] { return Bytes{megaanzahl}; }},
      {"token count", 1, 2, [] { return le16(allfanzahl[0]); }},
      {"code 0", 3, 2, [] { return le16(allformel[0]); }},
      {"code 1", 5, 2, [] { return le16(allformel[1]); }},
      {"code 2", 7, 2, [] { return le16(allformel[2]); }},
      {"value", 9, 8, [] { return dbl(allzahlen[2]); }},
      {"places", 17, 1, [] { return Bytes{allstellen[2]}; }},
      {"colour", 18, 1, [] { return Bytes{farben[0]}; }},
      {"flag", 19, 1, [] { return Bytes{selected[0]}; }},
      {"sprache", 20, 2, [] { return le16(static_cast<unsigned>(sprache) & 0xFFFF); }},
      {"prozent", 22, 8, [] { return dbl(prozent); }},
      {"drawmode", 30, 2, [] { return le16(static_cast<unsigned>(drawmode) & 0xFFFF); }},
  };
  ASSERT_EQ(xplus1.size(), 32u);
  for (int length = 0; length <= 32; length++) {
    SCOPED_TRACE("file of " + std::to_string(length) + " bytes");
    writefile("zuvik.dat", Bytes(xplus1.begin(), xplus1.begin() + length));
    oldstate();
    std::vector<Bytes> before;
    for (const Field& f : fields) before.push_back(f.now());
    openformel();
    for (std::size_t n = 0; n < std::size(fields); n++) {
      const Field& f = fields[n];
      Bytes want = before[n];
      for (int k = 0; k < f.size && f.start + k < length; k++) want[k] = xplus1[f.start + k];
      EXPECT_EQ(f.now(), want) << f.name;
    }
    // The upper bits of the two int settings never come from the file.
    EXPECT_EQ(static_cast<unsigned>(sprache) >> 16, static_cast<unsigned>(oldsprache) >> 16);
    EXPECT_EQ(static_cast<unsigned>(drawmode) >> 16, static_cast<unsigned>(olddrawmode) >> 16);
    EXPECT_EQ(allformel[3], 0xA0B4);  // never a token of this file
  }
}

TEST_F(SaveFileTest, TokenCountsAboveTheRowAreCutAndTheRestStaysInStep) {
  Bytes file = {0x02};
  put16(file, 1030);
  for (int j = 0; j < 1030; j++) {
    put16(file, j == 1027 || j == 5 ? T_ZAHL : T_X);
    if (j == 1027 || j == 5) {
      putdouble(file, j == 5 ? 8.5 : 99.0);
      file.push_back(1);
    }
  }
  put16(file, 2);
  put16(file, T_ZAHL);
  putdouble(file, 5.0);
  file.push_back(0);
  put16(file, T_M);
  file.insert(file.end(), {3, 1, 4, 0});
  put16(file, 1);
  putdouble(file, 1.0);
  put16(file, 1);
  writefile("zuvik.dat", file);
  allformel[1026] = 0xBEEF;
  openformel();
  ASSERT_EQ(megaanzahl, 2);
  EXPECT_EQ(allfanzahl[0], 1024);
  EXPECT_EQ(allformel[1023], T_X);
  EXPECT_EQ(allzahlen[5], 8.5);
  EXPECT_EQ(allfanzahl[1], 2);
  EXPECT_EQ(allformel[1024], T_ZAHL);
  EXPECT_EQ(allzahlen[1024], 5.0);
  EXPECT_EQ(allformel[1025], T_M);
  EXPECT_EQ(allformel[1026], 0xBEEF);  // nothing beyond the second formula's count
  EXPECT_EQ(farben[0], 3);
  EXPECT_EQ(selected[0], 1);
  EXPECT_EQ(farben[1], 4);
  EXPECT_EQ(selected[1], 0);
  EXPECT_EQ(sprache, 1);
  EXPECT_EQ(prozent, 1.0);
  EXPECT_EQ(drawmode, 1);

  // Saving writes the cut formula: the file is the bank as it is now.
  saveformel();
  freshstate();
  openformel();
  EXPECT_EQ(allfanzahl[0], 1024);
  EXPECT_EQ(allformel[1025], T_M);
}

TEST_F(SaveFileTest, AFailedSaveLeavesTheOldFileAsItWas) {
  bankformula("x + 1");
  saveformel();
  ASSERT_EQ(readfile("zuvik.dat"), xplus1);
  for (int n = 0; n < 40; n++) bankformula("sin ( x ) * 3.5 + 2");

  // The card fills up in the middle of the file: writes beyond 20 bytes fail. (The program
  // ignores SIGXFSZ from its start, as the test does here.)
  struct rlimit limit, small = {20, 20};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
  void (*oldhandler)(int) = signal(SIGXFSZ, SIG_IGN);
  small.rlim_max = limit.rlim_max;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  saveformel();
  setrlimit(RLIMIT_FSIZE, &limit);
  signal(SIGXFSZ, oldhandler);
  EXPECT_EQ(readfile("zuvik.dat"), xplus1);
  EXPECT_FALSE(std::filesystem::exists("zuvik.dat.tmp"));
  // The screen learns of it too, with the file that failed and why.
  EXPECT_EQ(takesavenotes(), SAVE_FAILED);
  EXPECT_STREQ(savefailedfile(), "zuvik.dat.tmp");
  EXPECT_STREQ(savefailedreason(), std::strerror(EFBIG));
  EXPECT_EQ(takesavenotes(), 0) << "told once";

  // Nothing can be created in the folder at all (root ignores the permission bits).
  if (geteuid() != 0) {
    chmod(".", 0500);
    saveformel();
    chmod(".", 0700);
    EXPECT_EQ(readfile("zuvik.dat"), xplus1);
    EXPECT_EQ(takesavenotes(), SAVE_FAILED);
  }

  // And once there is room again, the save goes through.
  saveformel();
  EXPECT_GT(readfile("zuvik.dat").size(), xplus1.size());
}

TEST_F(SaveFileTest, TheSaveFolderHoldsBothFilesAndAPathTooLongIsRefused) {
  std::filesystem::create_directory("bank");
  ASSERT_TRUE(setsavefolder("bank"));
  EXPECT_STREQ(savefilepath(), "bank/zuvik.dat");
  bankformula("x + 1");
  saveformel();
  EXPECT_EQ(readfile("bank/zuvik.dat"), xplus1);
  EXPECT_FALSE(std::filesystem::exists("zuvik.dat"));
  freshstate();
  openformel();
  EXPECT_EQ(megaanzahl, 1);

  // Any path the system allows: a folder whose temporary file's path would not fit PATH_MAX
  // would name another file and is refused; one that fits is taken, however long.
  std::string deep = "bank";
  while (deep.size() < 600) deep += "/" + std::string(100, 'd');
  std::filesystem::create_directories(deep);
  ASSERT_TRUE(setsavefolder(deep.c_str()));
  saveformel();
  EXPECT_EQ(readfile((deep + "/zuvik.dat").c_str()), xplus1);
  EXPECT_FALSE(setsavefolder(std::string(PATH_MAX - 20, 'b').c_str()));
  EXPECT_STREQ(savefilepath(), (deep + "/zuvik.dat").c_str());
  EXPECT_TRUE(setsavefolder(std::string(PATH_MAX - 22, 'b').c_str()));

  ASSERT_TRUE(setsavefolder(""));
  EXPECT_STREQ(savefilepath(), "zuvik.dat");
}

}  // namespace

// A save file that is there but cannot be read is never taken for an empty bank, never
// blocks the start, and is never written over.
TEST_F(SaveFileTest, AFileThatCannotBeReadIsLeftAsItIs) {
  const struct {
    const char* what;
    void (*make)();
    bool rootcan;  // root reads it all the same
  } cases[] = {
      {"a folder", [] { std::filesystem::create_directory("zuvik.dat"); }, false},
      {"a FIFO", [] { mkfifo("zuvik.dat", 0600); }, false},
      {"a link to a device", [] { std::filesystem::create_symlink("/dev/zero", "zuvik.dat"); },
       false},
      {"a loop of links",
       [] {
         std::filesystem::create_symlink("loop", "zuvik.dat");
         std::filesystem::create_symlink("zuvik.dat", "loop");
       },
       false},
      {"a path through a file", [] { writefile("zuvik.dat", xplus1); }, false},
      {"a file without permission",
       [] {
         writefile("zuvik.dat", xplus1);
         chmod("zuvik.dat", 0);
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.rootcan && geteuid() == 0) continue;
    std::filesystem::remove_all("zuvik.dat");
    std::filesystem::remove_all("loop");
    ASSERT_TRUE(setsavefolder(""));
    c.make();
    if (std::strcmp(c.what, "a path through a file") == 0) {
      ASSERT_TRUE(setsavefolder("zuvik.dat"));
    }
    bankreset();
    openformel();
    EXPECT_NE(bankunreadable(), nullptr);
    EXPECT_EQ(savelocked, 1);
    bankformula("x + 1");
    saveformel();
    EXPECT_EQ(takesavenotes(), 0) << "nothing was tried";
    struct stat st;
    EXPECT_NE(lstat("zuvik.dat", &st), -1);
    EXPECT_FALSE(std::filesystem::exists("zuvik.dat.tmp"));
    chmod("zuvik.dat", 0600);
  }
  ASSERT_TRUE(setsavefolder(""));
}

// A symlinked save file is written through: the link stays, its target gets the bank, and the
// temporary file is made beside the target. A link or a folder in the temporary file's place is
// never written through or reused.
TEST_F(SaveFileTest, LinksAreFollowedForTheBankAndNeverForTheTemporaryFile) {
  std::filesystem::create_directory("elsewhere");
  writefile("elsewhere/bank.dat", xplus1);
  std::filesystem::create_symlink("elsewhere/bank.dat", "zuvik.dat");
  openformel();
  ASSERT_EQ(megaanzahl, 1);
  bankformula("x");
  saveformel();
  EXPECT_TRUE(std::filesystem::is_symlink("zuvik.dat"));
  EXPECT_GT(readfile("elsewhere/bank.dat").size(), xplus1.size());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("elsewhere"), {}), 1);

  // A link in the temporary file's place, to a file that must not change.
  writefile("victim", Bytes{1, 2, 3});
  std::filesystem::create_symlink("../victim", "elsewhere/bank.dat.tmp");
  saveformel();
  EXPECT_EQ(readfile("victim"), (Bytes{1, 2, 3}));
  EXPECT_FALSE(std::filesystem::exists("elsewhere/bank.dat.tmp"));
  EXPECT_EQ(takesavenotes(), 0);

  // A folder in its place: the save goes to a fresh name and the folder stays.
  std::filesystem::create_directory("elsewhere/bank.dat.tmp");
  bankformula("x");
  saveformel();
  EXPECT_EQ(takesavenotes(), 0);
  EXPECT_TRUE(std::filesystem::is_directory("elsewhere/bank.dat.tmp"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("elsewhere"), {}), 2);
  freshstate();
  openformel();
  EXPECT_EQ(megaanzahl, 3);
}

// A file that fails the bank check is kept byte for byte before the first save replaces it,
// under a name no earlier copy has; an empty file is nothing to keep.
TEST_F(SaveFileTest, ADamagedFileIsKeptBeforeTheFirstSave) {
  Bytes damaged = xplus1;
  damaged[18] = 40;         // colour 40
  damaged.push_back(0x77);  // and a byte after the last field
  writefile("zuvik.dat", damaged);
  auto startandsave = [] {
    freshstate();
    openformel();
    saveformel();
    return takesavenotes();
  };
  EXPECT_EQ(startandsave(), SAVE_KEPT_DAMAGED);
  EXPECT_STREQ(damagedcopy(), "zuvik.dat.damaged");
  EXPECT_EQ(readfile("zuvik.dat.damaged"), damaged);
  saveformel();
  EXPECT_EQ(takesavenotes(), 0) << "kept once";

  // What was read is written back as it stands, the colour out of range too: the next start
  // finds a damaged file again, which is kept beside the first copy, and once only.
  Bytes written = readfile("zuvik.dat");
  EXPECT_EQ(written, Bytes(damaged.begin(), damaged.end() - 1));
  EXPECT_EQ(startandsave(), SAVE_KEPT_DAMAGED);
  EXPECT_EQ(readfile("zuvik.dat.damaged-2"), written);
  EXPECT_EQ(startandsave(), 0);
  // The first damaged file again: a copy holds it already.
  writefile("zuvik.dat", damaged);
  EXPECT_EQ(startandsave(), 0);
  // An empty file is nothing to keep.
  writefile("zuvik.dat", Bytes{});
  EXPECT_EQ(startandsave(), 0);
  EXPECT_FALSE(std::filesystem::exists("zuvik.dat.damaged-3"));
}

// A bank brought in from outside is checked before it is taken: every field present, nothing
// after the last, every field within the range the program writes.
TEST_F(SaveFileTest, TheCheckTakesWholeFilesAndRefusesDamagedOnes) {
  bankformula("x + 1");
  bankformula("2 * x");
  saveformel();
  const Bytes whole = readfile("zuvik.dat");
  EXPECT_TRUE(checksavefile("zuvik.dat"));
  saveformel();  // the check changed nothing: the same bank is written again
  EXPECT_EQ(readfile("zuvik.dat"), whole);

  megaanzahl = 0;
  saveformel();
  EXPECT_TRUE(checksavefile("zuvik.dat"));  // an empty bank is a whole file
  EXPECT_TRUE(checksavefile(nullptr) == false);
  EXPECT_FALSE(checksavefile("missing.dat"));

  struct Damage {
    const char* what;
    Bytes bytes;
  };
  Bytes cut(whole.begin(), whole.end() - 1);
  Bytes longer = whole;
  longer.push_back(0);
  Bytes count = whole;
  count[0] = 3;  // three formulas announced, two present
  Bytes tokens = whole;
  tokens[1] = 0x01;
  tokens[2] = 0x04;  // 1025 tokens: more than a formula holds
  Bytes code = whole;
  code[3] = 0x04;
  code[4] = 0x01;  // 0x104: no token has this code
  Bytes colour = whole;
  colour[whole.size() - 16] = 15;  // the first formula's colour
  Bytes flag = whole;
  flag[whole.size() - 15] = 2;  // the first formula's plot flag
  Bytes step = whole;
  step[whole.size() - 8] = 0x69;
  step[whole.size() - 7] = 0x40;  // upper word 0x40690000: a pan step of 200
  std::vector<Damage> damaged = {
      {"cut short", cut},          {"bytes after the end", longer}, {"count too high", count},
      {"too many tokens", tokens}, {"unknown token", code},         {"colour 15", colour},
      {"plot flag 2", flag},       {"pan step out of range", step}, {"empty", Bytes{}}};
  for (const Damage& d : damaged) {
    writefile("zuvik.dat", d.bytes);
    EXPECT_FALSE(checksavefile("zuvik.dat")) << d.what;
  }
}
