#include "shell/ending.h"

#include <signal.h>

#include <cstdlib>

#include "formula/bank.h"
#include "shell/platform.h"

volatile std::sig_atomic_t endsignal = 0;
int endstatus = 0;

void endingreset() {
  endsignal = 0;
  endstatus = 0;
}

static void onsignal(int) {
  // Only the flag: anything more (a save, exit) is not async-signal-safe. A second signal
  // during the save sets it again and changes nothing, so the save runs once and whole.
  endsignal = 1;
}

void catchsignals() {
  struct sigaction action = {};
  action.sa_handler = onsignal;
  sigemptyset(&action.sa_mask);
  // Sleeps and reads that a signal interrupts go on: the flag is seen at the next drain.
  action.sa_flags = SA_RESTART;
  const int endings[] = {SIGTERM, SIGINT, SIGHUP};
  for (int s : endings) sigaction(s, &action, nullptr);
  watchdisplay();
}

void ignorewritesignals() {
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
}

void endonsignal() {
  if (!endsignal) return;
  saveformel();
  std::exit(endstatus);
}
