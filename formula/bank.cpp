#include "formula/bank.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

// The save file's path, as opened and written (a symlink there is followed to its target).
static char savefile[PATH_MAX] = "zuvik.dat";

int savelocked = 0;
// Why the save file could not be read ("" when it was read or there was none).
static char unreadable[256] = "";
// The file read at start-up failed the bank check: it is kept as a copy before the first save.
static int damagedoriginal = 0;
// What the saves have to tell the person beyond standard error (SAVE_FAILED, SAVE_KEPT_DAMAGED).
static int notes = 0;
static char failedfile[PATH_MAX + 16] = "";
static char failedreason[256] = "";
static char keptfile[PATH_MAX + 16] = "";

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
  savelocked = 0;
  unreadable[0] = '\0';
  damagedoriginal = 0;
  notes = 0;
  failedfile[0] = failedreason[0] = keptfile[0] = '\0';
}

bool setsavefolder(const char* folder) {
  if (!folder) return false;
  char file[sizeof savefile];
  const char* sep = folder[0] != '\0' ? "/" : "";
  // The temporary file's name is the longest: "<file>.tmp", or a fresh "<file>.tmp-XXXXXX".
  int n = std::snprintf(file, sizeof file, "%s%szuvik.dat", folder, sep);
  // A path cut short would name another file: refuse it and keep the old one.
  if (n < 0 || n + 11 >= static_cast<int>(sizeof file)) return false;
  std::memcpy(savefile, file, sizeof savefile);
  return true;
}

const char* savefilepath() { return savefile; }

const char* bankunreadable() { return unreadable[0] ? unreadable : nullptr; }

int takesavenotes() {
  int n = notes;
  notes = 0;
  return n;
}

const char* savefailedfile() { return failedfile; }
const char* savefailedreason() { return failedreason; }
const char* damagedcopy() { return keptfile; }

bool banktarget(char* out, int size) {
  // Each link in turn, as the system follows them, with a bound on the chain as it has.
  char path[PATH_MAX];
  std::snprintf(path, sizeof path, "%s", savefile);
  for (int hops = 0; hops < 40; hops++) {
    struct stat st;
    if (lstat(path, &st) != 0 || !S_ISLNK(st.st_mode)) {
      int n = std::snprintf(out, static_cast<size_t>(size), "%s", path);
      return n >= 0 && n + 11 < size;
    }
    char link[PATH_MAX];
    ssize_t len = readlink(path, link, sizeof link - 1);
    if (len < 0) return false;
    link[len] = '\0';
    char next[PATH_MAX];
    const char* slash = std::strrchr(path, '/');
    int n;
    if (link[0] == '/' || !slash) n = std::snprintf(next, sizeof next, "%s", link);
    else
      n = std::snprintf(next, sizeof next, "%.*s/%s", static_cast<int>(slash - path), path, link);
    if (n < 0 || n >= static_cast<int>(sizeof next)) return false;
    std::memcpy(path, next, sizeof path);
  }
  errno = ELOOP;
  return false;
}

static void copyslots(unsigned short* codes, double* values, unsigned char* places,
                      const unsigned short* fromcodes, const double* fromvalues,
                      const unsigned char* fromplaces, int count) {
  std::memmove(codes, fromcodes, sizeof(unsigned short) * count);
  std::memmove(values, fromvalues, sizeof(double) * count);
  std::memmove(places, fromplaces, sizeof(unsigned char) * count);
}

static int row(int i) { return i * FORMEL_MAX; }

void neuformel() {
  if (megaanzahl == BANK_MAX) return;
  int n = megaanzahl;
  int count = fanzahl > FORMEL_MAX ? FORMEL_MAX : fanzahl;
  allfanzahl[n] = static_cast<unsigned short>(count);
  copyslots(allformel + row(n), allzahlen + row(n), allstellen + row(n), formel, zahlen, stellen,
            count);
  farben[n] = static_cast<unsigned char>((n + 9) % 15);
  selected[n] = 1;
  selformel = static_cast<unsigned char>(n);
  megaanzahl = static_cast<unsigned char>(n + 1);
}

