// One program per bank: an advisory lock on a file beside the bank, held while the program runs.
#pragma once

// Outcomes of holdbanklock.
enum BankLock : int { LOCK_HELD = 0, LOCK_IN_USE = 1, LOCK_NONE = 2 };

// Takes the lock on "<bank>.lock" beside the file the bank is written to (beside the target of
// a symlinked bank, so every way to it shares one lock) and keeps it until the process ends.
// The system drops it with the process, so a copy killed or crashed never blocks the next.
// LOCK_IN_USE when another running copy holds it; LOCK_NONE, with the reason on standard
// error, when no lock file can be made (a read-only folder, where no save can be written
// either): the program then runs without one.
int holdbanklock();
