// Browser: the program runs as WebAssembly in a page (web/index.html) that draws the console's
// buttons around a canvas. The browser's SDL draws every surface as a 32-bit canvas and
// ignores colour keys, so this file keeps every surface the program makes as plain memory in
// the format the program asked for (the screen 16-bit RGB 565, images 24-bit), blits them the
// way SDL does on the desktop, and converts only the finished frame for the canvas: every
// frame is the desktop's frame, pixel for pixel. Events come from a queue the page fills.
#include <emscripten.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "formula/bank.h"
#include "shell/keyboard.h"
#include "shell/loop.h"
#include "shell/platform.h"

extern "C" {
unsigned char* stbi_load(const char* file, int* w, int* h, int* comp, int req);
void stbi_image_free(void* data);
}

namespace {

// The folder the page keeps in the browser's storage; nothing else lives there, because
// loading a stored folder back deletes the files it does not know.
constexpr const char* BANK_FOLDER = "/bank";

// Put the save file into the stored folder before main reads it.
struct SaveFolder {
  SaveFolder() { setsavefolder(BANK_FOLDER); }
} savefolder;

// A surface with its format and colour key in one allocation.
struct Surface {
  SDL_Surface s;
  SDL_PixelFormat f;
  bool keyed;
  Uint32 key;
};

Surface* of(SDL_Surface* s) {
  return reinterpret_cast<Surface*>(s);
}

void setmask(Uint32 mask, Uint8* shift, Uint8* loss) {
  *shift = 0;
  *loss = 8;
  if (!mask) return;
  while (!(mask & 1u)) {
    mask >>= 1;
    (*shift)++;
  }
  int bits = 0;
  while (mask & 1u) {
    mask >>= 1;
    bits++;
  }
  *loss = static_cast<Uint8>(bits >= 8 ? 0 : 8 - bits);
}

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
  setmask(r, &m->f.Rshift, &m->f.Rloss);
  setmask(g, &m->f.Gshift, &m->f.Gloss);
  setmask(b, &m->f.Bshift, &m->f.Bloss);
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

Uint32 readpixel(const Uint8* p, int bytes) {
  switch (bytes) {
    case 2: return p[0] | (p[1] << 8);
    case 3: return p[0] | (p[1] << 8) | (p[2] << 16);
    default: return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<Uint32>(p[3]) << 24);
  }
}

void writepixel(Uint8* p, int bytes, Uint32 v) {
  p[0] = v & 0xFF;
  p[1] = (v >> 8) & 0xFF;
  if (bytes > 2) p[2] = (v >> 16) & 0xFF;
  if (bytes > 3) p[3] = (v >> 24) & 0xFF;
}

// A channel of fewer than 8 bits widened as SDL widens it: the top bits repeated below.
Uint8 channel(Uint32 pixel, Uint32 mask, Uint8 shift, Uint8 loss) {
  Uint32 v = (pixel & mask) >> shift;
  if (loss == 0) return static_cast<Uint8>(v);
  if (loss >= 8) return 0;
  int bits = 8 - loss;
  return static_cast<Uint8>((v << loss) | (v >> (bits - loss > 0 ? bits - loss : 0)));
}

