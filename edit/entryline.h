// The entry line: one number typed with the editor's number entry (the stick picks a
// digit, B types it), shown in a panel with its digit pad and help. The table of values
// types its start and step with it, the window screen its bounds.
#pragma once

// What a frame of input did: nothing, a typing button acted, Start, Select.
enum entryoutcome { ENTRY_IDLE = 0, ENTRY_TYPED, ENTRY_ACCEPTED, ENTRY_CANCELLED };

// Empties the line: nothing typed, no point (also its start-up state).
void entrybegin();
// One frame of input: Select cancels, Start accepts (whether or not a number was typed),
// every other button types as the editor's number entry does.
int entryinput();
// Whether a number was typed, and its value.
bool entryhasnumber();
double entryvalue();
// The panel from row `top` to row `bottom` (exclusive) over the whole width: "<name> =
// <number so far>", the digit pad with the held direction's digit lit, the buttons' help
// in the current language, and `message` (null for none) below.
void entrydraw(int top, int bottom, const char* name, const char* message);
// "Keine Zahl eingegeben!" / "No number typed!": the refusal of Start without a number.
const char* entrynonumber();
