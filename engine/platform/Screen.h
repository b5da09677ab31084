// Screen: the size in pixels, orientation and full-screen state of the app's screen. A window
// follows it; headless runs keep it as numbers (and draw offscreen at that size).
#pragma once
#include <functional>
#include <vector>

namespace engine {

class Scene;

// Told when the window changed size while a scene that keeps its physical scale runs: the window
// kept its scale (what the scene draws keeps its size in millimetres) and shows the screen
// centred in the new window, cropped or with borders. Components of such scenes implement it.
class HeldScaleResizeHandler {
 public:
  virtual ~HeldScaleResizeHandler() = default;
  // The window's new size in its own pixels.
  virtual void OnResizeWithHeldScale(int windowWidth, int windowHeight) = 0;
};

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

  // Physical size. Pixels per millimetre of the display: the `pixels_per_mm` setting when it is
  // a number above 0, else what the display reports (its DPI), else a fixed default (16 in
  // headless runs, a phone's density for this screen size; 96 DPI for a window on a display that
  // reports nothing).
  static float DisplayPixelsPerMillimetre();
  // Screen pixels (what scenes draw in) per millimetre: the display's density times the display
  // pixels one screen pixel takes in the window.
  static float PixelsPerMillimetre();
  // The window backend reports the display's DPI (0: unknown) and its scale.
  static void SetDisplayDpi(float dpi, bool windowed);
  static void SetDisplayScale(float displayPixelsPerScreenPixel);
  static float DisplayScale() { return _displayScale; }
  // True while a loaded scene keeps its physical scale (the window then keeps its scale on
  // resizes and reports them to the scene instead).
  static bool ScaleHeld();
  // Sends a resize to the HeldScaleResizeHandler components of every scene that holds the scale.
  static void ReportHeldResize(int windowWidth, int windowHeight);

  // Where the screen lies on the desktop: the top-left corner of its pixel (0, 0) in desktop
  // pixels and desktop pixels per screen pixel. The window backend keeps it up to date, for
  // what floats over the window in a program of its own (the web view's helper).
  static float DesktopX() { return _desktopX; }
  static float DesktopY() { return _desktopY; }
  static float DesktopScale() { return _desktopScale; }
  static void SetDesktopPlacement(float x, float y, float scale) {
    _desktopX = x;
    _desktopY = y;
    _desktopScale = scale;
  }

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
  static inline float _displayDpi = 0;
  static inline bool _windowed = false;
  static inline float _displayScale = 1;
  static inline float _desktopX = 0, _desktopY = 0, _desktopScale = 1;
};

}  // namespace engine
