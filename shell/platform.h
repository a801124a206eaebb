// What differs between the console and the desktop. Exactly one platform source file is
// linked into the program (chosen by the build); no other code knows which device it runs on.
#pragma once
#include <SDL.h>

// The joystick buttons a key of the keyboard stands for. Writes up to two button numbers
// into `out` and returns how many (0 when the key stands for no button).
int keybuttons(SDLKey key, int out[2]);

// Exit handler registered with atexit: quits SDL and hands the device back to its owner.
void Terminate();
