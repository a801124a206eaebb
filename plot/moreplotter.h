// The multi-formula plotter: every selected formula of the bank in its colour.
#pragma once

void moreplottermain();
void moremoveplotter();
void moredrawplotter();
