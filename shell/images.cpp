#include "shell/images.h"

#include <SDL_image.h>

#include "gfx/surface.h"
#include "shell/platform.h"

SDL_Surface* screen = nullptr;
SDL_Joystick* joy = nullptr;

SDL_Surface* leer = nullptr;
SDL_Surface* voll = nullptr;
SDL_Surface* help = nullptr;
SDL_Surface* buttons = nullptr;
SDL_Surface* window = nullptr;
SDL_Surface* minus = nullptr;
SDL_Surface* plus = nullptr;
SDL_Surface* normal = nullptr;
SDL_Surface* logo = nullptr;
SDL_Surface* badge = nullptr;
SDL_Surface* cursor = nullptr;

void imageflip(SDL_Surface* s) {
  // The platform knows how a frame reaches the window (as it is, enlarged, converted).
  if (s) showframe(s);
}

static SDL_Surface* loadbmp(const char* file) {
  SDL_RWops* rw = SDL_RWFromFile(file, "rb");
  if (!rw) return nullptr;
  return SDL_LoadBMP_RW(rw, 1);  // closes the stream
}

void initimg() {
  leer = loadbmp("data/leer.bmp");
  voll = loadbmp("data/voll.bmp");
  help = loadbmp("data/help.bmp");
  buttons = loadbmp("data/buttons.bmp");
  window = loadbmp("data/window.bmp");
  minus = loadbmp("data/minus.bmp");
  plus = loadbmp("data/plus.bmp");
  normal = loadbmp("data/normal.bmp");
  logo = loadbmp("data/logo.bmp");
  badge = IMG_Load("ZUVIK.png");
  cursor = loadbmp("data/cursor.bmp");
  if (cursor) SDL_SetColorKey(cursor, SDL_SRCCOLORKEY, SDL_MapRGB(cursor->format, 0, 0, 0));
}

void delimg() {
  SDL_Surface** all[] = {&leer, &voll, &help, &buttons, &window, &minus,
                         &plus, &normal, &logo, &badge, &cursor};
  for (SDL_Surface** image : all) {
    closeimage(*image);
    *image = nullptr;
  }
}
