// The formula list, the program's home screen.
#pragma once

// Bank index of the formula in the first visible row.
extern int dazu;
// Back to the start: the list scrolled to its top.
void listreset();

// Drawing step of the formula list.
void draw();
// Input step of the formula list.
void move();
