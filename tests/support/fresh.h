// The one place the tests put the program's state back to how a fresh start finds it.
#pragma once

// Every global the screens, the bank, the evaluator and the plotters keep goes back to its
// start-up value: empty working formula and bank, the settings' defaults, x = 42, no last
// result, an empty memory, the keypad on its first page, the plot window and cursors of a
// first start, no button held, no event or signal pending, and no command-line option. Left alone: what start-up loads and opens
// (screen, fonts, images, joystick), the loop's clock, and the save file's folder.
void freshstate();
