// The SDL the program uses in the browser. The browser's own SDL draws every surface as a
// 32-bit canvas and ignores colour keys; this stand-in keeps every surface the program makes
// as plain memory in the format the program asked for (the screen 16-bit RGB 565, images
// 24-bit) and blits them the way SDL does on the desktop (pixels.h), so the finished frame is
// the desktop's frame pixel for pixel. Only the calls the program makes are here; the events
// come from the page and belong to the web platform layer (shell/platform_web.cpp).
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "web/sdl/pixels.h"

extern "C" {
unsigned char* stbi_load(const char* file, int* w, int* h, int* comp, int req);
void stbi_image_free(void* data);
}

namespace {

// A surface with its format and colour key in one allocation.
struct Surface {
  SDL_Surface s;
  SDL_PixelFormat f;
  bool keyed;
  Uint32 key;
};

Surface* of(SDL_Surface* s) { return reinterpret_cast<Surface*>(s); }

SDL_Surface* makesurface(int w, int h, int depth, Uint32 r, Uint32 g, Uint32 b) {
  int bytes = (depth + 7) / 8;
  if (w <= 0 || h <= 0 || w > 4096 || h > 4096 || bytes < 2 || bytes > 4) return nullptr;
  Surface* m = static_cast<Surface*>(std::calloc(1, sizeof(Surface)));
  if (!m) return nullptr;
  int pitch = (w * bytes + 3) & ~3;
  m->s.pixels = std::calloc(static_cast<size_t>(pitch) * h, 1);
  if (!m->s.pixels) {
    std::free(m);
    return nullptr;
  }
  m->f.BitsPerPixel = static_cast<Uint8>(depth);
  m->f.BytesPerPixel = static_cast<Uint8>(bytes);
  m->f.Rmask = r;
  m->f.Gmask = g;
  m->f.Bmask = b;
  channelmask(r, &m->f.Rshift, &m->f.Rloss);
  channelmask(g, &m->f.Gshift, &m->f.Gloss);
  channelmask(b, &m->f.Bshift, &m->f.Bloss);
  m->f.Aloss = 8;
  m->f.refcount = 1;
  m->s.format = &m->f;
  m->s.w = w;
  m->s.h = h;
  m->s.pitch = pitch;
  m->s.clip_rect = {0, 0, w, h};
  m->s.refcount = 1;
  return &m->s;
}

// Reads a whole stream into memory (the images are small).
unsigned char* slurp(SDL_RWops* rw, long* size) {
  long cap = 1 << 16, n = 0;
  unsigned char* buf = static_cast<unsigned char*>(std::malloc(cap));
  while (buf) {
    if (n == cap) {
      cap *= 2;
      unsigned char* more = static_cast<unsigned char*>(std::realloc(buf, cap));
      if (!more) break;
      buf = more;
    }
    size_t got = rw->read(rw, buf + n, 1, static_cast<size_t>(cap - n));
    if (got == 0) {
      *size = n;
      return buf;
    }
    n += static_cast<long>(got);
  }
  std::free(buf);
  return nullptr;
}

Uint32 le(const unsigned char* p, int n) {
  Uint32 v = 0;
  for (int k = 0; k < n; k++) v |= static_cast<Uint32>(p[k]) << (8 * k);
  return v;
}

// Streams over stdio files.
struct FileStream {
  SDL_RWops rw;
  std::FILE* fp;
  bool autoclose;
};

long fileseek(SDL_RWops* rw, long offset, int whence) {
  std::FILE* fp = reinterpret_cast<FileStream*>(rw)->fp;
  int from = whence == RW_SEEK_CUR ? SEEK_CUR : whence == RW_SEEK_END ? SEEK_END : SEEK_SET;
  if (std::fseek(fp, offset, from) != 0) return -1;
  return std::ftell(fp);
}

size_t fileread(SDL_RWops* rw, void* ptr, size_t size, size_t n) {
  return std::fread(ptr, size, n, reinterpret_cast<FileStream*>(rw)->fp);
}

size_t filewrite(SDL_RWops* rw, const void* ptr, size_t size, size_t n) {
  return std::fwrite(ptr, size, n, reinterpret_cast<FileStream*>(rw)->fp);
}

int fileclose(SDL_RWops* rw) {
  FileStream* f = reinterpret_cast<FileStream*>(rw);
  int r = f->autoclose ? std::fclose(f->fp) : 0;
  std::free(f);
  return r == 0 ? 0 : -1;
}

}  // namespace

