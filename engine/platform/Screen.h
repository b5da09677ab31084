// Screen: the size in pixels, orientation and full-screen state of the app's screen. A window
// follows it; headless runs keep it as numbers (and draw offscreen at that size).
#pragma once
#include <functional>
#include <vector>

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

struct Resolution {
  int Width = 0, Height = 0;
  bool operator==(const Resolution&) const = default;
};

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
  // The display's full-screen sizes, smallest first (the window backend fills it; empty when the
  // platform reports none, as in headless runs).
  static const std::vector<Resolution>& Resolutions() { return _resolutions; }
  static void SetResolutions(std::vector<Resolution> list) { _resolutions = std::move(list); }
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
  static inline std::vector<Resolution> _resolutions;
};

}  // namespace engine
