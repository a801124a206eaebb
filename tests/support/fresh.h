// The one place the tests put the program's state back to how a fresh start finds it.
#pragma once

// Every module with state goes back to its start-up values through its own reset (each
// header says what that is), and the SDL event queue is emptied. Left alone: what start-up
// loads and opens (screen, fonts, images, joystick), the loop's clock, and the save file's
// folder.
void freshstate();
