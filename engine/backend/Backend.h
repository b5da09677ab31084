// Backend: the platform side of a run: an SDL2 window (CreateWindowed) or none (CreateHeadless),
// the renderer that draws the interface's DrawList, fonts and text, window input and frame pacing.
// Create it before frames run and keep it alive while the engine runs frames; Install() adds its
// Poll and Render systems to the engine and installs the real text measurer. A missing font or a
// failed SDL start is an error Result from the Create functions (the app reports it and exits).
#pragma once
#include <memory>
#include <string>

#include "engine/core/Result.h"
#include "engine/ui/DrawList.h"

namespace engine {

class Engine;
class Renderer;
class FontLibrary;
class TextRenderer;

struct BackendOptions {
  std::string FontPath;  // "": the "font" setting, then fontconfig's "WenQuanYi Micro Hei"
  bool VSync = false;    // window runs pace themselves at TargetFps either way
  int TargetFps = 60;
  bool HiddenWindow = false;     // window runs: create the window hidden (tests on a real display)
  Color Background{0, 0, 0, 1};  // behind every canvas
};

class Backend {
 public:
  // A window whose size follows engine::Screen (scaled down to fit the desktop), SDL video and
  // events started. Use a RealClock for the engine.
  static Result<std::unique_ptr<Backend>> CreateWindowed(BackendOptions options = {});
  // No window: an offscreen software renderer at the Screen's size; nothing is drawn until a
  // screenshot (or Collect / RenderOffscreen) asks for it.
  static Result<std::unique_ptr<Backend>> CreateHeadless(BackendOptions options = {});
  ~Backend();
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;

  bool IsHeadless() const;
  // Adds the Poll system (window events to Input and Screen; window close quits) and the Render
  // system (window runs: collect and draw every frame) to `engine`.
  void Install(Engine& engine);

  // What the installed systems run: window events into Input (Poll stage) and, in window runs,
  // collect and draw the frame into the window (Render stage). Headless runs do nothing here.
  void PollEvents();
  void RenderFrame();

  // Window runs: sleeps until the next frame is due (TargetFps), without busy waiting. After
  // half a second in which no frame changed the screen, waits up to six frame periods, or until
  // the next window event, whichever comes first.
  void PaceFrame();
  // Window runs: Frame() and PaceFrame() until the engine asks to quit.
  void Run(Engine& engine);

  // Lays the interface out as it stands, collects and renders it offscreen at the Screen's size
  // and writes a PNG of what a person would see.
  Result<void> Screenshot(const std::string& pngPath);
  // What Screenshot does short of writing the file: lay out, collect, draw offscreen.
  Result<void> RenderOffscreen();
  // Collects the current frame's DrawList now (without laying out) and keeps it as the last one.
  const DrawList& Collect();
  // The DrawList of the last collected frame (empty before the first).
  const DrawList& LastDrawList() const;

  // The offscreen renderer (screenshots, tests) and the text module, for tests and benchmarks.
  Renderer& Offscreen();
  TextRenderer& Text();
  FontLibrary& Fonts();

 private:
  struct Impl;
  explicit Backend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> _impl;
};

}  // namespace engine
