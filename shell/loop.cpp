#include "shell/loop.h"

#include <cstring>

#include "shell/ending.h"
#include "shell/images.h"
#include "shell/platform.h"

unsigned char keys[19];
int done = 0;
double thetime = 0;
Uint32 oldtime = 0;
Uint32 newtime = 0;
Uint32 eventcount = 0;
int keeptaps = 0;

// Buttons pressed since the last input step (not yet seen by one), and of those the ones
// already released again: their release waits for inputseen.
static unsigned char unseen[BUTTON_COUNT];
static unsigned char lateup[BUTTON_COUNT];

void loopreset() {
  resetbuttons();
  done = 0;
  keeptaps = 0;
}

Uint32 wholeticks(Uint32 newer, Uint32 older) { return (newer - older) / 10u; }

void setkey(int button, int level) {
  // A joystick may report more buttons than the console has; those have no entry.
  if (button < 0 || button >= BUTTON_COUNT) return;
  keys[button] = level ? 1 : 0;
}

void inputseen() {
  for (int b = 0; b < BUTTON_COUNT; b++) {
    if (lateup[b]) keys[b] = 0;
    lateup[b] = 0;
    unseen[b] = 0;
  }
}

void resetbuttons() {
  std::memset(keys, 0, sizeof keys);
  std::memset(unseen, 0, sizeof unseen);
  std::memset(lateup, 0, sizeof lateup);
}

// A button's press or release from any source (joystick, keyboard stand-in).
static void buttonevent(int button, bool down) {
  if (button < 0 || button >= BUTTON_COUNT) return;
  if (down) {
    setkey(button, 1);
    unseen[button] = 1;
    lateup[button] = 0;
  } else if (keeptaps && unseen[button]) {
    lateup[button] = 1;
  } else {
    setkey(button, 0);
  }
}

void drainevents(int* flag) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    eventcount++;
    switch (event.type) {
      case SDL_JOYBUTTONDOWN: buttonevent(event.jbutton.button, true); break;
      case SDL_JOYBUTTONUP: buttonevent(event.jbutton.button, false); break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        int pressed[2];
        int n = keybuttons(event.key.keysym.sym, pressed);
        for (int i = 0; i < n; i++) buttonevent(pressed[i], event.type == SDL_KEYDOWN);
        break;
      }
      case SDL_QUIT: *flag = 1; break;
      default: break;
    }
  }
  endonsignal();
}

Uint64 framehash(SDL_Surface* s) {
  if (!s || !s->pixels || s->w <= 0 || s->h <= 0) return 0;
  bool lock = SDL_MUSTLOCK(s);
  if (lock && SDL_LockSurface(s) != 0) return 0;
  // FNV-1a over 64-bit words, then the bytes left over at the end of each row.
  Uint64 h = 14695981039346656037ull;
  const Uint64 prime = 1099511628211ull;
  size_t rowbytes = static_cast<size_t>(s->w) * s->format->BytesPerPixel;
  // The pitch is 16-bit unsigned in SDL 1.2 and an int in the browser's SDL headers.
  if (rowbytes > static_cast<size_t>(s->pitch)) rowbytes = static_cast<size_t>(s->pitch);
  for (int y = 0; y < s->h; y++) {
    const unsigned char* row =
        static_cast<const unsigned char*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
    size_t i = 0;
    for (; i + 8 <= rowbytes; i += 8) {
      Uint64 word;
      std::memcpy(&word, row + i, 8);
      h = (h ^ word) * prime;
      h ^= h >> 29;
    }
    for (; i < rowbytes; i++) h = (h ^ row[i]) * prime;
  }
  if (lock) SDL_UnlockSurface(s);
  return h;
}

static bool anyheld() {
  for (unsigned char k : keys)
    if (k) return true;
  return false;
}

void screenloop(int* flag, void (*input)(), void (*drawstep)()) {
  if (*flag) return;
  // Frames in a row that ran with nothing held and nothing happened before them, and showed
  // the pixels of the frame before. The state a frame reads changes only through buttons
  // (and the ticks, which count only while a button is held), so from two on the frames
  // would repeat themselves exactly and are left out. Every loop keeps its own count: a
  // screen that a nested one returns to starts counting afresh.
  int still = 0;
  Uint64 shown = 0;
  bool hasshown = false;
  for (;;) {
    Uint32 seen = eventcount;
    drainevents(flag);
    bool quiet = eventcount == seen && !anyheld();
    if (!quiet) still = 0;
    if (thetime > 0) {
      if (still < 2) {
        input();
        inputseen();
        drawstep();
        Uint64 h = framehash(screen);
        bool same = screen && hasshown && h == shown;
        shown = h;
        hasshown = true;
        still = quiet && same && !anyheld() ? still + 1 : 0;
      }
      SDL_Delay(15);
    }
    newtime = SDL_GetTicks();
    thetime = wholeticks(newtime, oldtime);
    // A fresh reading, not newtime: the milliseconds beyond the last whole tick are dropped.
    if (thetime > 0) oldtime = SDL_GetTicks();
    if (*flag) return;
  }
}
