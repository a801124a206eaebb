// Browser: the program runs as WebAssembly in a page (web/index.html) that draws the console's
// buttons around a canvas and hands over the person's presses. SDL itself is the stand-in
// under web/sdl, which keeps every surface in the format the program asked for; this layer
// shows the finished frames on the page's canvas, takes the page's events, keeps the bank in
// the page's storage, and hands results to the page to be read aloud.
#include <emscripten.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "formula/bank.h"
#include "shell/banklock.h"
#include "shell/keyboard.h"
#include "shell/loop.h"
#include "shell/platform.h"

namespace {

// The folder the page keeps in the browser's storage; nothing else lives there, because
// loading a stored folder back deletes the files it does not know.
constexpr const char* BANK_FOLDER = "/bank";

// Browser key codes (KeyboardEvent.keyCode, keypad keys offset by 1000 so that they differ
// from the main keys) and the SDL keys of the desktop they stand for.
struct BrowserKey {
  int code;
  SDLKey key;
};

constexpr BrowserKey browserkeys[] = {
    {38, SDLK_UP},        {1038, SDLK_KP8},      {1104, SDLK_KP8},  {40, SDLK_DOWN},
    {1040, SDLK_KP2},     {1098, SDLK_KP2},      {37, SDLK_LEFT},   {1037, SDLK_KP4},
    {1100, SDLK_KP4},     {39, SDLK_RIGHT},      {1039, SDLK_KP6},  {1102, SDLK_KP6},
    {36, SDLK_HOME},      {1036, SDLK_KP7},      {1103, SDLK_KP7},  {33, SDLK_PAGEUP},
    {1033, SDLK_KP9},     {1105, SDLK_KP9},      {35, SDLK_END},    {1035, SDLK_KP1},
    {1097, SDLK_KP1},     {34, SDLK_PAGEDOWN},   {1034, SDLK_KP3},  {1099, SDLK_KP3},
    {13, SDLK_RETURN},    {1013, SDLK_KP_ENTER}, {32, SDLK_SPACE},  {76, SDLK_l},
    {82, SDLK_r},         {65, SDLK_a},          {66, SDLK_b},      {88, SDLK_x},
    {89, SDLK_y},         {187, SDLK_EQUALS},    {61, SDLK_EQUALS}, {171, SDLK_PLUS},
    {1107, SDLK_KP_PLUS}, {189, SDLK_MINUS},     {173, SDLK_MINUS}, {1109, SDLK_KP_MINUS},
    {67, SDLK_c},         {1012, SDLK_KP5},      {1101, SDLK_KP5},  {27, SDLK_ESCAPE},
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
  // The page hands the bank out or goes out of sight: it gets the bank as it is now.
  if (EM_ASM_INT({ return Module.zuvikSaveAsked.length; })) {
    saveformel();
    keepsavefile();
    EM_ASM({
      var thens = Module.zuvikSaveAsked;
      Module.zuvikSaveAsked = [];
      thens.forEach(function(then) { then(); });
    });
  }
  int asked = EM_ASM_INT({ return Module.zuvikCheckPath ? 1 : 0; });
  if (!asked) return;
  char path[256];
  EM_ASM(
      {
        stringToUTF8(Module.zuvikCheckPath, $0, 256);
        Module.zuvikCheckPath = null;
      },
      path);
  int ok = checksavefile(path) ? 1 : 0;
  EM_ASM(
      {
        if (Module.zuvikChecked) Module.zuvikChecked($0);
      },
      ok);
}

}  // namespace

int keybuttons(SDLKey key, int out[2]) { return keyboardbuttons(key, out); }

SDL_Surface* openwindow() {
  return SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, 16, 0xF800, 0x07E0, 0x001F, 0);
}

void showframe(SDL_Surface* s) {
  if (!s || !s->pixels || s->format->BytesPerPixel != 2) return;
  static Uint8 rgba[320 * 240 * 4];
  int w = s->w < 320 ? s->w : 320, h = s->h < 240 ? s->h : 240;
  for (int y = 0; y < h; y++) {
    const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    Uint8* out = rgba + y * 320 * 4;
    for (int x = 0; x < w; x++) {
      Uint16 p;
      std::memcpy(&p, row + 2 * x, sizeof p);
      SDL_GetRGB(p, s->format, &out[4 * x], &out[4 * x + 1], &out[4 * x + 2]);
      out[4 * x + 3] = 255;
    }
  }
  EM_ASM(
      {
        if (Module.zuvikFrame) Module.zuvikFrame(HEAPU8.subarray($0, $0 + 320 * 240 * 4));
      },
      rgba);
}

// The page keeps one bank per browser and sees to a second tab itself.
int lockbank() { return LOCK_HELD; }

// The page owns the canvas; it cannot go away while the program runs.
void watchdisplay() {}

// The program saved its bank on the way out: keep it and tell the page that it has ended.
void Terminate() {
  keepsavefile();
  EM_ASM({
    if (Module.zuvikEnded) Module.zuvikEnded();
  });
}

void announce(const char* text) {
  if (!text) return;
  static char said[256];
  if (std::strncmp(said, text, sizeof said) == 0) return;
  std::snprintf(said, sizeof said, "%s", text);
  // Latin-1, one byte a character.
  EM_ASM(
      {
        var s = "";
        for (var p = $0; HEAPU8[p]; p++) s += String.fromCharCode(HEAPU8[p]);
        if (Module.zuvikAnnounce) Module.zuvikAnnounce(s);
      },
      said);
}

// The page speaks the program's language: 0 German, 1 English. Any stored value other than 0
// reads as English, as on the program's own screens.
extern "C" EMSCRIPTEN_KEEPALIVE int zuviklanguage() { return sprache != 0 ? 1 : 0; }

int main(int argc, char** argv) {
  // The bank lives in the folder the page keeps; the data lookup leaves it there (the page's
  // data/ is in the working folder).
  setsavefolder(BANK_FOLDER);
  // A tap on a touch screen is often shorter than a frame: every one counts.
  keeptaps = 1;
  // A first visit has no bank to read the language from: the page says which the browser prefers.
  struct stat st;
  if (stat(savefilepath(), &st) != 0)
    sprache = EM_ASM_INT({ return Module.zuvikFirstLanguage ? 1 : 0; });
  // A program that slept in SDL_Delay returns to the browser long after it was called and never
  // reaches exit() or the exit handlers, so its end is seen here instead.
  int status = programmain(argc, argv);
  Terminate();
  return status;
}

// The events come from the page: its buttons and the keyboard.
extern "C" int SDL_PollEvent(SDL_Event* event) {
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
