/*
 * Sets the program up inside a test process and decodes its save file independently of the
 * program's own reader. A Workdir comes first, because it moves the whole process into a private
 * folder; startprogram and endprogram then bracket the SDL work within its lifetime. Bytes fetched
 * from that folder pass through a bounds-checked cursor into a DecodedBank, whose values can then
 * be checked against the known ranges. The working directory and the global screen belong to the
 * process, so only one such setup can be active at a time.
 */
#include "inprocess.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "edit/editor.h"
#include "edit/formelxy.h"
#include "formula/bank.h"
#include "formula/token.h"
#include "gfx/font.h"
#include "home/list.h"
#include "options/options.h"
#include "plot/plotwindow.h"
#include "shell/images.h"
#include "shell/loop.h"

namespace fs = std::filesystem;

Workdir::Workdir() {
  // In memory where there is a place for it: every save ends with an fsync, which a disk
  // makes slow and which the tests here do not need to reach the disk.
  char shm[] = "/dev/shm/zuvik-robust-XXXXXX";
  char tmp[] = "/tmp/zuvik-robust-XXXXXX";
  // mkdtemp writes the final name over the X's, so both templates are writable arrays. /tmp serves
  // when /dev/shm is not writable or the folder cannot be made there.
  const char* made = access("/dev/shm", W_OK) == 0 ? mkdtemp(shm) : nullptr;
  if (!made) made = mkdtemp(tmp);
  dir_ = made ? made : "";
  fs::path src = ZUVIK_TEST_SOURCE_DIR;
  std::error_code ignored;
  fs::create_directory_symlink(src / "data", fs::path(dir_) / "data", ignored);
  fs::create_symlink(src / "ZUVIK.png", fs::path(dir_) / "ZUVIK.png", ignored);
  // Read before the change of folder, or the destructor would have nowhere to return to.
  old_ = fs::current_path().string();
  fs::current_path(dir_);
}

Workdir::~Workdir() {
  std::error_code ignored;
  // Leave the folder before deleting it. remove_all deletes the symlinks themselves, not the
  // source tree's data behind them.
  fs::current_path(old_, ignored);
  fs::remove_all(dir_, ignored);
}

void Workdir::putsave(const std::string& bytes) const {
  // The temporary stream closes at the end of the statement, so the bytes are in the file before
  // the caller goes on.
  std::ofstream(fs::path(dir_) / "zuvik.dat", std::ios::binary) << bytes;
}

std::string Workdir::getsave() const { return getfile("zuvik.dat"); }

