#include "options/options.h"

#include <cstdio>

#include "formula/bank.h"
#include "gfx/font.h"
#include "gfx/surface.h"
#include "shell/images.h"
#include "shell/loop.h"
#include "shell/notice.h"

int optpos = 0;

void optionsreset() { optpos = 0; }

// The held-button actions run once per whole tick of the frame. 40000 ticks take the move
// percent across its whole range 0..100 in steps of 0.0025, so a longer stall (thetime
// is unbounded after a suspend) is cut there without changing the outcome.
static int tickcount() {
  double t = thetime;
  if (!(t > 0)) return 0;
  if (t > 40000) t = 40000;
  return static_cast<int>(t);  // 0..40000 by the lines above
}

int mainoptions() {
  screenloop(&done, moveoptions, drawoptions);
  done = 0;
  saveformel();
  tellsave();
  return 0;
}

void moveoptions() {
  if (keys[BTN_X] || keys[BTN_START]) {
    keys[BTN_X] = 0;
    keys[BTN_START] = 0;
    done = 1;
  }
  // Only the straight directions: the diagonals do nothing on this screen.
  if (keys[BTN_DOWN]) {
    optpos = optpos + 1;
    if (optpos >= 3) optpos = 0;
    keys[BTN_DOWN] = 0;
  }
  if (keys[BTN_UP]) {
    optpos = optpos - 1;
    if (optpos <= -1) optpos = 2;
    keys[BTN_UP] = 0;
  }
  static constexpr int leftright[2] = {BTN_LEFT, BTN_RIGHT};
  int ticks = tickcount();
  for (int i = 1; i <= ticks; i++) {
    for (int button : leftright) {
      if (!keys[button]) continue;
      if (optpos == 0) {
        // A quarter of a percentage point per tick while held.
        if (button == BTN_LEFT) {
          prozent = prozent - 0.0025;
          if (prozent < 0) prozent = 0;
        } else {
          prozent = prozent + 0.0025;
          if (prozent > 100.0) prozent = 100.0;
        }
      } else if (optpos == 1) {
        // Once per press. A stray stored value (any non-zero one reads as English)
        // toggles to German rather than to 1 - sprache, which would stay non-zero.
        sprache = sprache != 0 ? 0 : 1;
        keys[button] = 0;
      } else if (optpos == 2) {
        // Leaves like X, but the button stays held for the screen below.
        done = 1;
      }
    }
  }
}

void drawoptions() {
  if (!screen) return;
  bool english = sprache != 0;
  char text[256];
  eraseall(screen, SDL_MapRGB(screen->format, 0, 0, 0));
  if (english) outtextxy(screen, 124, 5, "Options");
  else outtextxy(screen, 120, 5, "Optionen");
  // "~" draws the percent sign.
  std::snprintf(text, sizeof text, english ? "Move-percent: <%.0f~>" : "Bewegungsprozent: <%.0f~>",
                100 * prozent);
  outtextxy(screen, 40, 30, text);
  outtextxy(screen, 40, 50, english ? "Language: <english>" : "Sprache: <deutsch>");
  outtextxy(screen, 40, 70,
            english ? "Back: (X) or (Start)"
                    : "Zur\xfc"
                      "ck: (X) oder (Start)");
  // The option marker of the small font, two pixels below its row's text.
  drawletter3(screen, 20, 32 + 20 * optpos, 21, 4);
  imageflip(screen);
}
