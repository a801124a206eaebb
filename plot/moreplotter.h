// The multi-formula plotter: every selected formula of the bank in its colour.
#pragma once

// Back to the start: no values of earlier curves.
void moreplotterreset();
void moreplottermain();
void moremoveplotter();
void moredrawplotter();