std::string Workdir::getfile(const std::string& name) const {
  std::ifstream in(fs::path(dir_) / name, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

bool startprogram(std::string* why) {
  // Must precede SDL_Init, which picks the driver; the 1 overrides a value already in the
  // environment.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO) < 0) {
    *why = std::string("SDL_Init: ") + SDL_GetError();
    return false;
  }
  screen = SDL_SetVideoMode(320, 240, 16, 0);
  if (!screen) {
    *why = std::string("SDL_SetVideoMode: ") + SDL_GetError();
    SDL_Quit();
    return false;
  }
  inittext();
  initimg();
  return true;
}

void endprogram() {
  delimg();
  quittext();
  SDL_Quit();
  // SDL owns the video surface and SDL_Quit frees it, so the pointer is only cleared.
  screen = nullptr;
}

namespace {

// Reads forward through a string it does not own, which must outlive it. A read that would pass
// the end fails without moving pos.
struct Cursor {
  const std::string& bytes;
  size_t pos = 0;
  bool take(size_t size, const unsigned char** at) {
    if (pos + size > bytes.size()) return false;
    *at = reinterpret_cast<const unsigned char*>(bytes.data()) + pos;
    pos += size;
    return true;
  }
  bool u8(unsigned* v) {
    const unsigned char* b;
    if (!take(1, &b)) return false;
    *v = b[0];
    return true;
  }
  bool u16(unsigned* v) {
    const unsigned char* b;
    if (!take(2, &b)) return false;
    *v = b[0] | (b[1] << 8);
    return true;
  }
  // Upper word first, each word little-endian.
  bool f64(double* v) {
    const unsigned char* b;
    if (!take(8, &b)) return false;
    std::uint64_t bits = 0;
    // The bytes 00 00 F0 3F 00 00 00 00 give 0x3FF0000000000000, which is 1.0: the first four fill
    // bits 32 to 63, the last four bits 0 to 31.
    for (int k = 0; k < 4; k++) {
      bits |= static_cast<std::uint64_t>(b[k]) << (32 + 8 * k);
      bits |= static_cast<std::uint64_t>(b[4 + k]) << (8 * k);
    }
    std::memcpy(v, &bits, sizeof bits);
    return true;
  }
};

}  // namespace

bool decodesave(const std::string& bytes, DecodedBank* out, std::string* why) {
  Cursor c{bytes};
  *out = DecodedBank{};
  unsigned count;
  if (!c.u8(&count)) return *why = "no count", false;
  for (unsigned i = 0; i < count; i++) {
    unsigned tokens;
    if (!c.u16(&tokens)) return *why = "formula " + std::to_string(i) + ": no token count", false;
    std::vector<Token> formula;
    for (unsigned j = 0; j < tokens; j++) {
      Token t{0, 0.0, 0};
      // Only code 256 (bytes 00 01) is followed by a value and places, 11 bytes in all; any other
      // token is 2 bytes and keeps the zeros.
      if (!c.u16(&t.code) || (t.code == 256 && (!c.f64(&t.value) || !c.u8(&t.places))))
        return *why = "formula " + std::to_string(i) + " cut at token " + std::to_string(j), false;
      formula.push_back(t);
    }
    out->formulas.push_back(formula);
  }
  // Colour and flag alternate, one pair per formula, after all the formulas; both lists thus end
  // up as long as formulas.
  for (unsigned i = 0; i < count; i++) {
    unsigned colour, flag;
    if (!c.u8(&colour) || !c.u8(&flag)) return *why = "colours and flags cut", false;
    out->colours.push_back(colour);
    out->flags.push_back(flag);
  }
  if (!c.u16(&out->sprache) || !c.f64(&out->prozent) || !c.u16(&out->drawmode))
    return *why = "settings cut", false;
  // Leftover bytes are an error too, so a file with something appended does not pass.
  if (c.pos != bytes.size())
    return *why = std::to_string(bytes.size() - c.pos) + " bytes too many", false;
  return true;
}

bool knowncode(unsigned code) {
  return (code >= 1 && code <= 8) || code == 64 || code == 65 || (code >= 128 && code <= 143) ||
         (code >= 256 && code <= 259);
}

// Indexes colours and flags by formula number, so both must be at least as long as formulas, as
// they are after a successful decodesave.
std::string bankfaults(const DecodedBank& bank) {
  std::string faults;
  if (bank.formulas.size() > 255) faults += std::to_string(bank.formulas.size()) + " formulas; ";
  for (size_t i = 0; i < bank.formulas.size(); i++) {
    if (bank.formulas[i].size() > 1024)
      faults += "formula " + std::to_string(i) + " has " + std::to_string(bank.formulas[i].size()) +
                " tokens; ";
    for (const Token& t : bank.formulas[i]) {
      if (!knowncode(t.code)) {
        faults += "formula " + std::to_string(i) + " has code " + std::to_string(t.code) + "; ";
        // One unknown code is enough: each formula reports only its first.
        break;
      }
    }
    if (bank.colours[i] > 14)
      faults +=
          "formula " + std::to_string(i) + " has colour " + std::to_string(bank.colours[i]) + "; ";
    if (bank.flags[i] > 1)
      faults +=
          "formula " + std::to_string(i) + " has flag " + std::to_string(bank.flags[i]) + "; ";
  }
  return faults;
}