extern "C" {

int SDL_Init(Uint32) { return 0; }

void SDL_Quit() {}

const char* SDL_GetError() { return ""; }

int SDL_ShowCursor(int) { return 0; }

void SDL_WM_SetCaption(const char*, const char*) {}

int SDL_NumJoysticks() { return 0; }

SDL_Joystick* SDL_JoystickOpen(int) { return nullptr; }

Uint32 SDL_GetTicks() {
  return static_cast<Uint32>(static_cast<unsigned long long>(emscripten_get_now()));
}

// Gives the browser its turn: a screen loop that sleeps here lets the page draw and take input.
void SDL_Delay(Uint32 ms) { emscripten_sleep(ms); }

SDL_Surface* SDL_CreateRGBSurface(Uint32, int w, int h, int depth, Uint32 r, Uint32 g, Uint32 b,
                                  Uint32) {
  return makesurface(w, h, depth, r, g, b);
}

void SDL_FreeSurface(SDL_Surface* s) {
  if (!s) return;
  std::free(s->pixels);
  std::free(of(s));
}

int SDL_LockSurface(SDL_Surface*) { return 0; }

void SDL_UnlockSurface(SDL_Surface*) {}

Uint32 SDL_MapRGB(const SDL_PixelFormat* f, Uint8 r, Uint8 g, Uint8 b) {
  return packpixel(f, r, g, b);
}

void SDL_GetRGB(Uint32 pixel, const SDL_PixelFormat* f, Uint8* r, Uint8* g, Uint8* b) {
  *r = channel(pixel, f->Rmask, f->Rshift, f->Rloss);
  *g = channel(pixel, f->Gmask, f->Gshift, f->Gloss);
  *b = channel(pixel, f->Bmask, f->Bshift, f->Bloss);
}

int SDL_SetColorKey(SDL_Surface* s, int flag, Uint32 key) {
  if (!s) return -1;
  Surface* m = of(s);
  m->keyed = (flag & SDL_SRCCOLORKEY) != 0;
  m->key = key & (s->format->Rmask | s->format->Gmask | s->format->Bmask);
  return 0;
}

int SDL_FillRect(SDL_Surface* dst, const SDL_Rect* rect, Uint32 colour) {
  if (!dst) return -1;
  fillpixels(dst, rect, colour);
  return 0;
}

int SDL_UpperBlit(SDL_Surface* src, const SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect) {
  if (!src) return -1;
  return blitpixels(src, srcrect, dst, dstrect, of(src)->keyed, of(src)->key);
}

// Uncompressed 24-bit Windows bitmaps, the only kind in data/.
SDL_Surface* SDL_LoadBMP_RW(SDL_RWops* rw, int freesrc) {
  if (!rw) return nullptr;
  long size = 0;
  unsigned char* b = slurp(rw, &size);
  if (freesrc) rw->close(rw);
  if (!b) return nullptr;
  SDL_Surface* s = nullptr;
  if (size >= 54 && b[0] == 'B' && b[1] == 'M') {
    Uint32 offset = le(b + 10, 4);
    int w = static_cast<int>(le(b + 18, 4));
    int h = static_cast<int>(le(b + 22, 4));
    bool topdown = h < 0;
    if (topdown) h = -h;
    int bits = static_cast<int>(le(b + 28, 2));
    Uint32 compression = le(b + 30, 4);
    long rowbytes = (static_cast<long>(w) * 3 + 3) & ~3L;
    if (bits == 24 && compression == 0 && w > 0 && h > 0 && w <= 4096 && h <= 4096 &&
        static_cast<long>(offset) + rowbytes * h <= size) {
      s = makesurface(w, h, 24, 0xFF0000, 0x00FF00, 0x0000FF);
      for (int y = 0; s && y < h; y++) {
        const unsigned char* row = b + offset + rowbytes * (topdown ? y : h - 1 - y);
        std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch, row, static_cast<size_t>(w) * 3);
      }
    }
  }
  std::free(b);
  return s;
}

// PNG and the other formats through stb_image, as 24-bit RGB like SDL_image gives them.
SDL_Surface* IMG_Load(const char* file) {
  int w = 0, h = 0, comp = 0;
  unsigned char* px = stbi_load(file, &w, &h, &comp, 3);
  if (!px) return nullptr;
  SDL_Surface* s = makesurface(w, h, 24, 0x0000FF, 0x00FF00, 0xFF0000);
  for (int y = 0; s && y < h; y++) {
    std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch, px + static_cast<size_t>(y) * w * 3,
                static_cast<size_t>(w) * 3);
  }
  stbi_image_free(px);
  return s;
}

// Declared with void* by the browser's SDL headers; it is always a stdio file here.
SDL_RWops* SDL_RWFromFP(void* file, SDL_bool autoclose) {
  std::FILE* fp = static_cast<std::FILE*>(file);
  if (!fp) return nullptr;
  FileStream* f = static_cast<FileStream*>(std::calloc(1, sizeof(FileStream)));
  if (!f) return nullptr;
  f->rw.seek = fileseek;
  f->rw.read = fileread;
  f->rw.write = filewrite;
  f->rw.close = fileclose;
  f->fp = fp;
  f->autoclose = autoclose == SDL_TRUE;
  return &f->rw;
}

SDL_RWops* SDL_RWFromFile(const char* file, const char* mode) {
  std::FILE* fp = std::fopen(file, mode);
  if (!fp) return nullptr;
  SDL_RWops* rw = SDL_RWFromFP(fp, SDL_TRUE);
  if (!rw) std::fclose(fp);
  return rw;
}

}  // extern "C"
