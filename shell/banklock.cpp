#include "shell/banklock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "formula/bank.h"

int holdbanklock() {
  char target[PATH_MAX], lock[PATH_MAX + 16];
  if (!banktarget(target, sizeof target)) {
    std::fprintf(stderr, "zuvik: cannot follow %s: %s; running without a lock on it\n",
                 savefilepath(), std::strerror(errno));
    return LOCK_NONE;
  }
  std::snprintf(lock, sizeof lock, "%s.lock", target);
  // Never through a symlink: the lock file holds nothing, but it is created where it is named.
  // The descriptor stays open for the whole run: closing it would drop the lock.
  int fd = open(lock, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) fd = open(lock, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    std::fprintf(stderr,
                 "zuvik: cannot make the lock file %s: %s; running without a lock on the bank\n",
                 lock, std::strerror(errno));
    return LOCK_NONE;
  }
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    int err = errno;
    close(fd);
    if (err == EWOULDBLOCK) return LOCK_IN_USE;
    std::fprintf(stderr, "zuvik: cannot lock %s: %s; running without a lock on the bank\n", lock,
                 std::strerror(err));
    return LOCK_NONE;
  }
  return LOCK_HELD;
}
