// Brightness: the screen's brightness from 0 to 1. On a desktop the first backlight the system
// exposes (<backlight folder>/*/brightness over max_brightness) gives it; without one the
// "screen_brightness" setting (0 to 1) does, else it counts as full (1).
#pragma once
#include <string>

namespace engine {

class Brightness {
 public:
  static float Read();
  // Where the backlights are looked for ("/sys/class/backlight" unless tests point elsewhere).
  static void SetBacklightFolder(std::string folder);
};

}  // namespace engine
