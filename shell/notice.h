// Notices: a page of text the person has to see before going on, in German or English by
// `sprache`: the bank is full, a save failed, or the start cannot go on (the bank cannot be
// read or is in use, a data file is damaged). They run on the shared screen loop.
#pragma once

// Loop flag of the notice page.
extern int noticedone;

// Shows `german` (sprache 0) or `english` (any other value) on a page of its own, wrapped to
// the screen's width ('\n' starts a new paragraph), with "(X): OK" under it, until X or Start
// is pressed or the window is closed. The texts are Latin-1, as the fonts are.
void shownotice(const char* german, const char* english);
// After a save: shows what the person must know of it, that it failed (naming the file and
// the reason) or that a damaged file was kept as a copy first; nothing after a save that
// simply worked.
void tellsave();
// Input step of the notice page: X or Start ends it.
void movenotice();
// Drawing step of the notice page.
void drawnotice();
// Back to the state of a fresh start.
void noticereset();
