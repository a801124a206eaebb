#include "formula/bank.h"

#include <SDL.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "formula/token.h"

unsigned char megaanzahl = 0;
unsigned short allformel[255 * 1024];
double allzahlen[255 * 1024];
unsigned char allstellen[255 * 1024];
unsigned short allfanzahl[255];
unsigned char farben[255];
unsigned char selected[255];
unsigned char selformel = 0;

// The settings of a first start, before a save file gives others.
static constexpr double PROZENT_START = 0.25;

int sprache = 0;
double prozent = PROZENT_START;
int drawmode = 0;

void bankreset() {
  megaanzahl = 0;
  std::memset(allformel, 0, sizeof allformel);
  std::memset(allzahlen, 0, sizeof allzahlen);
  std::memset(allstellen, 0, sizeof allstellen);
  std::memset(allfanzahl, 0, sizeof allfanzahl);
  std::memset(farben, 0, sizeof farben);
  std::memset(selected, 0, sizeof selected);
  selformel = 0;
  sprache = 0;
  prozent = PROZENT_START;
  drawmode = 0;
}

// The save file and the temporary file a save writes first, in the save folder.
static char savefile[256] = "zuvik.dat";
static char savetemp[256] = "zuvik.dat.tmp";

bool setsavefolder(const char* folder) {
  if (!folder) return false;
  char file[sizeof savefile], temp[sizeof savetemp];
  const char* sep = folder[0] != '\0' ? "/" : "";
  int n = std::snprintf(file, sizeof file, "%s%szuvik.dat", folder, sep);
  int m = std::snprintf(temp, sizeof temp, "%s%szuvik.dat.tmp", folder, sep);
  // A path cut short would name another file: refuse it and keep the old one.
  if (n < 0 || m < 0 || m >= static_cast<int>(sizeof temp)) return false;
  std::memcpy(savefile, file, sizeof savefile);
  std::memcpy(savetemp, temp, sizeof savetemp);
  return true;
}

const char* savefilepath() { return savefile; }

static void copyslots(unsigned short* codes, double* values, unsigned char* places,
                      const unsigned short* fromcodes, const double* fromvalues,
                      const unsigned char* fromplaces, int count) {
  std::memmove(codes, fromcodes, sizeof(unsigned short) * count);
  std::memmove(values, fromvalues, sizeof(double) * count);
  std::memmove(places, fromplaces, sizeof(unsigned char) * count);
}

static int row(int i) {
  return i * FORMEL_MAX;
}

void neuformel() {
  if (megaanzahl == BANK_MAX) return;
  int n = megaanzahl;
  int count = fanzahl > FORMEL_MAX ? FORMEL_MAX : fanzahl;
  allfanzahl[n] = static_cast<unsigned short>(count);
  copyslots(allformel + row(n), allzahlen + row(n), allstellen + row(n), formel, zahlen, stellen, count);
  farben[n] = static_cast<unsigned char>((n + 9) % 15);
  selected[n] = 1;
  selformel = static_cast<unsigned char>(n);
  megaanzahl = static_cast<unsigned char>(n + 1);
}

void getformel(unsigned char i) {
  if (i >= BANK_MAX) return;
  int count = allfanzahl[i] > FORMEL_MAX ? FORMEL_MAX : allfanzahl[i];
  fanzahl = static_cast<unsigned short>(count);
  copyslots(formel, zahlen, stellen, allformel + row(i), allzahlen + row(i), allstellen + row(i), count);
}

void setformel(unsigned char i) {
  if (i >= BANK_MAX) return;
  int count = fanzahl > FORMEL_MAX ? FORMEL_MAX : fanzahl;
  allfanzahl[i] = static_cast<unsigned short>(count);
  copyslots(allformel + row(i), allzahlen + row(i), allstellen + row(i), formel, zahlen, stellen, count);
}

void delformel(unsigned char i) {
  if (i >= megaanzahl) return;
  megaanzahl--;
  for (int k = i; k < megaanzahl; k++) {
    copyslots(allformel + row(k), allzahlen + row(k), allstellen + row(k), allformel + row(k + 1),
              allzahlen + row(k + 1), allstellen + row(k + 1), allfanzahl[k + 1]);
    farben[k] = farben[k + 1];
    selected[k] = selected[k + 1];
    allfanzahl[k] = allfanzahl[k + 1];
  }
}

// The file's byte order, whatever the host's: 16-bit fields little-endian; a double as
// the upper 32 bits of its pattern, then the lower 32 bits, each word little-endian.
static void put16(unsigned char* b, unsigned v) {
  b[0] = static_cast<unsigned char>(v & 0xFF);
  b[1] = static_cast<unsigned char>((v >> 8) & 0xFF);
}

