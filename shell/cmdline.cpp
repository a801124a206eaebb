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
    "The program reads data/ and ZUVIK.png from the working folder, or else from\n"
    "../share/zuvik beside its executable. It keeps its bank in zuvik.dat in the working\n"
    "folder when that holds data/, else in $XDG_DATA_HOME/zuvik (~/.local/share/zuvik).\n";

static int badoption(const char* what, const char* arg) {
  std::fprintf(stderr, "zuvik: %s '%s'\nTry 'zuvik --help' for more information.\n", what, arg);
  return 2;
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
      return 0;
    }
    if (std::strcmp(arg, "--version") == 0) {
      std::printf("Zuvik Version %s\n", ZUVIK_VERSION);
      return 0;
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
      std::fprintf(stderr, "zuvik: --scale takes a whole number from 1 to %d, not '%s'\n", SCALE_MAX, value);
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
