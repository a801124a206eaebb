// The five fonts: which bytes they map to which cell, where each byte lands, and loading.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "gfx/font.h"

namespace {

// One row of the expected map. A byte has the same cell in each font that knows it, so a single
// col and row are enough and the flags say which fonts do; they are indexed by font number minus
// one.
struct Mapped {
  int byte;
  int col, row;
  bool in[5];  // fonts 1..5
};

const bool Y = true, N = false;

// The byte maps of the five fonts. Every byte not listed maps to nothing in every font.
const Mapped mapped[] = {
    {0xC4, 0, 2, {Y, Y, Y, Y, Y}}, {0xDC, 1, 2, {Y, Y, Y, Y, Y}}, {0xD6, 2, 2, {Y, Y, Y, Y, Y}},
    {0xE4, 3, 2, {Y, Y, Y, Y, Y}}, {0xF6, 4, 2, {Y, Y, Y, Y, Y}}, {0xFC, 5, 2, {Y, Y, Y, Y, Y}},
    {0xDF, 6, 2, {N, N, Y, N, Y}}, {'+', 7, 2, {Y, Y, Y, Y, Y}},  {'-', 8, 2, {Y, Y, Y, Y, Y}},
    {'*', 9, 2, {Y, Y, Y, Y, Y}},  {'/', 10, 2, {Y, Y, Y, Y, Y}}, {'.', 12, 2, {Y, Y, Y, Y, Y}},
    {',', 13, 2, {Y, Y, Y, Y, Y}}, {':', 15, 2, {Y, Y, Y, Y, Y}}, {'_', 16, 2, {Y, N, N, N, N}},
    {'!', 20, 2, {Y, Y, Y, Y, Y}}, {'?', 21, 2, {Y, N, Y, N, Y}}, {'(', 22, 2, {Y, Y, Y, Y, Y}},
    {')', 23, 2, {Y, Y, Y, Y, Y}}, {'[', 0, 3, {N, N, Y, Y, Y}},  {']', 1, 3, {N, N, Y, Y, Y}},
    {'~', 3, 3, {Y, N, Y, N, N}},  {'=', 6, 3, {N, N, Y, N, Y}},  {'<', 8, 3, {Y, Y, Y, Y, Y}},
    {'>', 9, 3, {Y, Y, Y, Y, Y}},  {'|', 10, 3, {N, Y, Y, Y, Y}}, {'^', 11, 3, {Y, Y, Y, Y, Y}},
    {'0', 25, 3, {Y, Y, Y, Y, Y}}, {'1', 16, 3, {Y, Y, Y, Y, Y}}, {'5', 20, 3, {Y, Y, Y, Y, Y}},
    {'9', 24, 3, {Y, Y, Y, Y, Y}}, {0xE1, 0, 4, {N, Y, Y, N, N}}, {0xE0, 1, 4, {N, Y, Y, N, N}},
    {0xE9, 2, 4, {N, N, Y, N, N}}, {0xE8, 3, 4, {N, N, Y, N, N}},
};

// Gives the expected entry for a byte, or null when no font maps it. Letters and the digits 1 to 9
// are computed into static storage that the next such call overwrites, so use the result before
// asking again. For example, 'c' gives column 2, row 1.
const Mapped* expected(int byte) {
  static Mapped letter;
  if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')) {
    // Inside the two ranges just tested, upper case is everything up to 'Z', since lower case lies
    // above it in ASCII.
    bool upper = byte <= 'Z';
    letter = {byte, byte - (upper ? 'A' : 'a'), upper ? 0 : 1, {Y, Y, Y, Y, Y}};
    return &letter;
  }
  static Mapped digit;
  // Zero is left out because its cell follows that of 9, at column 25, and so breaks the formula:
  // '5' gives 15 + 5 = 20, but '0' would give 15. The table supplies it.
  if (byte >= '1' && byte <= '9') {
    digit = {byte, 15 + (byte - '0'), 3, {Y, Y, Y, Y, Y}};
    return &digit;
  }
  for (const Mapped& m : mapped)
    if (m.byte == byte) return &m;
  return nullptr;
}

