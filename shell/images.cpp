/*
 * Loads the interface images into their globals and frees them again, both driven by one table. A
 * failed load does not stop the rest: that global becomes null and the first reason is kept for
 * imagefailure. Run delimg before loading again, since initimg overwrites the globals without
 * freeing what they hold.
 */
#include "shell/images.h"

#include <SDL_image.h>

#include <cstdio>

#include "gfx/imagefile.h"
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

namespace {

struct Imagefile {
  SDL_Surface** image;
  const char* file;
};

// In the order they are loaded and freed.
constexpr Imagefile imagefiles[] = {
    {&leer, "data/leer.bmp"},       {&voll, "data/voll.bmp"},     {&help, "data/help.bmp"},
    {&buttons, "data/buttons.bmp"}, {&window, "data/window.bmp"}, {&minus, "data/minus.bmp"},
    {&plus, "data/plus.bmp"},       {&normal, "data/normal.bmp"}, {&logo, "data/logo.bmp"},
    {&badge, "ZUVIK.png"},          {&cursor, "data/cursor.bmp"},
};

// Why the first image that failed to load failed, and which it was.
char failed[512] = "";

}  // namespace

void initimg() {
  failed[0] = '\0';
  for (const Imagefile& f : imagefiles) {
    char why[256] = "";
    SDL_Surface* image = nullptr;
    // The badge is a PNG, so SDL_image reads it, and only after imagefileok accepts the file. The
    // fallback reason covers a load that fails with why still empty.
    if (f.image == &badge) {
      if (imagefileok(f.file, why, sizeof why)) image = IMG_Load(f.file);
      if (!image && !why[0]) std::snprintf(why, sizeof why, "it cannot be read as an image");
    } else {
      image = loadbmpfile(f.file);
      if (!image) std::snprintf(why, sizeof why, "%s", imageproblem());
    }
    *f.image = image;
    if (!image && !failed[0]) std::snprintf(failed, sizeof failed, "%s: %s", f.file, why);
  }
  // Black pixels become transparent. The key is mapped through the cursor's own format, so this
  // has to follow the load.
  if (cursor) SDL_SetColorKey(cursor, SDL_SRCCOLORKEY, SDL_MapRGB(cursor->format, 0, 0, 0));
}

const char* imagefailure() { return failed[0] ? failed : nullptr; }

void delimg() {
  for (const Imagefile& f : imagefiles) {
    closeimage(*f.image);
    *f.image = nullptr;
  }
}
