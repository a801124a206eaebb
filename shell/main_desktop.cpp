// The desktop program's entry: the program as it is, on the desktop layer (platform_desktop.cpp).
#include "shell/platform.h"

int main(int argc, char** argv) { return programmain(argc, argv); }
