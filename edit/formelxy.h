// Drawing the working formula as one line of text with its cursor.
#pragma once

// 1 once the decimal point of the number being typed has been entered.
extern int komma;
// Back to the start: komma 0.
void formelxyreset();

// Draws "f(x)=" and the working formula on `screen` from pixel (px, py); returns the number
// of 8-px columns used from px, counting the five of "f(x)=". A cursor at the end is not
// drawn here.
int formelxy(int px, int py);
