// The calculator: the editor's screen and keys, with Start evaluating at once.
#pragma once

// Runs the calculator until `done` is set; returns 0.
int maincalc();
// Input step of the calculator.
void movecalc();
// Drawing step of the calculator.
void drawcalc();
