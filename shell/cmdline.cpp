#include "shell/cmdline.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/loop.h"
#include "shell/version.h"

int winscale = 0;
int fullscreen = 0;

void cmdlinereset() {
  winscale = 0;
  fullscreen = 0;
  keeptaps = 0;
}

// Larger windows than 16 x 320 are beyond any display; the limit keeps the window's size an int.
constexpr int SCALE_MAX = 16;

static const char usage[] =
    "Usage: zuvik [OPTION]...\n"
    "A graphing and scientific calculator driven by 19 buttons (see the README or man zuvik\n"
    "for the keys that stand in for them).\n"
    "\n"
    "  --scale N      show the 320x240 screen N times enlarged (default: 2 where it fits)\n"
    "  --fullscreen   fill the display with the largest enlargement that fits\n"
    "  --keep-taps    count a key pressed and let go between two frames as one press\n"
    "                 (always on for an installed copy)\n"
    "  --help         show this help and end\n"
    "  --version      show the version and end\n"
    "\n"
    "An installed copy reads data/ and ZUVIK.png from ../share/zuvik beside its executable\n"
    "and keeps its bank, zuvik.dat, in $XDG_DATA_HOME/zuvik (~/.local/share/zuvik); any\n"
    "other copy reads them from the working folder and keeps zuvik.dat there.\n"
    "\n"
    "Exit status: 0 normal end; 1 SDL or data missing or damaged; 2 bad option or no\n"
    "window; 3 display lost; 4 bank open in another copy; 5 bank unreadable or no place.\n";

static int badoption(const char* what, const char* arg) {
  std::fprintf(stderr, "zuvik: %s '%s'\nTry 'zuvik --help' for more information.\n", what, arg);
  return 2;
}

// The status after printing the help or the version: 0 when it reached standard output, 1
// when it could not be written (a full disk, a closed pipe), said on standard error.
static int printed() {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  std::fprintf(stderr, "zuvik: cannot write to standard output: %s\n", std::strerror(errno));
  return 1;
}

// A whole number 1..SCALE_MAX, with nothing after it; 0 when `text` is not one.
static int readscale(const char* text) {
  char* end = nullptr;
  errno = 0;
  long n = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || n < 1 || n > SCALE_MAX) return 0;
  return static_cast<int>(n);
}

int commandline(int argc, char** argv) {
  for (int i = 1; i < argc; i++) {
    const char* arg = argv[i];
    if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
      std::fputs(usage, stdout);
      return printed();
    }
    if (std::strcmp(arg, "--version") == 0) {
      std::printf("Zuvik Version %s\n", ZUVIK_VERSION);
      return printed();
    }
    if (std::strcmp(arg, "--fullscreen") == 0) {
      fullscreen = 1;
      continue;
    }
    if (std::strcmp(arg, "--keep-taps") == 0) {
      keeptaps = 1;
      continue;
    }
    const char* value = nullptr;
    if (std::strcmp(arg, "--scale") == 0) {
      if (i + 1 >= argc) return badoption("option needs a number", arg);
      value = argv[++i];
    } else if (std::strncmp(arg, "--scale=", 8) == 0) {
      value = arg + 8;
    } else if (arg[0] == '-') {
      return badoption("unknown option", arg);
    } else {
      return badoption("unexpected argument", arg);
    }
    winscale = readscale(value);
    if (winscale == 0) {
      std::fprintf(stderr, "zuvik: --scale takes a whole number from 1 to %d, not '%s'\n",
                   SCALE_MAX, value);
      return 2;
    }
  }
  return -1;
}

int pickscale(int wanted, int full, int w, int h) {
  // A display of unknown size gets what was asked for, or the native size.
  if (w <= 0 || h <= 0) return wanted > 0 ? wanted : 1;
  int fits = w / 320 < h / 240 ? w / 320 : h / 240;
  int scale = wanted > 0 ? wanted : (full ? fits : 2);
  if (scale > fits) scale = fits;
  return scale < 1 ? 1 : scale;
}