// Narrowing drops the low bits, as SDL's blitters and SDL_MapRGB do.
Uint32 pack(const SDL_PixelFormat* f, Uint8 r, Uint8 g, Uint8 b) {
  return (static_cast<Uint32>(r >> f->Rloss) << f->Rshift) | (static_cast<Uint32>(g >> f->Gloss) << f->Gshift) |
         (static_cast<Uint32>(b >> f->Bloss) << f->Bshift);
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

// Browser key codes (KeyboardEvent.keyCode, keypad keys offset by 1000 so that they differ
// from the main keys) and the SDL keys of the desktop they stand for.
struct BrowserKey {
  int code;
  SDLKey key;
};

constexpr BrowserKey browserkeys[] = {
    {38, SDLK_UP},       {1038, SDLK_KP8},      {1104, SDLK_KP8},      {40, SDLK_DOWN},
    {1040, SDLK_KP2},    {1098, SDLK_KP2},      {37, SDLK_LEFT},       {1037, SDLK_KP4},
    {1100, SDLK_KP4},    {39, SDLK_RIGHT},      {1039, SDLK_KP6},      {1102, SDLK_KP6},
    {36, SDLK_HOME},     {1036, SDLK_KP7},      {1103, SDLK_KP7},      {33, SDLK_PAGEUP},
    {1033, SDLK_KP9},    {1105, SDLK_KP9},      {35, SDLK_END},        {1035, SDLK_KP1},
    {1097, SDLK_KP1},    {34, SDLK_PAGEDOWN},   {1034, SDLK_KP3},      {1099, SDLK_KP3},
    {13, SDLK_RETURN},   {1013, SDLK_KP_ENTER}, {32, SDLK_SPACE},      {76, SDLK_l},
    {82, SDLK_r},        {65, SDLK_a},          {66, SDLK_b},          {88, SDLK_x},
    {89, SDLK_y},        {187, SDLK_EQUALS},    {61, SDLK_EQUALS},     {171, SDLK_PLUS},
    {1107, SDLK_KP_PLUS}, {189, SDLK_MINUS},    {173, SDLK_MINUS},     {1109, SDLK_KP_MINUS},
    {67, SDLK_c},        {1012, SDLK_KP5},      {1101, SDLK_KP5},      {27, SDLK_ESCAPE},
};

// The bank as the formula list changes it without saving (marks, colours, deletions; the
// desktop saves them when the program ends), and the settings: a hash of what each formula's
// length, colour and plot flag and the number of formulas are. A page can be closed at any
// moment and its program never ends, so a change of these is saved at the next pass.
Uint32 banksignature() {
  Uint32 h = 2166136261u;
  auto mix = [&h](Uint32 v) { h = (h ^ v) * 16777619u; };
  mix(megaanzahl);
  for (int i = 0; i < megaanzahl; i++) {
    mix(allfanzahl[i]);
    mix(farben[i]);
    mix(selected[i]);
  }
  mix(static_cast<Uint32>(sprache));
  mix(static_cast<Uint32>(drawmode));
  unsigned long long bits;
  std::memcpy(&bits, &prozent, sizeof bits);
  mix(static_cast<Uint32>(bits));
  mix(static_cast<Uint32>(bits >> 32));
  return h;
}
// The signature of the bank as last saved; taken when the program first asks for events,
// after it read its bank.
Uint32 savedsignature = 0;
bool havesignature = false;

// The save file as last handed to the browser's storage. Every save renames a new file into
// place, so its inode number changes with each save, however quick and whatever it holds.
ino_t storedinode = 0;

// After the program wrote its save file, the page copies the stored folder to the browser's
// storage; the program never waits for it.
void keepsavefile() {
  struct stat st;
  if (stat(savefilepath(), &st) != 0) return;
  if (st.st_ino == storedinode) return;
  storedinode = st.st_ino;
  savedsignature = banksignature();
  EM_ASM({
    if (Module.zuvikStore) Module.zuvikStore();
  });
}

// A file the page wants checked (a bank from a file or a link) is checked here, between two
// passes of the program, with the same check as any bank brought in.
void answerpage() {
  // The page hands the bank out (download, link): it gets the bank as it is now, not as last saved.
  // The page hands the bank out or goes out of sight: it gets the bank as it is now.
  if (EM_ASM_INT({ return Module.zuvikSaveAsked.length; })) {
    saveformel();
    keepsavefile();
    EM_ASM({
      var thens = Module.zuvikSaveAsked;
      Module.zuvikSaveAsked = [];
      thens.forEach(function (then) { then(); });
    });
  }
  int asked = EM_ASM_INT({ return Module.zuvikCheckPath ? 1 : 0; });
  if (!asked) return;
  char path[256];
  EM_ASM({ stringToUTF8(Module.zuvikCheckPath, $0, 256); Module.zuvikCheckPath = null; }, path);
  int ok = checksavefile(path) ? 1 : 0;
  EM_ASM({ if (Module.zuvikChecked) Module.zuvikChecked($0); }, ok);
}

}  // namespace

int keybuttons(SDLKey key, int out[2]) { return keyboardbuttons(key, out); }

SDL_Surface* openwindow() {
  return makesurface(320, 240, 16, 0xF800, 0x07E0, 0x001F);
}

