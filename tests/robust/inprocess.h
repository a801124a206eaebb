// The program run inside a test: a private working folder with the real data, SDL on the
// dummy driver, fonts and images loaded as main loads them; and the save file decoded apart
// from the program's own reader.
#pragma once

#include <string>
#include <vector>

// A fresh folder holding links to the source tree's data/ and ZUVIK.png; the test runs in it
// and it is removed afterwards.
class Workdir {
 public:
  Workdir();
  ~Workdir();
  const std::string& path() const { return dir_; }
  // Writes `bytes` as the folder's zuvik.dat.
  void putsave(const std::string& bytes) const;
  // The folder's zuvik.dat, or "" when there is none.
  std::string getsave() const;
  // The folder's file `name`, or "" when there is none.
  std::string getfile(const std::string& name) const;
  Workdir(const Workdir&) = delete;
  Workdir& operator=(const Workdir&) = delete;

 private:
  std::string dir_;
  std::string old_;
};

// What main does before the formula list's loop, on the dummy driver: SDL, the 320x240x16
// screen, the fonts and the images. False with a message when SDL or the screen fails.
bool startprogram(std::string* why);
// What main does after the loop but the save: free images and fonts; then SDL_Quit.
void endprogram();

// A bank decoded from save-file bytes.
struct Token {
  unsigned code;
  double value;
  unsigned places;
};
struct DecodedBank {
  std::vector<std::vector<Token>> formulas;
  std::vector<unsigned> colours, flags;
  unsigned sprache = 0, drawmode = 0;
  double prozent = 0;
};
// Decodes a whole save file; false with the reason when the bytes are not exactly one file.
bool decodesave(const std::string& bytes, DecodedBank* out, std::string* why);
// What makes a bank one the program could never have written (count over 255, token counts
// over 1024, unknown codes, colours over 14, flags other than 0 and 1); empty when none.
std::string bankfaults(const DecodedBank& bank);
// Codes the program writes.
bool knowncode(unsigned code);
