// Ending the program from outside: SIGTERM, SIGINT and SIGHUP save the bank and exit 0.
#pragma once
#include <csignal>

// Set by the signal handler, read by the event drain. The handler does nothing else: the
// save runs on the main thread, between two frames, where the bank is never half-changed.
extern volatile std::sig_atomic_t endsignal;
// Back to the start: no signal pending, status 0.
void endingreset();
// The exit status a signal ends the program with: 0, or the status of a start that is ending
// anyway (the bank in use, unreadable) while it says why.
extern int endstatus;

// Installs the handler for SIGTERM, SIGINT and SIGHUP (after SDL_Init, whose own handlers
// would only post a quit event, which leaves just the innermost screen) and lets the
// platform watch for the ends it alone knows of (a lost display). Called once by main.
void catchsignals();
// Ignores SIGXFSZ and SIGPIPE, whose default is to kill the process in the middle of a write:
// a save beyond the file-size limit, or a message to a standard error nobody reads, then
// fails as a write and is reported, and the old save file stays. Called first thing by main.
void ignorewritesignals();
// When a signal has arrived: saves the bank as it stands and exits with `endstatus` through
// the exit handlers. An edit in progress is not part of the bank and is not written.
// Called by the event drain, so every screen loop, nested or not, ends within a frame.
void endonsignal();
