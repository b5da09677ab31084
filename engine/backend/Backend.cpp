#include "engine/backend/Backend.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <thread>

#include "engine/backend/Renderer.h"
#include "engine/backend/headless/SoftwareTarget.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/ui/DrawCollector.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/TextRenderer.h"
#include "engine/ui/UILayout.h"

namespace engine {

struct Backend::Impl {
  bool Headless = true;
  BackendOptions Options;
  FontLibrary Fonts;
  std::unique_ptr<TextRenderer> Text;
  DrawCollector Collector;
  DrawList Last;
  std::unique_ptr<SoftwareTarget> Offscreen;
  std::unique_ptr<SdlWindow> Window;
  bool VideoStarted = false;
  Engine* Installed = nullptr;
  // Systems hold this; it turns false when the backend goes, so a late frame does nothing.
  std::shared_ptr<bool> Alive = std::make_shared<bool>(true);
  std::chrono::steady_clock::time_point NextFrame{};
  int QuietFrames = 0;  // window frames in a row that changed nothing on the screen

  ~Impl() {
    *Alive = false;
    Window.reset();
    Offscreen.reset();
    Text.reset();
    if (VideoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
};

namespace {

constexpr int kQuietSlowdown = 6;  // quiet screens run at a sixth of the frame rate

// Runs one stage of the backend's frame work; does nothing once the backend is gone.
class BackendSystem : public System {
 public:
  BackendSystem(Backend* backend, std::shared_ptr<bool> alive, Stage stage, int order)
      : _backend(backend), _alive(std::move(alive)), _stage(stage), _order(order) {}
  void OnFrame(Stage stage) override {
    if (stage != _stage || !*_alive) return;
    if (stage == Stage::Poll)
      _backend->PollEvents();
    else
      _backend->RenderFrame();
  }
  int Order() const override { return _order; }

 private:
  Backend* _backend;
  std::shared_ptr<bool> _alive;
  Stage _stage;
  int _order;
};

struct PollSystem : BackendSystem {
  using BackendSystem::BackendSystem;
};
struct RenderSystem : BackendSystem {
  using BackendSystem::BackendSystem;
};

}  // namespace

Backend::Backend(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
Backend::~Backend() = default;

Result<std::unique_ptr<Backend>> Backend::CreateHeadless(BackendOptions options) {
  auto impl = std::make_unique<Impl>();
  impl->Headless = true;
  impl->Options = options;
  if (auto r = impl->Fonts.Open(options.FontPath); !r)
    return Result<std::unique_ptr<Backend>>::Fail(r.ErrorText());
  impl->Text = std::make_unique<TextRenderer>(impl->Fonts);
  impl->Text->InstallMeasurer();
  impl->Offscreen = std::make_unique<SoftwareTarget>(impl->Text.get());
  return std::unique_ptr<Backend>(new Backend(std::move(impl)));
}

Result<std::unique_ptr<Backend>> Backend::CreateWindowed(BackendOptions options) {
  auto impl = std::make_unique<Impl>();
  impl->Headless = false;
  impl->Options = options;
  if (auto r = impl->Fonts.Open(options.FontPath); !r)
    return Result<std::unique_ptr<Backend>>::Fail(r.ErrorText());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    return Result<std::unique_ptr<Backend>>::Fail(std::string("cannot start SDL video: ") +
                                                  SDL_GetError());
  impl->VideoStarted = true;
  impl->Text = std::make_unique<TextRenderer>(impl->Fonts);
  impl->Text->InstallMeasurer();
  auto window = SdlWindow::Create(impl->Text.get(), options.HiddenWindow, options.VSync);
  if (!window) return Result<std::unique_ptr<Backend>>::Fail(window.ErrorText());
  impl->Window = std::move(window.Value());
  impl->Offscreen = std::make_unique<SoftwareTarget>(impl->Text.get());
  return std::unique_ptr<Backend>(new Backend(std::move(impl)));
}

bool Backend::IsHeadless() const {
  return _impl->Headless;
}

void Backend::Install(Engine& engine) {
  if (_impl->Installed == &engine) return;
  _impl->Installed = &engine;
  // Poll runs before, Render after the other systems of their stages.
  engine.AddSystem(typeid(PollSystem),
                   std::make_unique<PollSystem>(this, _impl->Alive, Stage::Poll, -1000));
  engine.AddSystem(typeid(RenderSystem),
                   std::make_unique<RenderSystem>(this, _impl->Alive, Stage::Render, 1000));
}

void Backend::PollEvents() {
  if (_impl->Window) _impl->Window->Poll(_impl->Installed ? _impl->Installed : Engine::Current());
}

void Backend::RenderFrame() {
  if (!_impl->Window) return;
  _impl->Collector.Collect(_impl->Last);
  if (_impl->Window->Present(_impl->Last, _impl->Options.Background))
    _impl->QuietFrames = 0;
  else
    ++_impl->QuietFrames;
}

void Backend::PaceFrame() {
  using namespace std::chrono;
  int fps = _impl->Options.TargetFps > 0 ? _impl->Options.TargetFps : 60;
  auto period = duration_cast<steady_clock::duration>(duration<double>(1.0 / fps));
  auto now = steady_clock::now();
  if (_impl->NextFrame.time_since_epoch().count() == 0 || now - _impl->NextFrame > period * 4)
    _impl->NextFrame = now;  // first frame, or far behind (a long load): do not race to catch up
  _impl->NextFrame += period;
  // A screen that has not changed for a while is looked at less often: frames come at a sixth of
  // the rate, and any event (a tap, a key, the window shown again) starts the next one at once.
  if (_impl->Window && _impl->QuietFrames >= fps / 2) {
    auto wake = now + period * kQuietSlowdown;
    int ms = static_cast<int>(duration_cast<milliseconds>(wake - now).count());
    if (SDL_WaitEventTimeout(nullptr, ms) == 1) _impl->QuietFrames = 0;  // the event stays queued
    _impl->NextFrame = steady_clock::now();
    return;
  }
  if (_impl->NextFrame > now) std::this_thread::sleep_until(_impl->NextFrame);
}

void Backend::Run(Engine& engine) {
  Install(engine);
  while (!engine.QuitRequested()) {
    engine.Frame();
    PaceFrame();
  }
}

const DrawList& Backend::Collect() {
  _impl->Collector.Collect(_impl->Last);
  return _impl->Last;
}

const DrawList& Backend::LastDrawList() const {
  return _impl->Last;
}

Result<void> Backend::RenderOffscreen() {
  UILayout::LayoutAll();
  Collect();
  return _impl->Offscreen->Render(_impl->Last, Screen::Width(), Screen::Height(),
                                  _impl->Options.Background);
}

Result<void> Backend::Screenshot(const std::string& pngPath) {
  if (auto r = RenderOffscreen(); !r) return r;
  return _impl->Offscreen->SavePng(pngPath);
}

Renderer& Backend::Offscreen() {
  return _impl->Offscreen->GetRenderer();
}
TextRenderer& Backend::Text() {
  return *_impl->Text;
}
FontLibrary& Backend::Fonts() {
  return _impl->Fonts;
}

}  // namespace engine