TEST(FontMap, EveryByteOfEveryFontMapsToItsCellOrToNothing) {
  for (int font = 1; font <= 5; font++) {
    for (int byte = 0; byte < 256; byte++) {
      SCOPED_TRACE("font " + std::to_string(font) + ", byte " + std::to_string(byte));
      const Mapped* m = expected(byte);
      int col = -1, row = -1;
      bool has = fontcell(font, static_cast<unsigned char>(byte), &col, &row);
      // This has to be an ASSERT: once it passes, a true result also means that m is not null, so
      // the cell comparison below can dereference it.
      ASSERT_EQ(has, m != nullptr && m->in[font - 1]);
      if (has) {
        EXPECT_EQ(col, m->col);
        EXPECT_EQ(row, m->row);
      }
    }
  }
}

TEST(FontMap, SpaceAndPercentDrawNothingAnywhere) {
  int col, row;
  for (int font = 1; font <= 5; font++) {
    EXPECT_FALSE(fontcell(font, ' ', &col, &row));
    EXPECT_FALSE(fontcell(font, '%', &col, &row));
    EXPECT_FALSE(fontcell(font, '\n', &col, &row));
  }
  // Font numbers run from 1 to 5. The values just outside must be refused even for a byte that
  // every font has.
  EXPECT_FALSE(fontcell(0, 'A', &col, &row));
  EXPECT_FALSE(fontcell(6, 'A', &col, &row));
}

// A 24-bit surface whose pixels can be compared exactly.
SDL_Surface* surface24(int w, int h) {
  // The masks put red in the lowest byte, and there is no alpha that could blend or alter a copied
  // colour.
  return SDL_CreateRGBSurface(0, w, h, 24, 0xFF, 0xFF00, 0xFF0000, 0);
}

Uint32 pixel(SDL_Surface* s, int x, int y) {
  // Rows are reached through the pitch, since SDL may pad them. The three bytes are read singly
  // because a 32-bit read would take in a byte of the next pixel.
  Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 3;
  return p[0] | (p[1] << 8) | (p[2] << 16);
}

// A sheet on the font's grid whose every cell is filled with a colour naming the cell.
SDL_Surface* gridsheet(int w, int h, int left, int top, int px, int py, int gw, int gh) {
  // The caller owns the sheet. Cells are 26 across and 5 down, and the last one must still fit:
  // with the layout of fonts 1 and 2 it ends at 1 + 25 * 10 + 10 = 261 across and 2 + 4 * 18 + 17
  // = 91 down.
  SDL_Surface* s = surface24(w, h);
  for (int r = 0; r < 5; r++) {
    for (int c = 0; c < 26; c++) {
      SDL_Rect cell = {static_cast<Sint16>(px * c + left), static_cast<Sint16>(py * r + top),
                       static_cast<Uint16>(gw), static_cast<Uint16>(gh)};
      SDL_FillRect(s, &cell, 0x010000u * (c + 1) + 0x000100u * (r + 1) + 0x40);
    }
  }
  // No cell has colour 0, as the low byte is 0x40 in each. Keying on 0 therefore makes only the
  // margins and gaps transparent.
  SDL_SetColorKey(s, SDL_SRCCOLORKEY, 0);
  return s;
}

// Must stay the same formula as the fill in gridsheet. Column 6, row 3 gives 0x070440.
Uint32 cellcolour(int c, int r) { return 0x010000u * (c + 1) + 0x000100u * (r + 1) + 0x40; }

// How one font lies on its sheet and which function draws it: left and top are the corner of the
// first cell, px and py the distance between cells, w and h the part that is copied. The test also
// takes px as the advance on the target.
struct FontLayout {
  int font;
  SDL_Surface** sheet;
  void (*out)(SDL_Surface*, int, int, const char*);
  int left, top, px, py, w, h;
};

// SDL is started and stopped around each font, so a test must free its surfaces before it returns.
class TextOutput : public ::testing::TestWithParam<FontLayout> {
 protected:
  void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0); }
  void TearDown() override { SDL_Quit(); }
};

