// The screen surface and how a frame drawn into it is shown, joystick 0 and the eleven
// interface images loaded at start-up.
#pragma once
#include <SDL.h>

extern SDL_Surface* screen;  // 320x240x16 video surface
extern SDL_Joystick* joy;    // joystick 0, or null when there is none

extern SDL_Surface* leer;     // selected keypad key, 32x32
extern SDL_Surface* voll;     // keypad key, 32x32
extern SDL_Surface* help;     // help panel of the keypad screens, at (96, 144)
extern SDL_Surface* buttons;  // face-button panel of the keypad screens, at (224, 144)
extern SDL_Surface* window;   // background of the editor's menu, at (60, 45)
extern SDL_Surface* minus;    // plotter icon beside "(B):"
extern SDL_Surface* plus;     // plotter icon beside "(A):"
extern SDL_Surface* normal;   // plotter icon beside "(Y):"
extern SDL_Surface* logo;     // formula list, at (0, 0)
extern SDL_Surface* badge;    // formula list, at (264, 200), from "ZUVIK.png"
extern SDL_Surface* cursor;   // the plotters' cross-hair, keyed on black

// Presents the whole surface in the window, through the platform layer; null shows nothing.
void imageflip(SDL_Surface* s);

// Loads the eleven images; an image that fails to load (missing, or damaged: its header is
// checked against the file before anything is allocated) leaves its global null.
void initimg();
// "<file>: <reason>" for the first image the last initimg could not load; null when all loaded.
const char* imagefailure();
// Frees the eleven images and leaves their globals null.
void delimg();
