// Desktop: the keyboard stands in for the console's buttons, and leaving only quits SDL.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/banklock.h"
#include "shell/cmdline.h"
#include "shell/keyboard.h"
#include "shell/loop.h"
#include "shell/platform.h"
#include "shell/where.h"

int keybuttons(SDLKey key, int out[2]) { return keyboardbuttons(key, out); }

int lockbank() { return holdbanklock(); }

// An enlarged window: the program draws into `frame` (320 x 240, the window's pixel format),
// and each shown frame is copied into the window surface `shown`, every pixel as a
// `framescale` x `framescale` block. Null when the window has the native size.
static SDL_Surface* frame = nullptr;
static SDL_Surface* shown = nullptr;
static int framescale = 1;

// Nearest-neighbour enlargement of `from` (16 bits a pixel) into `to`, `k` times: every pixel
// of the window is exactly a pixel of the frame, so screenshots stay comparable.
static void enlarge(SDL_Surface* from, SDL_Surface* to, int k) {
  if (SDL_MUSTLOCK(to) && SDL_LockSurface(to) != 0) return;
  for (int y = 0; y < from->h && y * k < to->h; y++) {
    const Uint16* src =
        reinterpret_cast<const Uint16*>(static_cast<const Uint8*>(from->pixels) + y * from->pitch);
    Uint16* first = reinterpret_cast<Uint16*>(static_cast<Uint8*>(to->pixels) + y * k * to->pitch);
    int w = from->w * k < to->w ? from->w : to->w / k;
    for (int x = 0; x < w; x++) {
      for (int i = 0; i < k; i++) first[x * k + i] = src[x];
    }
    for (int j = 1; j < k; j++) {
      Uint8* row = static_cast<Uint8*>(to->pixels) + (y * k + j) * to->pitch;
      SDL_memcpy(row, first, static_cast<size_t>(w * k) * sizeof(Uint16));
    }
  }
  if (SDL_MUSTLOCK(to)) SDL_UnlockSurface(to);
}

// SDL falls back to a driver that shows nothing when no display can be reached (no DISPLAY,
// an X server that refuses the connection): the program would then run on unseen, and a
// person trying again would start a second copy. Such a driver is taken only when asked for.
static bool usabledisplay() {
  char name[64] = "";
  if (!SDL_VideoDriverName(name, sizeof name)) return false;
  if (std::strcmp(name, "offscreen") != 0 && std::strcmp(name, "dummy") != 0) return true;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  return asked && std::strcmp(asked, name) == 0;
}

SDL_Surface* openwindow() {
  if (!usabledisplay()) {
    SDL_SetError("no usable display (DISPLAY is not set or the X server refused the connection)");
    return nullptr;
  }
  if (frame) SDL_FreeSurface(frame);
  frame = nullptr;
  shown = nullptr;
  framescale = 1;
  // Started as the console starts it (no option, from a folder that holds the data) the window
  // is the console's own 320 x 240 video mode; an installed copy opens enlarged where it fits.
  int wanted = winscale;
  if (wanted == 0 && !fullscreen && !installedcopy) wanted = 1;
  const SDL_VideoInfo* info = SDL_GetVideoInfo();
  int k = pickscale(wanted, fullscreen, info ? info->current_w : 0, info ? info->current_h : 0);
  if (winscale > k)
    std::fprintf(stderr, "zuvik: --scale %d does not fit the display, using %d\n", winscale, k);
  Uint32 flags = 0;
  if (fullscreen) {
    // The display's own size rarely is a whole multiple: what is left over is scaled by SDL,
    // which then must not smooth the pixels either.
    setenv("SDL12COMPAT_SCALE_METHOD", "nearest", 0);
    flags = SDL_FULLSCREEN;
  }
  if (k == 1) return SDL_SetVideoMode(320, 240, 16, flags);
  SDL_Surface* window = SDL_SetVideoMode(320 * k, 240 * k, 16, flags);
  if (!window) return SDL_SetVideoMode(320, 240, 16, flags);
  frame = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, 16, window->format->Rmask,
                               window->format->Gmask, window->format->Bmask, window->format->Amask);
  if (!frame) return SDL_SetVideoMode(320, 240, 16, flags);
  shown = window;
  framescale = k;
  return frame;
}

void showframe(SDL_Surface* s) {
  if (s && s == frame && shown == SDL_GetVideoSurface()) {
    enlarge(frame, shown, framescale);
    SDL_UpdateRect(shown, 0, 0, 0, 0);
    return;
  }
  SDL_UpdateRect(s, 0, 0, 0, 0);
}

void Terminate() { SDL_Quit(); }

// The desktop's window is read by nothing that could say the results.
void announce(const char*) {}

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
