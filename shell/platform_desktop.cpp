// Desktop: the keyboard stands in for the console's buttons, and leaving only quits SDL.
#include "shell/loop.h"
#include "shell/platform.h"

namespace {

struct KeyButton {
  SDLKey key;
  int button;
};

// Keys and the buttons they stand for. Escape presses L and R together, because leaving
// the editor and the calculator needs both in the same frame, which is hard to hit on a keyboard.
constexpr KeyButton keytable[] = {
    {SDLK_UP, BTN_UP},           {SDLK_KP8, BTN_UP},
    {SDLK_DOWN, BTN_DOWN},       {SDLK_KP2, BTN_DOWN},
    {SDLK_LEFT, BTN_LEFT},       {SDLK_KP4, BTN_LEFT},
    {SDLK_RIGHT, BTN_RIGHT},     {SDLK_KP6, BTN_RIGHT},
    {SDLK_HOME, BTN_UPLEFT},     {SDLK_KP7, BTN_UPLEFT},
    {SDLK_PAGEUP, BTN_UPRIGHT},  {SDLK_KP9, BTN_UPRIGHT},
    {SDLK_END, BTN_DOWNLEFT},    {SDLK_KP1, BTN_DOWNLEFT},
    {SDLK_PAGEDOWN, BTN_DOWNRIGHT}, {SDLK_KP3, BTN_DOWNRIGHT},
    {SDLK_RETURN, BTN_START},    {SDLK_KP_ENTER, BTN_START},
    {SDLK_SPACE, BTN_SELECT},
    {SDLK_l, BTN_L},             {SDLK_r, BTN_R},
    {SDLK_a, BTN_A},             {SDLK_b, BTN_B},
    {SDLK_x, BTN_X},             {SDLK_y, BTN_Y},
    {SDLK_PLUS, BTN_VOLUP},      {SDLK_EQUALS, BTN_VOLUP},   {SDLK_KP_PLUS, BTN_VOLUP},
    {SDLK_MINUS, BTN_VOLDOWN},   {SDLK_KP_MINUS, BTN_VOLDOWN},
    {SDLK_c, BTN_CLICK},         {SDLK_KP5, BTN_CLICK},
    {SDLK_ESCAPE, BTN_L},        {SDLK_ESCAPE, BTN_R},
};

}  // namespace

int keybuttons(SDLKey key, int out[2]) {
  int n = 0;
  for (const KeyButton& k : keytable) {
    if (k.key == key && n < 2) out[n++] = k.button;
  }
  return n;
}

SDL_Surface* openwindow() {
  return SDL_SetVideoMode(320, 240, 16, 0);
}

void showframe(SDL_Surface* s) {
  SDL_UpdateRect(s, 0, 0, 0, 0);
}

void Terminate() {
  SDL_Quit();
}

// A lost display. Xlib calls its I/O error handler when the connection to the X server
// breaks, and ends the process with exit when the handler returns; the exit handlers then
// shut SDL down on the dead connection, which waits there for ever. This handler saves the
// bank and leaves with _exit instead. Xlib is reached through the dynamic loader and only
// when SDL has already loaded it, so the program neither links it nor loads it itself:
// with another video driver there is no X display to lose.
#include <dlfcn.h>
#include <unistd.h>

#include <cstring>

#include "formula/bank.h"

namespace {

struct _XDisplay;  // Xlib's Display, only ever passed on
using ioerrorhandler = int (*)(_XDisplay*);
using setioerrorhandler = ioerrorhandler (*)(ioerrorhandler);

int displaylost(_XDisplay*) {
  static const char message[] = "Lost the connection to the display; the bank is saved.\n";
  saveformel();
  if (write(2, message, sizeof message - 1) < 0) {
    // Nothing more can be said: the process ends all the same.
  }
  _exit(3);
}

}  // namespace

void watchdisplay() {
  void* xlib = dlopen("libX11.so.6", RTLD_NOLOAD | RTLD_LAZY);
  if (!xlib) return;
  void* symbol = dlsym(xlib, "XSetIOErrorHandler");
  // The library stays loaded while SDL uses it; this reference to it is dropped again.
  if (symbol) {
    setioerrorhandler set;
    static_assert(sizeof set == sizeof symbol, "a function pointer fits a data pointer");
    std::memcpy(&set, &symbol, sizeof set);
    set(displaylost);
  }
  dlclose(xlib);
}