void showframe(SDL_Surface* s) {
  if (!s || !s->pixels || s->format->BytesPerPixel != 2) return;
  static Uint8 rgba[320 * 240 * 4];
  int w = s->w < 320 ? s->w : 320, h = s->h < 240 ? s->h : 240;
  const SDL_PixelFormat* f = s->format;
  for (int y = 0; y < h; y++) {
    const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    Uint8* out = rgba + y * 320 * 4;
    for (int x = 0; x < w; x++) {
      Uint32 p = readpixel(row + 2 * x, 2);
      out[4 * x] = channel(p, f->Rmask, f->Rshift, f->Rloss);
      out[4 * x + 1] = channel(p, f->Gmask, f->Gshift, f->Gloss);
      out[4 * x + 2] = channel(p, f->Bmask, f->Bshift, f->Bloss);
      out[4 * x + 3] = 255;
    }
  }
  EM_ASM({ if (Module.zuvikFrame) Module.zuvikFrame(HEAPU8.subarray($0, $0 + 320 * 240 * 4)); }, rgba);
}

// The page owns the canvas; it cannot go away while the program runs.
void watchdisplay() {}

// The program saved its bank on the way out: keep it and tell the page that it has ended.
void Terminate() {
  keepsavefile();
  EM_ASM({ if (Module.zuvikEnded) Module.zuvikEnded(); });
}

void announce(const char* text) {
  if (!text) return;
  static char said[256];
  if (std::strncmp(said, text, sizeof said) == 0) return;
  std::snprintf(said, sizeof said, "%s", text);
  // Latin-1, one byte a character.
  EM_ASM({
    var s = "";
    for (var p = $0; HEAPU8[p]; p++) s += String.fromCharCode(HEAPU8[p]);
    if (Module.zuvikAnnounce) Module.zuvikAnnounce(s);
  }, said);
}

// The page speaks the program's language: 0 German, 1 English. Any stored value other than 0
// reads as English, as on the program's own screens.
extern "C" EMSCRIPTEN_KEEPALIVE int zuviklanguage() {
  return sprache != 0 ? 1 : 0;
}

// The program's main, renamed by the web build. A main that slept in SDL_Delay returns to the
// browser long after it was called and never reaches exit() or the exit handlers, so its end
// is seen here instead.
int zuvikmain(int argc, char** argv);

int main(int argc, char** argv) {
  // A tap on a touch screen is often shorter than a frame: every one counts.
  keeptaps = 1;
  // A first visit has no bank to read the language from: the page says which the browser prefers.
  struct stat st;
  if (stat(savefilepath(), &st) != 0) sprache = EM_ASM_INT({ return Module.zuvikFirstLanguage ? 1 : 0; });
  int status = zuvikmain(argc, argv);
  Terminate();
  return status;
}

