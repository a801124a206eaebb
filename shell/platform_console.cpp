// Console: the buttons arrive as joystick 0, and leaving hands the device back to its menu program.
#include <unistd.h>

#include "shell/banklock.h"
#include "shell/platform.h"

// The console has no keyboard.
int keybuttons(SDLKey, int[2]) { return 0; }

// The console runs one program at a time, but its card may be shared with a desktop.
int lockbank() { return holdbanklock(); }

SDL_Surface* openwindow() { return SDL_SetVideoMode(320, 240, 16, 0); }

void showframe(SDL_Surface* s) { SDL_UpdateRect(s, 0, 0, 0, 0); }

// Nothing on the console reads the screen aloud.
void announce(const char*) {}

// The console's screen cannot go away.
void watchdisplay() {}

int main(int argc, char** argv) { return programmain(argc, argv); }

void Terminate() {
  SDL_Quit();
  if (chdir("/usr/gp2x") != 0) return;
  execl("/usr/gp2x/gp2xmenu", "/usr/gp2x/gp2xmenu", static_cast<char*>(nullptr));
  // The exec failed: the process simply ends.
}
