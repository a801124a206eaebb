// The screen loop every screen runs, its button array and its 10 ms tick pacing.
#pragma once
#include <SDL.h>

// Button levels, indexed by the console's joystick button number (0..18): 1 while held.
// Only setkey and the screens' handlers write it, never outside its 19 entries.
extern unsigned char keys[19];
// Loop flag of the formula list, the editor, the calculator and the options screen.
extern int done;
// Whole 10 ms ticks measured at the end of the previous pass (usually 1..3); shared by all loops.
extern double thetime;
// Millisecond readings of SDL_GetTicks that bound the current measurement.
extern Uint32 oldtime;
extern Uint32 newtime;

// Events drained so far, of any type (counting on through a wrap). A loop that finds it
// unchanged knows that nothing happened outside the program since it last looked.
extern Uint32 eventcount;

// Button numbers of the console's joystick.
enum : int {
  BTN_UP = 0,
  BTN_UPLEFT = 1,
  BTN_LEFT = 2,
  BTN_DOWNLEFT = 3,
  BTN_DOWN = 4,
  BTN_DOWNRIGHT = 5,
  BTN_RIGHT = 6,
  BTN_UPRIGHT = 7,
  BTN_START = 8,
  BTN_SELECT = 9,
  BTN_L = 10,
  BTN_R = 11,
  BTN_A = 12,
  BTN_B = 13,
  BTN_X = 14,
  BTN_Y = 15,
  BTN_VOLUP = 16,
  BTN_VOLDOWN = 17,
  BTN_CLICK = 18,
  BUTTON_COUNT = 19
};

// Whole 10 ms ticks from `older` to `newer`, in unsigned 32-bit arithmetic so that a wrap
// of the millisecond counter still gives the true difference.
Uint32 wholeticks(Uint32 newer, Uint32 older);
// Sets the level of one button; numbers outside 0..18 are ignored.
void setkey(int button, int level);

// Quick taps. 0 (the console's way, and the plain desktop run): the drain leaves the levels as
// the events end them, so a button pressed and released between two input steps is never
// seen. 1: such a button stays held for exactly one input step and is released after it, so
// every tap counts; a button held longer behaves as before. On in the browser, for an
// installed copy and with --keep-taps.
extern int keeptaps;
// Releases the taps an input step has now seen, and starts a new step's watch. Called after
// every input step (by screenloop, and by a loop that reads `keys` on its own).
void inputseen();
// Every button up and no tap pending: the state the program starts with.
void resetbuttons();
// Back to the start: no button held or pending, `done` clear, quick taps off. The clock
// (thetime, oldtime, newtime) and the event count are left alone.
void loopreset();
// Drains the SDL event queue into `keys`; a quit event sets *flag. Joystick buttons and
// the keyboard stand-in (platform.h) both land here. Used by every screen loop and the
// editor's menu. A SIGTERM, SIGINT or SIGHUP that has arrived ends the program here, with
// the bank saved (shell/ending.h).
void drainevents(int* flag);
// Runs one screen until *flag is set: drain events, and once a whole tick has passed run
// `input`, then `drawstep`, then sleep 15 ms.
// Idle: once two frames in a row ran with no button held and no event before them and
// showed exactly the pixels of the frame before, the next frames would show the same
// again, so they are left out (the window keeps showing it) until an event arrives or a
// button is held. The passes, their 15 ms sleep and the tick measurement go on as before,
// so the first frame after an idle spell sees the `thetime` of an ordinary frame.
void screenloop(int* flag, void (*input)(), void (*drawstep)());
// A hash of the pixels of `s` (its visible rows only); 0 for no surface.
Uint64 framehash(SDL_Surface* s);
