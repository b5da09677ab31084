#include "engine/platform/Screen.h"

#include <algorithm>

namespace engine {

void Screen::SetOrientation(ScreenOrientation o) {
  if (_orientation == o) return;
  _orientation = o;
  if (_changed) _changed();
}

void Screen::SetFullScreen(bool on) {
  if (_fullScreen == on) return;
  _fullScreen = on;
  if (_changed) _changed();
}

void Screen::SetResolution(int width, int height) {
  if (width <= 0 || height <= 0) return;
  _short = std::min(width, height);
  _long = std::max(width, height);
  if (_changed) _changed();
}

void Screen::Reset() {
  _short = 1100;
  _long = 1624;
  _orientation = ScreenOrientation::Portrait;
  _fullScreen = false;
}

}  // namespace engine
