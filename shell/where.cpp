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

// The executable's own path: /proc/self/exe, else argv[0] as it was given.
static const char* selfpath(const char* argv0, char* exe, int n) {
  ssize_t len = readlink("/proc/self/exe", exe, static_cast<size_t>(n) - 1);
  if (len <= 0) return argv0;
  exe[len] = '\0';
  return exe;
}

bool finddata(const char* argv0) {
  installedcopy = 0;
  // An installed copy is known by its share folder beside the executable, wherever it is
  // started: a folder that happens to hold a data/ of its own (a project, ~/data) is not its
  // data. The console's program folder and a build tree have no such share folder.
  char exe[PATH_MAX];
  const char* self = selfpath(argv0, exe, sizeof exe);
  char share[PATH_MAX] = "";
  char sharedata[PATH_MAX] = "";
  bool installed = sharefolder(self, share, sizeof share) &&
                   format(sharedata, sizeof sharedata, "%s/data", share) && isfolder(sharedata);
  if (installed) {
    if (chdir(share) != 0) {
      std::fprintf(stderr, "zuvik: cannot open %s: %s\n", share, std::strerror(errno));
      return false;
    }
    installedcopy = 1;
    return true;
  }
  if (isfolder("data")) return true;
  char here[PATH_MAX] = "";
  if (!getcwd(here, sizeof here)) std::snprintf(here, sizeof here, "the working folder");
  std::fprintf(stderr, "zuvik: cannot find the data folder: looked for %s/data and %s\n", here,
               sharedata[0] ? sharedata : "../share/zuvik/data beside the program");
  return false;
}

bool placebank(char* why, int n) {
  if (!installedcopy) return true;
  char bank[PATH_MAX];
  if (!bankfolder(std::getenv("XDG_DATA_HOME"), homefolder(), bank, sizeof bank)) {
    std::snprintf(why, static_cast<size_t>(n),
                  "no home folder to keep it in, or its path is too long");
    return false;
  }
  if (!makefolder(bank)) {
    std::snprintf(why, static_cast<size_t>(n), "cannot create %s: %s", bank, std::strerror(errno));
    return false;
  }
  if (!setsavefolder(bank)) {
    std::snprintf(why, static_cast<size_t>(n), "its path is too long: %s", bank);
    return false;
  }
  return true;
}