// The SDL the program uses, for surfaces kept in memory. The browser's own SDL is left out.
extern "C" {

int SDL_Init(Uint32) {
  return 0;
}

void SDL_Quit() {}

const char* SDL_GetError() {
  return "";
}

int SDL_ShowCursor(int) {
  return 0;
}

void SDL_WM_SetCaption(const char*, const char*) {}

int SDL_NumJoysticks() {
  return 0;
}

SDL_Joystick* SDL_JoystickOpen(int) {
  return nullptr;
}

Uint32 SDL_GetTicks() {
  return static_cast<Uint32>(static_cast<unsigned long long>(emscripten_get_now()));
}

// Gives the browser its turn: a screen loop that sleeps here lets the page draw and take input.
void SDL_Delay(Uint32 ms) {
  emscripten_sleep(ms);
}

int SDL_PollEvent(SDL_Event* event) {
  keepsavefile();
  Uint32 now = banksignature();
  if (!havesignature) {
    havesignature = true;
    savedsignature = now;
  } else if (now != savedsignature) {
    // Once per change, whether the save succeeds or not.
    savedsignature = now;
    saveformel();
    keepsavefile();
  }
  answerpage();
  // Each queued event is kind * 65536 + value: 1/2 button pressed/released, 3/4 key down/up,
  // 5 a turn (page.js).
  int e = EM_ASM_INT({
    var q = Module.zuvikEvents;
    return q && q.length ? q.shift() : 0;
  });
  if (!e) return 0;
  int kind = e >> 16, value = e & 0xFFFF;
  // A turn: the events after it wait for the next drain, after the next input step.
  if (kind == 5) return 0;
  std::memset(event, 0, sizeof *event);
  if (kind == 1 || kind == 2) {
    event->type = kind == 1 ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    event->jbutton.button = static_cast<Uint8>(value);
    return 1;
  }
  event->type = kind == 3 ? SDL_KEYDOWN : SDL_KEYUP;
  event->key.keysym.sym = SDLK_UNKNOWN;
  for (const BrowserKey& k : browserkeys) {
    if (k.code == value) event->key.keysym.sym = k.key;
  }
  return 1;
}

SDL_Surface* SDL_CreateRGBSurface(Uint32, int w, int h, int depth, Uint32 r, Uint32 g, Uint32 b, Uint32) {
  return makesurface(w, h, depth, r, g, b);
}

void SDL_FreeSurface(SDL_Surface* s) {
  if (!s) return;
  std::free(s->pixels);
  std::free(of(s));
}

int SDL_LockSurface(SDL_Surface*) {
  return 0;
}

void SDL_UnlockSurface(SDL_Surface*) {}

Uint32 SDL_MapRGB(const SDL_PixelFormat* f, Uint8 r, Uint8 g, Uint8 b) {
  return pack(f, r, g, b);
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
  int x0 = 0, y0 = 0, x1 = dst->w, y1 = dst->h;
  if (rect) {
    x0 = rect->x > 0 ? rect->x : 0;
    y0 = rect->y > 0 ? rect->y : 0;
    x1 = rect->x + rect->w < dst->w ? rect->x + rect->w : dst->w;
    y1 = rect->y + rect->h < dst->h ? rect->y + rect->h : dst->h;
  }
  int bytes = dst->format->BytesPerPixel;
  for (int y = y0; y < y1; y++) {
    Uint8* p = static_cast<Uint8*>(dst->pixels) + y * dst->pitch + x0 * bytes;
    for (int x = x0; x < x1; x++, p += bytes) writepixel(p, bytes, colour);
  }
  return 0;
}

// Clips like SDL (the source rectangle, then the destination) and copies pixel by pixel,
// skipping the colour key and converting between formats the way SDL's blitters do.
int SDL_UpperBlit(SDL_Surface* src, const SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect) {
  if (!src || !dst) return -1;
  int sx = 0, sy = 0, w = src->w, h = src->h;
  if (srcrect) {
    sx = srcrect->x;
    sy = srcrect->y;
    w = srcrect->w;
    h = srcrect->h;
    if (sx < 0) {
      w += sx;
      sx = 0;
    }
    if (sy < 0) {
      h += sy;
      sy = 0;
    }
    if (sx + w > src->w) w = src->w - sx;
    if (sy + h > src->h) h = src->h - sy;
  }
  int dx = dstrect ? dstrect->x : 0, dy = dstrect ? dstrect->y : 0;
  if (dx < 0) {
    w += dx;
    sx -= dx;
    dx = 0;
  }
  if (dy < 0) {
    h += dy;
    sy -= dy;
    dy = 0;
  }
  if (dx + w > dst->w) w = dst->w - dx;
  if (dy + h > dst->h) h = dst->h - dy;
  if (dstrect) {
    dstrect->x = dx;
    dstrect->y = dy;
    dstrect->w = w > 0 ? w : 0;
    dstrect->h = h > 0 ? h : 0;
  }
  if (w <= 0 || h <= 0) return 0;
  const SDL_PixelFormat* sf = src->format;
  const SDL_PixelFormat* df = dst->format;
  const Surface* m = of(src);
  Uint32 rgbmask = sf->Rmask | sf->Gmask | sf->Bmask;
  int sb = sf->BytesPerPixel, db = df->BytesPerPixel;
  for (int y = 0; y < h; y++) {
    const Uint8* sp = static_cast<const Uint8*>(src->pixels) + (sy + y) * src->pitch + sx * sb;
    Uint8* dp = static_cast<Uint8*>(dst->pixels) + (dy + y) * dst->pitch + dx * db;
    for (int x = 0; x < w; x++, sp += sb, dp += db) {
      Uint32 p = readpixel(sp, sb);
      if (m->keyed && (p & rgbmask) == m->key) continue;
      Uint8 r = channel(p, sf->Rmask, sf->Rshift, sf->Rloss);
      Uint8 g = channel(p, sf->Gmask, sf->Gshift, sf->Gloss);
      Uint8 b = channel(p, sf->Bmask, sf->Bshift, sf->Bloss);
      writepixel(dp, db, pack(df, r, g, b));
    }
  }
  return 0;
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
