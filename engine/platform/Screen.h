// Screen: the size in pixels, orientation and full-screen state of the app's screen. A window
// follows it; headless runs keep it as numbers (and draw offscreen at that size).
#pragma once
#include <functional>

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

class Screen {
 public:
  static int Width() { return _landscape() ? _long : _short; }
  static int Height() { return _landscape() ? _short : _long; }
  static ScreenOrientation Orientation() { return _orientation; }
  static void SetOrientation(ScreenOrientation o);
  static bool FullScreen() { return _fullScreen; }
  static void SetFullScreen(bool on);
  // Sets the size of the screen in its current orientation.
  static void SetResolution(int width, int height);
  static bool IsLandscape() { return _landscape(); }
  // Called when anything above changes (the window resizes itself).
  static void SetChangedListener(std::function<void()> listener) { _changed = std::move(listener); }
  static void Reset();

 private:
  static bool _landscape() {
    return _orientation == ScreenOrientation::LandscapeLeft ||
           _orientation == ScreenOrientation::LandscapeRight;
  }
  static inline int _short = 1100, _long = 1624;
  static inline ScreenOrientation _orientation = ScreenOrientation::Portrait;
  static inline bool _fullScreen = false;
  static inline std::function<void()> _changed;
};

}  // namespace engine
