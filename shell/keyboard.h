// The keyboard that stands in for the console's buttons, on the desktop and in the browser.
#pragma once

#include <SDL.h>

#include "shell/loop.h"

struct KeyButton {
  SDLKey key;
  int button;
};

// Keys and the buttons they stand for. Escape presses L and R together, because leaving
// the editor and the calculator needs both in the same frame, which is hard to hit on a keyboard.
constexpr KeyButton keytable[] = {
    {SDLK_UP, BTN_UP},
    {SDLK_KP8, BTN_UP},
    {SDLK_DOWN, BTN_DOWN},
    {SDLK_KP2, BTN_DOWN},
    {SDLK_LEFT, BTN_LEFT},
    {SDLK_KP4, BTN_LEFT},
    {SDLK_RIGHT, BTN_RIGHT},
    {SDLK_KP6, BTN_RIGHT},
    {SDLK_HOME, BTN_UPLEFT},
    {SDLK_KP7, BTN_UPLEFT},
    {SDLK_PAGEUP, BTN_UPRIGHT},
    {SDLK_KP9, BTN_UPRIGHT},
    {SDLK_END, BTN_DOWNLEFT},
    {SDLK_KP1, BTN_DOWNLEFT},
    {SDLK_PAGEDOWN, BTN_DOWNRIGHT},
    {SDLK_KP3, BTN_DOWNRIGHT},
    {SDLK_RETURN, BTN_START},
    {SDLK_KP_ENTER, BTN_START},
    {SDLK_SPACE, BTN_SELECT},
    {SDLK_l, BTN_L},
    {SDLK_r, BTN_R},
    {SDLK_a, BTN_A},
    {SDLK_b, BTN_B},
    {SDLK_x, BTN_X},
    {SDLK_y, BTN_Y},
    {SDLK_PLUS, BTN_VOLUP},
    {SDLK_EQUALS, BTN_VOLUP},
    {SDLK_KP_PLUS, BTN_VOLUP},
    {SDLK_MINUS, BTN_VOLDOWN},
    {SDLK_KP_MINUS, BTN_VOLDOWN},
    {SDLK_c, BTN_CLICK},
    {SDLK_KP5, BTN_CLICK},
    {SDLK_ESCAPE, BTN_L},
    {SDLK_ESCAPE, BTN_R},
};

// The buttons `key` stands for (at most two) into `out`; how many.
inline int keyboardbuttons(SDLKey key, int out[2]) {
  int n = 0;
  for (const KeyButton& k : keytable) {
    if (k.key == key && n < 2) out[n++] = k.button;
  }
  return n;
}
