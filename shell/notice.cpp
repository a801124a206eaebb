/*
 * Shows a text page and waits until it is dismissed. shownotice picks the language, leaves the
 * text in shown and runs screenloop, which calls movenotice and drawnotice until noticedone is
 * set. shown only borrows the text, so the caller's buffer must last until shownotice returns, as
 * tellsave's local arrays do.
 */
#include "shell/notice.h"

#include <cstdio>
#include <cstring>

#include "formula/bank.h"
#include "gfx/font.h"
#include "gfx/surface.h"
#include "shell/images.h"
#include "shell/loop.h"

int noticedone = 0;

namespace {

// The small font's cells are 8 x 13 pixels: 38 of them fit between the margins.
constexpr int MARGIN = 8;
constexpr int COLUMNS = 38;
constexpr int LINE = 15;
constexpr int TOP = 12;
// A line starting at 190 ends at 203, clear of the key hint at 212; text that would start lower is
// not drawn.
constexpr int LAST_LINE_Y = 190;

const char* shown = "";

// Draws `text` wrapped at spaces; a word longer than a line (a path) is cut where the line ends.
void drawwrapped(const char* text) {
  int y = TOP;
  const char* p = text;
  while (*p && y <= LAST_LINE_Y) {
    int n = 0;
    int lastspace = -1;
    while (p[n] && p[n] != '\n' && n < COLUMNS) {
      if (p[n] == ' ') lastspace = n;
      n++;
    }
    int take = n;
    // When the 38 columns end inside a word, the line goes back to its last space; without one, a
    // 45-character path is split into 38 and 7.
    if (p[n] && p[n] != '\n' && p[n] != ' ' && lastspace > 0) take = lastspace;
    char line[COLUMNS + 1];
    std::memcpy(line, p, static_cast<size_t>(take));
    line[take] = '\0';
    outtextxyklein(screen, MARGIN, y, line);
    y += LINE;
    p += take;
    if (*p == '\n') {
      p++;
      y += LINE / 2;
    }
    while (*p == ' ') p++;
  }
}

}  // namespace

void movenotice() {
  if (keys[BTN_X] || keys[BTN_START]) {
    // Cleared so that the screen returned to does not take the same press as its own.
    keys[BTN_X] = keys[BTN_START] = 0;
    noticedone = 1;
  }
}

void drawnotice() {
  eraseall(screen, screen ? SDL_MapRGB(screen->format, 0, 0, 0) : 0);
  drawwrapped(shown);
  outtextxy(screen, MARGIN, 212, "(X): OK");
  imageflip(screen);
}

void shownotice(const char* german, const char* english) {
  shown = sprache == 0 ? german : english;
  if (!shown) shown = "";
  noticedone = 0;
  screenloop(&noticedone, movenotice, drawnotice);
  noticedone = 0;
}

void tellsave() {
  int notes = takesavenotes();
  char german[1024], english[1024];
  if (notes & SAVE_KEPT_DAMAGED) {
    // The literal is split because the hex escape would also swallow the d that follows.
    std::snprintf(german, sizeof german,
                  "Die Bank-Datei war besch\xE4"
                  "digt. Sie ist als Kopie aufbewahrt:\n%s",
                  damagedcopy());
    std::snprintf(english, sizeof english, "The bank file was damaged. It is kept as a copy:\n%s",
                  damagedcopy());
    shownotice(german, english);
  }
  if (notes & SAVE_FAILED) {
    std::snprintf(
        german, sizeof german,
        "Die Bank konnte nicht gespeichert werden. Die alte Datei bleibt, wie sie war.\n%s:\n%s",
        savefailedfile(), savefailedreason());
    std::snprintf(english, sizeof english,
                  "The bank could not be saved. The old file is left as it was.\n%s:\n%s",
                  savefailedfile(), savefailedreason());
    shownotice(german, english);
  }
}

void noticereset() {
  noticedone = 0;
  shown = "";
}