TEST_P(TextOutput, EachByteSitsAtItsIndexTimesTheAdvanceAndUnmappedBytesLeaveAGap) {
  const FontLayout& f = GetParam();
  *f.sheet = gridsheet(280, 100, f.left, f.top, f.px, f.py, f.w, f.h);
  // A new surface is all zero, so a pixel of 0 below means that nothing was drawn there.
  SDL_Surface* target = surface24(320, 240);
  // The text mixes bytes that all fonts have, bytes that none has (percent and space), and '=',
  // which only fonts 3 and 5 have.
  f.out(target, 48, 30, "A% b:=");
  const char text[] = "A% b:=";
  for (int i = 0; text[i]; i++) {
    SCOPED_TRACE(std::string("byte ") + text[i]);
    int col, row;
    // The index counts unmapped bytes too. In font 1 the 'b' at index 3 starts at 48 + 3 * 10 =
    // 78, whether or not the two bytes before it drew anything.
    int x = 48 + i * f.px;
    if (fontcell(f.font, static_cast<unsigned char>(text[i]), &col, &row)) {
      EXPECT_EQ(pixel(target, x, 30), cellcolour(col, row));
      // The opposite corner shows that the whole glyph was copied and not only its start.
      EXPECT_EQ(pixel(target, x + f.w - 1, 30 + f.h - 1), cellcolour(col, row));
    } else {
      EXPECT_EQ(pixel(target, x, 30), 0u);
      EXPECT_EQ(pixel(target, x + f.w - 1, 30 + f.h - 1), 0u);
    }
  }
  EXPECT_EQ(pixel(target, 48 + 6 * f.px, 30), 0u) << "nothing after the last byte";
  // In fonts 3 and 4 the cells touch, so copying one row too many would show the colour of the
  // cell below.
  EXPECT_EQ(pixel(target, 48, 30 + f.h), 0u) << "nothing below the glyph height";
  SDL_FreeSurface(target);
  // The sheet pointer is global, so the sheet is freed and the pointer cleared for the tests that
  // follow; one of them asserts that textmini is null.
  SDL_FreeSurface(*f.sheet);
  *f.sheet = nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    AllFonts, TextOutput,
    ::testing::Values(FontLayout{1, &textimg, outtextxy, 1, 2, 10, 18, 10, 17},
                      FontLayout{2, &textimg2, outtextxy2, 1, 2, 10, 18, 10, 17},
                      FontLayout{3, &textklein, outtextxyklein, 1, 1, 8, 13, 8, 13},
                      FontLayout{4, &textklein2, outtextxykleinwhite, 1, 1, 8, 13, 8, 13},
                      FontLayout{5, &textmini, outtextxymini, 1, 1, 4, 7, 4, 6}),
    [](const ::testing::TestParamInfo<FontLayout>& instance) {
      return "Font" + std::to_string(instance.param.font);
    });

TEST(TextOutputSmall, EqualsSignOfFxAtFortyEightIsAtEighty) {
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
  textklein = gridsheet(280, 100, 1, 1, 8, 13, 8, 13);
  SDL_Surface* target = surface24(320, 240);
  outtextxyklein(target, 48, 0, "f(x)=");
  // '=' is at index 4, so it starts at 48 + 4 * 8 = 80. It covers columns 80 to 87 and rows 0 to
  // 12, and 88 is the first column past it.
  EXPECT_EQ(pixel(target, 80, 0), cellcolour(6, 3));
  EXPECT_EQ(pixel(target, 87, 12), cellcolour(6, 3));
  EXPECT_EQ(pixel(target, 88, 0), 0u);
  drawletter3(target, 200, 100, 21, 4);  // the options marker, drawn by cell
  EXPECT_EQ(pixel(target, 200, 100), cellcolour(21, 4));
  // Far off the target: nothing drawn, and no 16-bit rectangle wraps back onto it.
  outtextxyklein(target, 65536 + 10, 65536 + 10, "AAAA");
  drawletter3(target, -65536 + 10, 10, 0, 0);
  // Cut to 16 bits, both 65546 and -65526 become 10, so a wrapped rectangle would land on this
  // pixel.
  EXPECT_EQ(pixel(target, 10, 10), 0u);
  // A null text has no expectation of its own; the call only has to return.
  outtextxyklein(target, 0, 0, nullptr);
  SDL_FreeSurface(target);
  SDL_FreeSurface(textklein);
  textklein = nullptr;
  SDL_Quit();
}

