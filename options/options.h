// The options screen: the pan step and the language.
#pragma once

extern int optpos;  // highlighted row: 0 move percent, 1 language, 2 back
// Back to the start: the first row highlighted.
void optionsreset();

// Runs the options screen, then clears `done` and writes the save file; returns 0.
int mainoptions();
void moveoptions();
void drawoptions();