void getformel(unsigned char i) {
  if (i >= BANK_MAX) return;
  int count = allfanzahl[i] > FORMEL_MAX ? FORMEL_MAX : allfanzahl[i];
  fanzahl = static_cast<unsigned short>(count);
  copyslots(formel, zahlen, stellen, allformel + row(i), allzahlen + row(i), allstellen + row(i),
            count);
}

void setformel(unsigned char i) {
  if (i >= BANK_MAX) return;
  int count = fanzahl > FORMEL_MAX ? FORMEL_MAX : fanzahl;
  allfanzahl[i] = static_cast<unsigned short>(count);
  copyslots(allformel + row(i), allzahlen + row(i), allstellen + row(i), formel, zahlen, stellen,
            count);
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
// error at once and on the screen from the notes, and the old file is still there.
static void savefailed(const char* target, const char* file, int err) {
  const char* why = err != 0 ? std::strerror(err) : "write failed";
  std::fprintf(stderr,
               "zuvik: could not save the bank to %s: %s: %s (the file there is left as it was)\n",
               target, file, why);
  std::snprintf(failedfile, sizeof failedfile, "%s", file);
  std::snprintf(failedreason, sizeof failedreason, "%s", why);
  notes |= SAVE_FAILED;
}

// Writes all of `size` bytes, going on after a signal.
static bool writeall(int fd, const unsigned char* bytes, ssize_t size) {
  while (size > 0) {
    ssize_t n = write(fd, bytes, static_cast<size_t>(size));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= n;
  }
  return true;
}

// True when the file at `path` holds exactly the bytes of the open file `fd` (read from its
// start; the offset of `fd` is put back to the start afterwards).
static bool samebytes(int fd, const char* path) {
  int other = open(path, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (other < 0) return false;
  struct stat a, b;
  bool same =
      fstat(fd, &a) == 0 && fstat(other, &b) == 0 && S_ISREG(b.st_mode) && a.st_size == b.st_size;
  unsigned char x[8192], y[8192];
  lseek(fd, 0, SEEK_SET);
  while (same) {
    ssize_t n = read(fd, x, sizeof x);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    ssize_t got = 0;
    while (got < n) {
      ssize_t m = read(other, y + got, static_cast<size_t>(n - got));
      if (m < 0 && errno == EINTR) continue;
      if (m <= 0) break;
      got += m;
    }
    same = got == n && std::memcmp(x, y, static_cast<size_t>(n)) == 0;
  }
  close(other);
  lseek(fd, 0, SEEK_SET);
  return same;
}

// Copies the damaged file at `target` to a fresh "<target>.damaged" (".damaged-2" and on when
// that is taken), created exclusively, so no earlier copy and no file a link points at is ever
// written over; nothing when an earlier copy holds the same bytes. False, after savefailed, when the copy could not be made whole.
static bool keepdamaged(const char* target) {
  int in = open(target, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  struct stat st;
  if (in < 0 || fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    // Gone since it was read, or replaced by something that is no bank: nothing to keep.
    if (in >= 0) close(in);
    return true;
  }
  char copy[PATH_MAX + 16];
  int out = -1;
  for (int k = 1; k < 100 && out < 0; k++) {
    if (k == 1) std::snprintf(copy, sizeof copy, "%s.damaged", target);
    else std::snprintf(copy, sizeof copy, "%s.damaged-%d", target, k);
    out = open(copy, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, st.st_mode & 0666);
    if (out < 0 && errno != EEXIST) break;
    // A bank read as it stands keeps what made it fail the check (a colour out of range) when
    // it is written back: the next start finds the same bytes, which an earlier copy holds.
    if (out < 0 && samebytes(in, copy)) {
      close(in);
      damagedoriginal = 0;
      return true;
    }
  }
  bool ok = out >= 0;
  int err = errno;
  unsigned char buffer[65536];
  while (ok) {
    ssize_t n = read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) break;
    if (n < 0 || !writeall(out, buffer, n)) {
      ok = false;
      err = errno;
    }
  }
  if (ok && fsync(out) != 0) {
    ok = false;
    err = errno;
  }
  if (out >= 0 && close(out) != 0 && ok) {
    ok = false;
    err = errno;
  }
  close(in);
  if (!ok) {
    if (out >= 0) unlink(copy);
    savefailed(target, out >= 0 ? copy : target, err);
    return false;
  }
  std::snprintf(keptfile, sizeof keptfile, "%s", copy);
  notes |= SAVE_KEPT_DAMAGED;
  std::fprintf(
      stderr,
      "zuvik: %s did not hold a whole bank; it is kept as %s before the bank is saved there\n",
      target, copy);
  damagedoriginal = 0;
  return true;
}

// Creates the temporary file of a save beside `target`, afresh and exclusively: never through
// a symlink, never into a file that is there already. "<target>.tmp" when that name is free or
// holds what a killed save left (a file or a link, removed: unlink never follows a link), else a
// new "<target>.tmp-XXXXXX". The file gets the mode the bank has, or the default of a new file.
static int createtemp(const char* target, char* temp, int size) {
  std::snprintf(temp, static_cast<size_t>(size), "%s.tmp", target);
  struct stat st;
  if (lstat(temp, &st) == 0 && !S_ISDIR(st.st_mode)) unlink(temp);
  int fd = open(temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0 && errno == EEXIST) {
    std::snprintf(temp, static_cast<size_t>(size), "%s.tmp-XXXXXX", target);
    fd = mkstemp(temp);
    if (fd >= 0) {
      mode_t mask = umask(0);
      umask(mask);
      fchmod(fd, 0666 & ~mask);
    }
  }
  if (fd >= 0 && stat(target, &st) == 0 && S_ISREG(st.st_mode)) fchmod(fd, st.st_mode & 07777);
  return fd;
}

void saveformel() {
  // A file that could not be read, or a bank another copy of the program owns, is never
  // written over.
  if (savelocked) return;
  // The bank goes to a file beside the old one, which is replaced in one rename only when
  // everything was written; a full card or a failed write leaves the old file as it was. A
  // symlinked save file is followed: the new file lands beside the file it points at.
  char target[PATH_MAX];
  if (!banktarget(target, sizeof target)) {
    savefailed(savefile, savefile, errno);
    return;
  }
  if (damagedoriginal && !keepdamaged(target)) return;
  char temp[PATH_MAX + 16];
  errno = 0;
  int fd = createtemp(target, temp, sizeof temp);
  if (fd < 0) {
    savefailed(target, temp, errno);
    return;
  }
  // The stream does not own the file: closing it cannot fail, whereas a stream whose close
  // failed (a full card, found when the buffer is written) is never freed by sdl12-compat.
  std::FILE* file = fdopen(fd, "wb");
  SDL_RWops* rw = file ? SDL_RWFromFP(file, SDL_FALSE) : nullptr;
  if (!rw) {
    if (file) std::fclose(file);
    else close(fd);
    unlink(temp);
    savefailed(target, temp, ENOMEM);
    return;
  }
  errno = 0;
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
    if (std::rename(temp, target) == 0) return;
    unlink(temp);
    savefailed(target, target, errno);
    return;
  }
  unlink(temp);
  savefailed(target, temp, err);
}

// The save file cannot be read: the reason is kept, and the file is never written over.
static void cannotread(const char* why) {
  std::snprintf(unreadable, sizeof unreadable, "%s", why);
  savelocked = 1;
}

void openformel() {
  // Only a regular file is a bank. It is opened without blocking, so that a FIFO or a device
  // put in its place cannot stop the start; one that is there but cannot be read is told apart
  // from none at all.
  struct stat st;
  if (stat(savefile, &st) != 0) {
    if (errno != ENOENT) cannotread(std::strerror(errno));
    return;
  }
  if (!S_ISREG(st.st_mode)) {
    cannotread(S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file");
    return;
  }
  int fd = open(savefile, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) cannotread(std::strerror(errno));
    return;
  }
  std::FILE* file = nullptr;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !(file = fdopen(fd, "rb"))) {
    close(fd);
    cannotread("it is not a regular file");
    return;
  }
  SDL_RWops* rw = SDL_RWFromFP(file, SDL_FALSE);
  if (!rw) {
    std::fclose(file);
    cannotread(std::strerror(ENOMEM));
    return;
  }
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
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    cannotread(std::strerror(EIO));
    return;
  }
  // A file the program could not have written is kept as it was before a save replaces it.
  damagedoriginal = st.st_size > 0 && !checksavefile(savefile);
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