static unsigned get16(const unsigned char* b) {
  return static_cast<unsigned>(b[0]) | (static_cast<unsigned>(b[1]) << 8);
}

static void putdouble(unsigned char* b, double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  std::uint32_t hi = static_cast<std::uint32_t>(bits >> 32);
  std::uint32_t lo = static_cast<std::uint32_t>(bits & 0xFFFFFFFFu);
  for (int k = 0; k < 4; k++) {
    b[k] = static_cast<unsigned char>((hi >> (8 * k)) & 0xFF);
    b[4 + k] = static_cast<unsigned char>((lo >> (8 * k)) & 0xFF);
  }
}

static double getdouble(const unsigned char* b) {
  std::uint32_t hi = 0, lo = 0;
  for (int k = 0; k < 4; k++) {
    hi |= static_cast<std::uint32_t>(b[k]) << (8 * k);
    lo |= static_cast<std::uint32_t>(b[4 + k]) << (8 * k);
  }
  std::uint64_t bits = (static_cast<std::uint64_t>(hi) << 32) | lo;
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

namespace {

// Writes fields one by one and remembers whether every write went through.
struct Writer {
  SDL_RWops* rw;
  bool ok = true;
  void field(const unsigned char* bytes, int size) {
    if (ok && SDL_RWwrite(rw, bytes, size, 1) != 1) ok = false;
  }
  void u8(unsigned v) {
    unsigned char b = static_cast<unsigned char>(v & 0xFF);
    field(&b, 1);
  }
  void u16(unsigned v) {
    unsigned char b[2];
    put16(b, v);
    field(b, 2);
  }
  void f64(double v) {
    unsigned char b[8];
    putdouble(b, v);
    field(b, 8);
  }
};

// Reads fields one by one. A field cut off by the end of the file keeps its old bytes
// where the file has none, so it receives exactly the bytes that are present.
struct Reader {
  SDL_RWops* rw;
  bool ended = false;  // once the file has ended, no later field can change
  void field(unsigned char* bytes, int size) {
    int got = 0;
    while (!ended && got < size) {
      int n = SDL_RWread(rw, bytes + got, 1, size - got);
      if (n <= 0) ended = true;
      else got += n;
    }
  }
  void u8(unsigned char* v) { field(v, 1); }
  void u16(unsigned short* v) {
    unsigned char b[2];
    put16(b, *v);
    field(b, 2);
    *v = static_cast<unsigned short>(get16(b));
  }
  // The low 16 bits of an int; its upper bits stay as they were.
  void low16(int* v) {
    unsigned short low = static_cast<unsigned short>(static_cast<unsigned>(*v) & 0xFFFFu);
    u16(&low);
    *v = static_cast<int>((static_cast<unsigned>(*v) & 0xFFFF0000u) | low);
  }
  void f64(double* v) {
    unsigned char b[8];
    putdouble(b, *v);
    field(b, 8);
    *v = getdouble(b);
  }
};

}  // namespace

// Writes the last buffered bytes and pushes them to the storage before the file replaces the
// old one, so that a power loss right after the rename cannot leave an empty file behind.
static bool finishfile(std::FILE* file) {
  bool ok = std::fflush(file) == 0 && fsync(fileno(file)) == 0;
  return std::fclose(file) == 0 && ok;
}

// A bank that could not be saved must not be lost silently: the user learns it on standard
// error while the program still runs, and the old file is still there.
static void savefailed(int err) {
  std::fprintf(stderr, "zuvik: could not save the bank to %s: %s (the file there is left as it was)\n",
               savefile, err != 0 ? std::strerror(err) : "write failed");
}

void saveformel() {
  // The bank goes to a file beside the old one, which is replaced in one rename only when
  // everything was written; a full card or a failed write leaves the old file as it was.
  // The stream does not own the file: closing it cannot fail, whereas a stream whose close
  // failed (a full card, found when the buffer is written) is never freed by sdl12-compat.
  errno = 0;
  std::FILE* file = std::fopen(savetemp, "wb");
  if (!file) {
    savefailed(errno);
    return;
  }
  SDL_RWops* rw = SDL_RWFromFP(file, SDL_FALSE);
  if (!rw) {
    std::fclose(file);
    std::remove(savetemp);
    savefailed(ENOMEM);
    return;
  }
  Writer w{rw};
  w.u8(megaanzahl);
  for (int i = 0; i < megaanzahl; i++) {
    int count = allfanzahl[i] > FORMEL_MAX ? FORMEL_MAX : allfanzahl[i];
    w.u16(static_cast<unsigned>(count));
    for (int j = 0; j < count; j++) {
      unsigned short code = allformel[row(i) + j];
      w.u16(code);
      if (code == T_ZAHL) {
        w.f64(allzahlen[row(i) + j]);
        w.u8(allstellen[row(i) + j]);
      }
    }
  }
  for (int i = 0; i < megaanzahl; i++) {
    w.u8(farben[i]);
    w.u8(selected[i]);
  }
  w.u16(static_cast<unsigned>(sprache) & 0xFFFFu);
  w.f64(prozent);
  w.u16(static_cast<unsigned>(drawmode) & 0xFFFFu);
  SDL_RWclose(rw);
  int err = errno;  // the reason a field's write failed, if one did
  if (!finishfile(file)) {
    err = errno;
  } else if (w.ok) {
    if (std::rename(savetemp, savefile) == 0) return;
    err = errno;
  }
  std::remove(savetemp);
  savefailed(err);
}

void openformel() {
  SDL_RWops* rw = SDL_RWFromFile(savefile, "rb");
  if (!rw) return;
  Reader r{rw};
  r.u8(&megaanzahl);
  for (int i = 0; i < megaanzahl; i++) {
    unsigned short count = allfanzahl[i];
    r.u16(&count);
    // The format allows up to 65535 tokens, a row holds 1024: the tokens beyond are read,
    // to stay in step with the file, and dropped. Once the file has ended no field can
    // change any more, so a count cut off (or damaged) to 65535 does not spin on.
    for (int j = 0; j < count && !r.ended; j++) {
      unsigned short code = j < FORMEL_MAX ? allformel[row(i) + j] : 0;
      double value = j < FORMEL_MAX ? allzahlen[row(i) + j] : 0.0;
      unsigned char places = j < FORMEL_MAX ? allstellen[row(i) + j] : 0;
      r.u16(&code);
      if (code == T_ZAHL) {
        r.f64(&value);
        r.u8(&places);
      }
      if (j < FORMEL_MAX) {
        allformel[row(i) + j] = code;
        allzahlen[row(i) + j] = value;
        allstellen[row(i) + j] = places;
      }
    }
    allfanzahl[i] = count > FORMEL_MAX ? FORMEL_MAX : count;
  }
  for (int i = 0; i < megaanzahl; i++) {
    r.u8(&farben[i]);
    r.u8(&selected[i]);
  }
  r.low16(&sprache);
  r.f64(&prozent);
  r.low16(&drawmode);
  SDL_RWclose(rw);
}

namespace {

// Walks the bytes of a save file field by field; any field cut off marks it short.
struct Walker {
  const unsigned char* bytes;
  long size;
  long at = 0;
  bool shortfile = false;
  unsigned take(int n) {
    if (shortfile || size - at < n) {
      shortfile = true;
      return 0;
    }
    unsigned v = 0;
    for (int k = 0; k < n; k++) v |= static_cast<unsigned>(bytes[at + k]) << (8 * k);
    at += n;
    return v;
  }
  double f64() {
    if (shortfile || size - at < 8) {
      shortfile = true;
      return 0.0;
    }
    double v = getdouble(bytes + at);
    at += 8;
    return v;
  }
};

}  // namespace

// The largest save file: every formula full of numbers, then the colours, flags and settings.
constexpr long SAVE_MAX = 1 + BANK_MAX * (2 + FORMEL_MAX * 11L) + 2 * BANK_MAX + 12;

bool checksavefile(const char* path) {
  if (!path) return false;
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return false;
  static unsigned char bytes[SAVE_MAX + 1];
  long size = static_cast<long>(std::fread(bytes, 1, sizeof bytes, file));
  std::fclose(file);
  if (size > SAVE_MAX) return false;
  Walker w{bytes, size};
  unsigned count = w.take(1);
  for (unsigned i = 0; i < count && !w.shortfile; i++) {
    unsigned tokens = w.take(2);
    if (tokens > FORMEL_MAX) return false;
    for (unsigned j = 0; j < tokens && !w.shortfile; j++) {
      unsigned code = w.take(2);
      if (code > T_M) return false;
      if (code == T_ZAHL) {
        w.f64();
        w.take(1);
      }
    }
  }
  for (unsigned i = 0; i < count; i++) {
    if (w.take(1) > 14) return false;
    if (w.take(1) > 1) return false;
  }
  w.take(2);
  double step = w.f64();
  w.take(2);
  if (w.shortfile || w.at != size) return false;
  // The options screen keeps the pan step within 0..100 (a NaN fails both comparisons).
  return step >= 0.0 && step <= 100.0;
}
