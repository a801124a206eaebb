// The formula list, the program's home screen.
#include "shell/list.h"

#include "shell/loop.h"

int dazu = 0;

// Until the list is drawn, the screen keeps the loading message; L and R together end it.
void move() {
  if (keys[BTN_L] && keys[BTN_R]) done = 1;
}

void draw() {}