TEST(TextOutputSmall, AMissingSheetDrawsNothing) {
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
  SDL_Surface* target = surface24(320, 240);
  ASSERT_EQ(textmini, nullptr);
  outtextxymini(target, 0, 0, "ABC");
  drawletter5(target, 0, 0, 0, 0);
  EXPECT_EQ(pixel(target, 0, 0), 0u);
  SDL_FreeSurface(target);
  SDL_Quit();
}

// Loading runs in a temporary working directory holding its own data/ folder.
class Loading : public ::testing::Test {
 protected:
  std::string dir, home;
  // Both arrays are in the order in which inittext loads. The test for missing sheets relies on
  // that: index i must fail with -(i + 1).
  const char* files[5] = {"data/text.bmp", "data/text2.bmp", "data/textklein.bmp",
                          "data/textklein2.bmp", "data/textmini.bmp"};
  SDL_Surface** sheets[5] = {&textimg, &textimg2, &textklein, &textklein2, &textmini};

  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    char buf[4096];
    ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
    home = buf;
    // mkdtemp writes the final name into its argument, so this must be a writable array and not a
    // string literal.
    char tmpl[] = "/tmp/zuvik-font-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    ASSERT_EQ(chdir(dir.c_str()), 0);
    ASSERT_EQ(system("mkdir -p data"), 0);
    for (const char* f : files) {
      SDL_Surface* s = surface24(261, 91);
      ASSERT_EQ(SDL_SaveBMP(s, f), 0);
      SDL_FreeSurface(s);
    }
  }
  // The tests already call quittext themselves, so it has to accept sheets that are gone. The
  // working directory is restored before the temporary one is deleted.
  void TearDown() override {
    quittext();
    ASSERT_EQ(chdir(home.c_str()), 0);
    std::string rm = "rm -rf " + dir;
    ASSERT_EQ(system(rm.c_str()), 0);
    SDL_Quit();
  }
};

TEST_F(Loading, AllFiveSheetsLoadAndGetTheirColourKeys) {
  ASSERT_EQ(inittext(), 0);
  // The grey level of each sheet's colour key, used for all three channels: text2 and textklein2
  // are keyed on white, the others on black.
  const Uint8 keys[5] = {0, 255, 0, 255, 0};
  for (int i = 0; i < 5; i++) {
    SCOPED_TRACE(files[i]);
    ASSERT_NE(*sheets[i], nullptr);
    EXPECT_TRUE((*sheets[i])->flags & SDL_SRCCOLORKEY);
    EXPECT_EQ((*sheets[i])->format->colorkey,
              SDL_MapRGB((*sheets[i])->format, keys[i], keys[i], keys[i]));
  }
  quittext();
  for (auto s : sheets) EXPECT_EQ(*s, nullptr);
}

TEST_F(Loading, TheFirstMissingOrBrokenSheetStopsLoading) {
  for (int missing = 0; missing < 5; missing++) {
    SCOPED_TRACE(files[missing]);
    std::string saved = std::string(files[missing]) + ".away";
    ASSERT_EQ(rename(files[missing], saved.c_str()), 0);
    EXPECT_EQ(inittext(), -(missing + 1));
    // With the third file missing, inittext returns -3, sheets 1 and 2 are loaded and 3 to 5 stay
    // null.
    for (int i = 0; i < 5; i++) EXPECT_EQ(*sheets[i] != nullptr, i < missing) << "sheet " << i + 1;
    quittext();

    // A truncated file is no better than a missing one.
    FILE* broken = fopen(files[missing], "wb");
    ASSERT_NE(broken, nullptr);
    // fputs stops at the zero byte, so the file holds just three bytes, far less than a BMP
    // header.
    fputs("BM\x10\x00", broken);
    fclose(broken);
    EXPECT_EQ(inittext(), -(missing + 1));
    quittext();
    // The rename replaces the broken file, so the next round starts with five good sheets again.
    ASSERT_EQ(rename(saved.c_str(), files[missing]), 0);
  }
}

}  // namespace
