// The command line on any words, and the path helpers on any strings: status, options and
// paths always stay in their ranges, and nothing reads or writes outside a buffer.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/cmdline.h"
#include "shell/where.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The program's help and complaints go nowhere; the streams are swapped, not their file
  // descriptors, so the fuzzer's and the sanitizers' own reports still reach standard error.
  static std::FILE* sink = std::fopen("/dev/null", "w");
  if (sink) stdout = stderr = sink;
  // The input split at NUL bytes into up to 8 words after argv[0].
  static char text[4096];
  std::size_t n = size < sizeof text - 1 ? size : sizeof text - 1;
  std::memcpy(text, data, n);
  text[n] = '\0';
  char name[] = "zuvik";
  char* argv[10] = {name};
  int argc = 1;
  for (std::size_t i = 0; i <= n && argc < 9;) {
    argv[argc++] = text + i;
    i += std::strlen(text + i) + 1;
  }
  argv[argc] = nullptr;

  cmdlinereset();
  int status = commandline(argc, argv);
  if (status != -1 && status != 0 && status != 2) std::abort();
  if (winscale < 0 || winscale > 16 || (fullscreen != 0 && fullscreen != 1)) std::abort();

  int w = 0, h = 0;
  if (n >= 8) {
    std::memcpy(&w, text, sizeof w);
    std::memcpy(&h, text + 4, sizeof h);
  }
  int k = pickscale(winscale, fullscreen, w, h);
  // --scale is at most 16; only --fullscreen on a display of more than 16 x 320 goes beyond.
  if (k < 1 || (!fullscreen && k > 16)) std::abort();
  if (w >= 320 && h >= 240 && (320L * k > w || 240L * k > h)) std::abort();

  char out[64];
  if (sharefolder(argv[argc - 1], out, sizeof out) && std::strlen(out) >= sizeof out) std::abort();
  if (bankfolder(argv[argc - 1], argc > 2 ? argv[1] : nullptr, out, sizeof out) &&
      std::strlen(out) >= sizeof out)
    std::abort();
  return 0;
}
