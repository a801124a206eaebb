// The save file reader on any bytes: it must stay inside the bank, and what it read must
// come back unchanged through a save and a second read. The check of a bank brought in
// from outside runs on the same bytes.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "formula/bank.h"
#include "formula/token.h"

static std::vector<unsigned char> contents(const char* path) {
  std::vector<unsigned char> bytes;
  if (FILE* f = std::fopen(path, "rb")) {
    unsigned char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
      bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
  }
  return bytes;
}

static void writefile(const char* path, const std::uint8_t* data, std::size_t size) {
  FILE* f = std::fopen(path, "wb");
  if (!f) std::abort();
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // All files go to a directory of our own, in memory where there is one: every run
  // saves, and a save syncs the file to its storage.
  char shm[] = "/dev/shm/zuvik-fuzz-XXXXXX";
  char tmp[] = "/tmp/zuvik-fuzz-XXXXXX";
  const char* dir = mkdtemp(shm);
  if (!dir) dir = mkdtemp(tmp);
  if (!dir || chdir(dir) != 0) std::abort();
  static char made[64];
  std::snprintf(made, sizeof made, "%s", dir);
  std::atexit([] {
    std::remove("zuvik.dat");
    std::remove("zuvik.dat.tmp");
    rmdir(made);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  writefile("zuvik.dat", data, size);
  // A file the check takes as whole is one the program writes back byte for byte.
  const bool whole = checksavefile("zuvik.dat");
  openformel();
  for (int i = 0; i < megaanzahl; i++) {
    if (allfanzahl[i] > FORMEL_MAX) std::abort();
  }

  // Remember what was read, save it, read it into a fresh bank: the same bank.
  const int n = megaanzahl;
  static unsigned short codes[255 * 1024];
  static double values[255 * 1024];
  static unsigned char places[255 * 1024];
  unsigned short counts[255];
  unsigned char colours[255], flags[255];
  for (int i = 0; i < n; i++) {
    std::memcpy(codes + i * 1024, allformel + i * 1024, sizeof(codes[0]) * allfanzahl[i]);
    std::memcpy(values + i * 1024, allzahlen + i * 1024, sizeof(values[0]) * allfanzahl[i]);
    std::memcpy(places + i * 1024, allstellen + i * 1024, sizeof(places[0]) * allfanzahl[i]);
  }
  std::memcpy(counts, allfanzahl, sizeof counts);
  std::memcpy(colours, farben, sizeof colours);
  std::memcpy(flags, selected, sizeof flags);
  const int lang = sprache, mode = drawmode;
  const double step = prozent;

  saveformel();
  std::vector<unsigned char> saved = contents("zuvik.dat");
  if (whole && saved != std::vector<unsigned char>(data, data + size)) std::abort();
  bankreset();
  openformel();
  if (megaanzahl != n || sprache != lang || drawmode != mode) std::abort();
  if (std::memcmp(&prozent, &step, sizeof step)) std::abort();
  for (int i = 0; i < n; i++) {
    if (allfanzahl[i] != counts[i] || farben[i] != colours[i] || selected[i] != flags[i])
      std::abort();
    for (int j = 0; j < counts[i]; j++) {
      int k = i * 1024 + j;
      if (allformel[k] != codes[k]) std::abort();
      if (codes[k] == T_ZAHL && (std::memcmp(&allzahlen[k], &values[k], sizeof values[k]) ||
                                 allstellen[k] != places[k])) {
        std::abort();
      }
    }
  }
  saveformel();
  if (contents("zuvik.dat") != saved) std::abort();
  bankreset();
  return 0;
}
