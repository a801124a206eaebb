/*
 * Checks an image file's header against the file's real size before SDL decodes it. imagefileok
 * reads at most the first 64 bytes, picks the BMP or PNG check by signature and reports a refusal
 * as a short phrase. loadbmpfile runs that check first and hands the path to SDL only when it
 * passes. Its reason is kept in one shared buffer, which imageproblem returns and the next load
 * overwrites, so a caller that needs it longer must copy it.
 */
#include "gfx/imagefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

char problem[256] = "";

// Assembles the value byte by byte, so neither the host's byte order nor the alignment of `b`
// matters. The casts come before the shifts because a byte of 128 or more shifted by 24 would not
// fit a signed int.
std::uint32_t le32(const unsigned char* b) {
  return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
         static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

std::uint32_t be32(const unsigned char* b) {
  return static_cast<std::uint32_t>(b[3]) | static_cast<std::uint32_t>(b[2]) << 8 |
         static_cast<std::uint32_t>(b[1]) << 16 | static_cast<std::uint32_t>(b[0]) << 24;
}

unsigned le16(const unsigned char* b) {
  return static_cast<unsigned>(b[0]) | static_cast<unsigned>(b[1]) << 8;
}

// Returns false so that a check can report and leave in one statement. With n 0 nothing is
// written, and a longer text is truncated to fit.
bool fail(char* why, int n, const char* text) {
  if (n > 0) std::snprintf(why, static_cast<size_t>(n), "%s", text);
  return false;
}

// Takes a long long so that a PNG side of 2^31 or more stays a large positive number and is
// refused.
bool sideok(long long side) { return side >= 1 && side <= IMAGE_SIDE_MAX; }

// BMP: the file header (14 bytes), then an info header of 12 (OS/2) or 40 and more bytes.
bool bmpok(const unsigned char* h, long have, long long size, char* why, int n) {
  // 26 bytes are the file header plus the smallest info header, 14 + 12.
  if (have < 26) return fail(why, n, "its header is cut short");
  std::uint32_t offset = le32(h + 10);
  std::uint32_t infosize = le32(h + 14);
  long long w, height;
  unsigned bpp;
  std::uint32_t compression = 0;
  if (infosize == 12) {
    w = le16(h + 18);
    height = le16(h + 20);
    bpp = le16(h + 24);
  } else if (infosize >= 40 && have >= 34) {
    // In this header the sides are signed 32-bit values, whereas the 12-byte header has unsigned
    // 16-bit ones.
    w = static_cast<std::int32_t>(le32(h + 18));
    height = static_cast<std::int32_t>(le32(h + 22));
    bpp = le16(h + 28);
    compression = le32(h + 30);
  } else {
    return fail(why, n, "its header is damaged");
  }
  // A negative height marks rows stored from top to bottom. In long long even the lowest 32-bit
  // value can be negated.
  if (height < 0) height = -height;
  if (!sideok(w) || !sideok(height)) return fail(why, n, "its width or height is out of range");
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
    return fail(why, n, "its colour depth is not one a BMP has");
  // The length of run-length coded data does not follow from width and height, so only the start
  // of the pixels is compared with the file size.
  if (compression == 1 || compression == 2)
    return offset < size ? true : fail(why, n, "it holds no pixels");
  if (compression != 0 && compression != 3) return fail(why, n, "its compression is unknown");
  // Rows are padded to a multiple of 4 bytes: 10 pixels of 24 bits need 30 bytes, and (240 + 31) /
  // 32 * 4 gives 32.
  long long row = (w * bpp + 31) / 32 * 4;
  if (static_cast<long long>(offset) + row * height > size) return fail(why, n, "it is cut short");
  return true;
}

// PNG: the signature, then the IHDR chunk with width and height, big-endian.
bool pngok(const unsigned char* h, long have, char* why, int n) {
  if (have < 24 || std::memcmp(h + 12, "IHDR", 4) != 0)
    return fail(why, n, "its header is damaged");
  if (!sideok(be32(h + 16)) || !sideok(be32(h + 20)))
    return fail(why, n, "its width or height is out of range");
  return true;
}

}  // namespace

bool imagefileok(const char* path, char* why, int n) {
  if (!path) return fail(why, n, "no file");
  // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO; the file type can
  // be tested only afterwards, on the descriptor.
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return fail(why, n, errno == ENOENT ? "it is missing" : std::strerror(errno));
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return fail(why, n, "it is not a regular file");
  }
  unsigned char h[64] = {};
  long have = 0;
  // A read may deliver less than was asked for, so this goes on until the buffer is full, the file
  // ends or an error other than an interruption occurs.
  while (have < static_cast<long>(sizeof h)) {
    ssize_t got = read(fd, h + have, sizeof h - static_cast<size_t>(have));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    have += got;
  }
  close(fd);
  if (have >= 2 && h[0] == 'B' && h[1] == 'M') return bmpok(h, have, st.st_size, why, n);
  static const unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (have >= 8 && std::memcmp(h, png, 8) == 0) return pngok(h, have, why, n);
  return fail(why, n, have == 0 ? "it is empty" : "it is not a BMP or PNG image");
}

// A PNG passes the check but is not a BMP to SDL's loader, so it ends with the general message
// below.
SDL_Surface* loadbmpfile(const char* path) {
  problem[0] = '\0';
  if (!imagefileok(path, problem, sizeof problem)) return nullptr;
  SDL_RWops* rw = SDL_RWFromFile(path, "rb");
  SDL_Surface* image = rw ? SDL_LoadBMP_RW(rw, 1) : nullptr;  // closes the stream
  if (!image) std::snprintf(problem, sizeof problem, "it cannot be read as an image");
  return image;
}

const char* imageproblem() { return problem; }
