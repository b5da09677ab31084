// SdlWindow: the app's window. Its size follows engine::Screen (orientation swaps the sides,
// resolution, full screen), shrunk by one uniform factor when the screen is larger than the
// desktop; full screen letterboxes the screen into the display. Window events become engine
// input in screen pixels: the mouse as pointer -1, touches as fingers 0, 1, ...; Escape and the
// Android back key as Key::Back; committed and pre-edit (input method) text, Enter, Backspace,
// Delete, arrows, Home, End and Tab with Shift, and the clipboard shortcuts. Closing the window
// asks the engine to quit. While a scene keeps its physical scale (Screen::ScaleHeld) a resize of
// the window keeps the scale and is reported to that scene. Needs SDL video started.
#pragma once
#include <cstdint>
#include <map>
#include <memory>

#include "engine/backend/FrameDiff.h"
#include "engine/backend/Renderer.h"
#include "engine/core/Result.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class Engine;

// Where the screen lands in a window or display area.
struct WindowFit {
  int WindowWidth = 0, WindowHeight = 0;  // the window to ask for (windowed)
  float Scale = 1;                        // target pixels per screen pixel
  Vec2 Offset;                            // target pixels of the screen's top-left corner
};

class SdlWindow {
 public:
  static Result<std::unique_ptr<SdlWindow>> Create(TextRenderer* text, bool hidden, bool vsync);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Windowed: the largest uniform factor <= 1 that fits the screen into the area. Full screen:
  // the factor that fits it into the area (up or down), centred.
  static WindowFit Fit(int screenW, int screenH, int areaW, int areaH, bool fullScreen);

  // Resizes the window when the Screen changed since the last call.
  void FollowScreen();
  // Reads every pending window event into Input; window close asks `engine` to quit.
  void Poll(Engine* engine);
  // Handles one event (Poll's body; tests feed synthetic events). Mouse motions are merged
  // until the next other event or FlushMotion.
  void Handle(const SDL_Event& e, Engine* engine);
  void FlushMotion();
  // Draws what of the list changed since the last frame and shows it; false when nothing did
  // (nothing drawn, nothing presented). Exposure and resizes draw the next frame whole.
  bool Present(const DrawList& list, Color background);

  // Window coordinates to screen pixels.
  Vec2 ToScreen(float windowX, float windowY) const;
  const WindowFit& CurrentFit() const { return _fit; }
  // Passes Input's text-input rectangle (the focused field) on to SDL when it changed.
  void FollowTextInputRect();
  // The screen's place on the desktop (Screen::SetDesktopPlacement).
  void FollowDesktopPlacement();
  // The rectangle last given to SDL, in window coordinates (tests).
  const Rect& LastTextInputRect() const { return _lastInputRect; }
  Renderer& GetRenderer() { return *_renderer; }
  SDL_Window* Window() const { return _window; }

 private:
  SdlWindow() = default;
  // Fits the screen into the window; with `holdScale` keeps the scale and reports the resize.
  void ApplyFit(bool holdScale = false);
  void ReadDisplayDpi();
  int FingerId(int64_t sdlFinger, bool create);

  SDL_Window* _window = nullptr;
  struct SDL_Renderer* _sdl = nullptr;
  std::unique_ptr<Renderer> _renderer;
  FrameDiff _diff;
  bool _software = false;  // the software renderer keeps its pixels between presents
  WindowFit _fit;
  float _windowToTarget = 1;  // target pixels per window coordinate (high-DPI windows)
  int _screenW = 0, _screenH = 0;
  bool _fullScreen = false;
  bool _mouseDown = false;
  bool _pendingMotion = false;
  Vec2 _motion;
  std::map<int64_t, int> _fingers;  // SDL finger -> engine finger id
  bool _hadInputRect = false;
  Rect _inputRect, _lastInputRect;
};

}  // namespace engine
