#include "shell/loop.h"

#include "shell/platform.h"

unsigned char keys[19];
int done = 0;
double thetime = 0;
Uint32 oldtime = 0;
Uint32 newtime = 0;

Uint32 wholeticks(Uint32 newer, Uint32 older) {
  return (newer - older) / 10u;
}

void setkey(int button, int level) {
  // A joystick may report more buttons than the console has; those have no entry.
  if (button < 0 || button >= BUTTON_COUNT) return;
  keys[button] = level ? 1 : 0;
}

void drainevents(int* flag) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_JOYBUTTONDOWN:
        setkey(event.jbutton.button, 1);
        break;
      case SDL_JOYBUTTONUP:
        setkey(event.jbutton.button, 0);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        int pressed[2];
        int n = keybuttons(event.key.keysym.sym, pressed);
        for (int i = 0; i < n; i++) setkey(pressed[i], event.type == SDL_KEYDOWN);
        break;
      }
      case SDL_QUIT:
        *flag = 1;
        break;
      default:
        break;
    }
  }
}

void screenloop(int* flag, void (*input)(), void (*drawstep)()) {
  if (*flag) return;
  for (;;) {
    drainevents(flag);
    if (thetime > 0) {
      input();
      drawstep();
      SDL_Delay(15);
    }
    newtime = SDL_GetTicks();
    thetime = wholeticks(newtime, oldtime);
    // A fresh reading, not newtime: the milliseconds beyond the last whole tick are dropped.
    if (thetime > 0) oldtime = SDL_GetTicks();
    if (*flag) return;
  }
}
