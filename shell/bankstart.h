// Start-up of the bank: its place, one program per bank, reading it; and the failures of the
// start that end the program, told on the screen once it is up.
#pragma once

// Exit statuses of a start that cannot use the bank.
constexpr int STATUS_BANK_IN_USE = 4;    // another running copy of the program owns it
constexpr int STATUS_BANK_UNUSABLE = 5;  // it cannot be read, or no place for it can be made

// Puts the bank in its place (placebank), takes its lock (lockbank) and reads it (openformel).
// 0 when the program may go on; else the status it ends with after tellbankproblem, with the
// reason on standard error at once. Whenever it is not 0 the bank is never written.
int takebank();
// Shows on the screen why takebank refused the bank.
void tellbankproblem();
// Shows on the screen that the data file `what` ("<file>: <reason>") is missing or damaged,
// when the fonts needed to say it are there.
void telldatafailure(const char* what);
// Back to the state of a fresh start.
void bankstartreset();
