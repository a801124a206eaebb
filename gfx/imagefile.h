// Image files checked before they are loaded: a damaged header must not make the loader
// allocate what the file cannot hold.
#pragma once
#include <SDL.h>

// The largest width and height of an image the program loads (its screen is 320 x 240).
constexpr int IMAGE_SIDE_MAX = 4096;

// True when `path` is a BMP (uncompressed, with bit fields or run-length coded) or PNG file
// whose header is whole, whose width and height are 1..IMAGE_SIDE_MAX, and, for an
// uncompressed BMP, whose pixel rows all lie within the file. Otherwise false with the reason
// in `why` (n bytes; "" is allowed as `why` with n 0).
bool imagefileok(const char* path, char* why, int n);
// Loads the BMP at `path` once imagefileok passes it; null otherwise. imageproblem() says why.
SDL_Surface* loadbmpfile(const char* path);
// Why the last loadbmpfile call failed ("" when it did not).
const char* imageproblem();
