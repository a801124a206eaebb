// The keypad editor: a 3 x 3 on-screen keypad with four pages and digit entry, and its menu.
#pragma once

extern int tab;               // keypad page: 0 standard, 1 angles, 2 extended, 3 navigator
extern int stickx;            // column of the selected key, 0..2
extern int sticky;            // row of the selected key, 0..2
extern char jetzt[9][10];     // labels of the current page, key order 3 * row + column
extern unsigned char inzahl;  // 1 while number entry is on
// Back to the start: the first page, the middle key, no number entry.
void editorreset();

// Runs the editor until `done` is set; returns 0.
int mainedit();
// Input step of the editor, once per frame.
void moveedit();
// Drawing step of the editor, once per frame.
void drawedit();
// The syntax check's message for a result of checkformel (1, -1, -2) in the chosen language;
// null for 0, a formula that checks out.
const char* checkmessage(int code);
