// DisplayModes: the screen resolutions the display supports, smallest first (so the last one is
// the largest). Empty when no display is open (headless runs).
#pragma once
#include <vector>

struct DisplayMode {
  int Width = 0;
  int Height = 0;
};

class DisplayModes {
 public:
  static std::vector<DisplayMode> Supported();
};
