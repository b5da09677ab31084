/*
 * Holds the screen's state in static members and tells one listener about changes of orientation,
 * full-screen state or resolution. The size is kept as a short and a long side, so turning the
 * screen swaps width and height without touching the numbers. Densities are worked out on demand
 * from the setting, the reported DPI and the display scale. A window resize reaches the handler
 * components of the scenes that hold their scale through ReportHeldResize.
 */
#include "engine/platform/Screen.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"

namespace engine {
namespace {

constexpr float MM_PER_INCH = 25.4f;
constexpr float HEADLESS_PIXELS_PER_MM = 16;
constexpr float DESKTOP_DPI = 96;

// The `pixels_per_mm` setting, 0 when unset or not a usable number.
float SettingPixelsPerMm() {
  std::string v = Settings::Instance().Get("pixels_per_mm");
  if (v.empty()) return 0;
  char* end = nullptr;
  double n = std::strtod(v.c_str(), &end);
  // The negated comparison also turns away NaN; text after the number, as in "12mm", is refused
  // too.
  if (end == v.c_str() || *end != '\0' || !(n > 0.5) || n > 200) {
    static std::string warned;
    // A value equal to the last one warned about is not logged again, so repeated calls don't fill
    // the log.
    if (warned != v) {
      warned = v;
      Log::Warning("Screen: the pixels_per_mm setting \"" + v + "\" is not a density; ignored");
    }
    return 0;
  }
  return static_cast<float>(n);
}

}  // namespace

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
  // SetResolution(1920, 1080) stores 1080 and 1920, so in portrait Width() is then 1080.
  _short = std::min(width, height);
  _long = std::max(width, height);
  if (_changed) _changed();
}

// Does not call the listener, and leaves both the listener and the resolution list in place.
void Screen::Reset() {
  _short = 1100;
  _long = 1624;
  _orientation = ScreenOrientation::Portrait;
  _fullScreen = false;
  _displayDpi = 0;
  _windowed = false;
  _displayScale = 1;
  _desktopX = _desktopY = 0;
  _desktopScale = 1;
}

float Screen::DisplayPixelsPerMillimetre() {
  if (float set = SettingPixelsPerMm(); set > 0) return set;
  if (_displayDpi > 0) return _displayDpi / MM_PER_INCH;
  return _windowed ? DESKTOP_DPI / MM_PER_INCH : HEADLESS_PIXELS_PER_MM;
}

float Screen::PixelsPerMillimetre() {
  // 16 display pixels per millimetre at a scale of 2 make 8 screen pixels; SetDisplayScale keeps
  // the divisor above 0.
  return DisplayPixelsPerMillimetre() / _displayScale;
}

void Screen::SetDisplayDpi(float dpi, bool windowed) {
  _displayDpi = dpi > 0 ? dpi : 0;
  _windowed = windowed;
}

void Screen::SetDisplayScale(float s) {
  _displayScale = s > 0 ? s : 1;
}

bool Screen::ScaleHeld() {
  Engine* e = Engine::Current();
  if (!e) return false;
  for (Scene* s : e->LoadedScenes())
    if (s->KeepsPhysicalScale) return true;
  return false;
}

void Screen::ReportHeldResize(int windowWidth, int windowHeight) {
  Engine* e = Engine::Current();
  if (!e) return;
  // Gathered before the first call, so a handler that changes the loaded scenes doesn't disturb
  // these loops.
  std::vector<HeldScaleResizeHandler*> handlers;
  for (Scene* s : e->LoadedScenes()) {
    if (!s->KeepsPhysicalScale) continue;
    for (GameObject* r : s->Roots())
      for (auto* h : r->GetComponentsInChildren<HeldScaleResizeHandler>()) handlers.push_back(h);
  }
  for (HeldScaleResizeHandler* h : handlers)
    Engine::Guard("OnResizeWithHeldScale", dynamic_cast<Component*>(h),
                  [&] { h->OnResizeWithHeldScale(windowWidth, windowHeight); });
}

}  // namespace engine
