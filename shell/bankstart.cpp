#include "shell/bankstart.h"

#include <unistd.h>

#include <climits>
#include <cstdarg>
#include <cstdio>

#include "formula/bank.h"
#include "gfx/font.h"
#include "shell/banklock.h"
#include "shell/notice.h"
#include "shell/platform.h"
#include "shell/where.h"

namespace {

enum Problem { NONE, NO_PLACE, UNREADABLE, IN_USE };
Problem problem = NONE;
char why[PATH_MAX + 256] = "";

// The bank's path as the person can find it: absolute, whatever the working folder.
const char* bankpath() {
  static char path[PATH_MAX * 2];
  const char* file = savefilepath();
  char here[PATH_MAX];
  if (file[0] == '/' || !getcwd(here, sizeof here)) std::snprintf(path, sizeof path, "%s", file);
  else std::snprintf(path, sizeof path, "%s/%s", here, file);
  return path;
}

}  // namespace

int takebank() {
  problem = NONE;
  if (!placebank(why, sizeof why)) {
    std::fprintf(stderr,
                 "zuvik: there is no place for the bank: %s; the program ends and saves nothing\n",
                 why);
    problem = NO_PLACE;
    savelocked = 1;
    return STATUS_BANK_UNUSABLE;
  }
  bool inuse = lockbank() == LOCK_IN_USE;
  // Read even when in use, for the language of the notice: reading never changes the file.
  openformel();
  if (inuse) {
    std::fprintf(stderr,
                 "zuvik: the bank %s is in use by another running Zuvik; this one ends without "
                 "changing it\n",
                 bankpath());
    problem = IN_USE;
    savelocked = 1;
    return STATUS_BANK_IN_USE;
  }
  if (bankunreadable()) {
    std::snprintf(why, sizeof why, "%s", bankunreadable());
    std::fprintf(stderr,
                 "zuvik: cannot read the bank %s: %s; it is left as it is and the program ends\n",
                 bankpath(), why);
    problem = UNREADABLE;
    return STATUS_BANK_UNUSABLE;
  }
  return 0;
}

// A message cut short by a very long path still says what happened; the length snprintf
// would have needed is looked at, which also tells the compiler the cut is expected.
static bool zuvikmessage(char* out, std::size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
static bool zuvikmessage(char* out, std::size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(out, size, format, args);
  va_end(args);
  return n >= 0 && static_cast<std::size_t>(n) < size;
}

void tellbankproblem() {
  char german[PATH_MAX * 3], english[PATH_MAX * 3];
  switch (problem) {
    case NO_PLACE:
      (void)zuvikmessage(german, sizeof german,
                         "Die Bank hat keinen Platz:\n%s\nZuvik endet, ohne zu speichern.", why);
      (void)zuvikmessage(english, sizeof english,
                         "There is no place for the bank:\n%s\nZuvik ends without saving.", why);
      break;
    case UNREADABLE:
      (void)zuvikmessage(
          german, sizeof german,
          "Die Bank kann nicht gelesen werden:\n%s\n%s\nSie bleibt, wie sie ist. Zuvik endet.",
          bankpath(), why);
      (void)zuvikmessage(english, sizeof english,
                         "The bank cannot be read:\n%s\n%s\nIt is left as it is. Zuvik ends.",
                         bankpath(), why);
      break;
    case IN_USE:
      (void)zuvikmessage(
          german, sizeof german,
          "Die Bank ist schon in einem anderen Zuvik offen:\n%s\nDieses endet, ohne sie "
          "zu \xE4ndern.",
          bankpath());
      (void)zuvikmessage(
          english, sizeof english,
          "The bank is open in another Zuvik already:\n%s\nThis one ends without changing it.",
          bankpath());
      break;
    default: return;
  }
  shownotice(german, english);
}

void telldatafailure(const char* what) {
  // Without the fonts of the notice there is nothing to say it with: standard error has it.
  if (!textimg || !textklein) return;
  char german[1024], english[1024];
  std::snprintf(german, sizeof german,
                "Eine Datei des Programms fehlt oder ist besch\xE4"
                "digt:\n%s\nZuvik endet.",
                what);
  std::snprintf(english, sizeof english,
                "A file of the program is missing or damaged:\n%s\nZuvik ends.", what);
  shownotice(german, english);
}

void bankstartreset() {
  problem = NONE;
  why[0] = '\0';
}
