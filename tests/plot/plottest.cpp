/*
 * Drives the multi-formula plotter through its global key, tick and cursor state, one input step
 * per call, and reads the outcome back from the legend texts or the screen.
 */
#include "plottest.h"

#include <algorithm>

#include "plot/crosshair.h"
#include "plot/moreplotter.h"
#include "plot/plotscreen.h"

void PlotFrames::press(int button) {
  if (button >= 0) keys[button] = 1;
  moremoveplotter();
  neuplottern = 0;
  if (button >= 0) keys[button] = 0;
}

void PlotFrames::hold(int button, int ticks) {
  keys[button] = 1;
  thetime = ticks;
  moremoveplotter();
  keys[button] = 0;
  // press sets no tick count of its own, so later steps rely on this going back to 1.
  thetime = 1;
}

bool PlotFrames::snapat(int column) {
  start();
  drawmode = 1;
  xx = column;
  press(BTN_SELECT);
  // Curve 0 is a valid answer; a free cross-hair gives -1.
  return answercurve() >= 0;
}

std::vector<std::string> PlotFrames::minilines(int from, int to) {
  legendtext lines[LEGEND_MAX];
  int n = legendtexts(lines);
  std::vector<std::pair<int, std::string>> found;
  for (int i = 0; i < n; i++)
    if (lines[i].mini && lines[i].y >= from && lines[i].y <= to)
      found.push_back({lines[i].y, lines[i].text});
  // Compares rows only; stability keeps legend order within a row.
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> r;
  for (const auto& f : found) r.push_back(f.second);
  return r;
}

std::vector<rgb> PlotFrames::drawnsquare() {
  moredrawplotter();
  std::vector<rgb> square;
  for (int py = 0; py < 240; py++)
    for (int px = 0; px < 240; px++) square.push_back(screencolour(px, py));
  // Pixel (px, py) is at py * 240 + px, so (3, 2) is entry 483.
  return square;
}
