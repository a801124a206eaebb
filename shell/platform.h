// What differs between the devices the program runs on: the console (platform_console.cpp),
// the desktop (platform_desktop.cpp) and the browser (platform_web.cpp). Exactly one of them
// is linked into each program (shell/CMakeLists.txt, cmake/program.cmake); no other code knows
// which device it runs on.
#pragma once
#include <SDL.h>

// The program itself (home/main.cpp): options, the data and the bank, start-up, the formula
// list and shutdown; the exit status. Each device's `main` calls it: the console's and the
// browser's in their platform files, the desktop's in main_desktop.cpp (the tests, tools and
// benchmarks link the desktop layer with mains of their own).
int programmain(int argc, char** argv);

// The joystick buttons a key of the keyboard stands for. Writes up to two button numbers
// into `out` and returns how many (0 when the key stands for no button).
int keybuttons(SDLKey key, int out[2]);

// Opens the window and returns the 320 x 240, 16-bit surface every screen draws into (it
// becomes `screen`), or null when the video mode cannot be set (SDL_GetError says why). On the
// desktop the window may be a whole multiple of that size (winscale, fullscreen): the surface
// is then the platform's own, kept until the next call, and showframe enlarges it.
SDL_Surface* openwindow();
// Shows the frame drawn into `s`, the surface openwindow returned (or any surface a test
// made the video surface), in the window.
void showframe(SDL_Surface* s);

// Watches for the ends of the program that only this device knows of. On the desktop: a
// lost connection to the X display saves the bank and ends the process with status 3 at
// once, without the exit handlers, which would shut the library down on the dead
// connection and wait there for ever. Called once, after SDL_Init.
void watchdisplay();

// Hands a result the screen shows as text (a solution, a point read off a curve, a value of
// the table) to whatever reads the screen aloud: the page's live region in the browser,
// nothing on the desktop and the console. `text` is Latin-1, as the fonts draw it; the same
// text handed over again is not said again.
void announce(const char* text);

// One program per bank (shell/banklock.h): LOCK_HELD, LOCK_IN_USE or LOCK_NONE. The desktop and
// the console hold a lock on the bank's file for the whole run; the page sees to its own tabs.
int lockbank();

// Exit handler registered with atexit: quits SDL and hands the device back to its owner.
void Terminate();
