#include "shell/where.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "formula/bank.h"

static bool isfolder(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// Formats into `out`; false when the text would be cut short (a cut path names another file).
template <typename... Args>
static bool format(char* out, int n, const char* fmt, Args... args) {
  int m = std::snprintf(out, static_cast<size_t>(n), fmt, args...);
  return m >= 0 && m < n;
}

bool sharefolder(const char* exe, char* out, int n) {
  if (!exe) return false;
  const char* slash = std::strrchr(exe, '/');
  if (!slash) return false;
  int dir = static_cast<int>(slash - exe);
  return format(out, n, "%.*s/../share/zuvik", dir, exe);
}

bool bankfolder(const char* xdgdatahome, const char* home, char* out, int n) {
  // A relative XDG_DATA_HOME is invalid by the base directory rules and is ignored.
  if (xdgdatahome && xdgdatahome[0] == '/') return format(out, n, "%s/zuvik", xdgdatahome);
  if (home && home[0] != '\0') return format(out, n, "%s/.local/share/zuvik", home);
  return false;
}

bool makefolder(const char* path) {
  char part[PATH_MAX];
  if (!format(part, sizeof part, "%s", path)) return false;
  // Each parent in turn, then the folder itself; a parent that already exists is fine.
  for (char* p = part + 1; *p; p++) {
    if (*p != '/') continue;
    *p = '\0';
    if (mkdir(part, 0700) != 0 && errno != EEXIST) return false;
    *p = '/';
  }
  if (mkdir(part, 0700) != 0 && errno != EEXIST) return false;
  return isfolder(part);
}

static const char* homefolder() {
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return home;
  const struct passwd* pw = getpwuid(getuid());
  return pw ? pw->pw_dir : nullptr;
}

int installedcopy = 0;

void wherereset() { installedcopy = 0; }

bool finddata(const char* argv0) {
  installedcopy = 0;
  if (isfolder("data")) return true;

  char exe[PATH_MAX];
  ssize_t len = readlink("/proc/self/exe", exe, sizeof exe - 1);
  const char* self = argv0;
  if (len > 0) {
    exe[len] = '\0';
    self = exe;
  }
  char share[PATH_MAX] = "";
  char sharedata[PATH_MAX] = "";
  char here[PATH_MAX] = "";
  if (!getcwd(here, sizeof here)) std::snprintf(here, sizeof here, "the working folder");
  if (!sharefolder(self, share, sizeof share) || !format(sharedata, sizeof sharedata, "%s/data", share) ||
      !isfolder(sharedata)) {
    std::fprintf(stderr, "zuvik: cannot find the data folder: looked for %s/data and %s\n", here,
                 sharedata[0] ? sharedata : "../share/zuvik/data beside the program");
    return false;
  }

  char bank[PATH_MAX];
  if (!bankfolder(std::getenv("XDG_DATA_HOME"), homefolder(), bank, sizeof bank)) {
    // No home to keep it in: the bank stays in the folder the program was started from.
    std::fprintf(stderr, "zuvik: no home folder: the bank is kept in %s\n", here);
    std::snprintf(bank, sizeof bank, "%s", here);
  } else if (!makefolder(bank)) {
    std::fprintf(stderr, "zuvik: cannot create %s: %s\n", bank, std::strerror(errno));
  }
  if (!setsavefolder(bank)) std::fprintf(stderr, "zuvik: the bank's path is too long: %s\n", bank);
  if (chdir(share) != 0) {
    std::fprintf(stderr, "zuvik: cannot open %s: %s\n", share, std::strerror(errno));
    return false;
  }
  installedcopy = 1;
  return true;
}
