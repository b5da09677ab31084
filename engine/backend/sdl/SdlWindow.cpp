/*
 * Runs an SDL window that shows the engine's screen and feeds its events to Input. Three units
 * meet here: screen pixels, window coordinates, and target pixels of the renderer's output, which
 * outnumber window coordinates on high-DPI displays. ApplyFit sets the scale, offset and
 * window-to-target ratio that link them, and input, drawing and desktop placement all use these.
 * Poll first follows changes of the Screen and then handles events, so positions are converted
 * with the current fit. Present draws through FrameDiff, which has to forget its last frame
 * whenever the window's content is lost.
 */
#include "engine/backend/sdl/SdlWindow.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"

namespace engine {
namespace {

// Room the window manager keeps for the title bar and panels.
constexpr int kDecorationMargin = 64;

// Offers the first display's sizes to Screen. The set drops repeats, as a display lists the same
// size once for each refresh rate or pixel format.
void FillResolutions() {
  std::set<std::pair<int, int>> sizes;
  int modes = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < modes; ++i) {
    SDL_DisplayMode m;
    if (SDL_GetDisplayMode(0, i, &m) == 0 && m.w > 0 && m.h > 0) sizes.insert({m.w, m.h});
  }
  std::vector<std::pair<int, int>> sorted(sizes.begin(), sizes.end());
  std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) {
    // Smallest area first, then the smaller width: 1280 x 720 (921600) comes before 1024 x 1024
    // (1048576).
    long aa = static_cast<long>(a.first) * a.second, bb = static_cast<long>(b.first) * b.second;
    return aa != bb ? aa < bb : a < b;
  });
  std::vector<Resolution> list;
  for (auto& [w, h] : sorted) list.push_back({w, h});
  Screen::SetResolutions(std::move(list));
}

}  // namespace

WindowFit SdlWindow::Fit(int sw, int sh, int aw, int ah, bool fullScreen) {
  WindowFit f;
  // An empty screen or area gives the default fit, with scale 1 and a window of 0 x 0, and avoids
  // a division by zero.
  if (sw <= 0 || sh <= 0 || aw <= 0 || ah <= 0) return f;
  float fx = static_cast<float>(aw) / static_cast<float>(sw);
  float fy = static_cast<float>(ah) / static_cast<float>(sh);
  float s = std::min(fx, fy);
  if (fullScreen) {
    f.Scale = s;
    f.WindowWidth = aw;
    f.WindowHeight = ah;
    f.Offset = {(static_cast<float>(aw) - sw * s) / 2, (static_cast<float>(ah) - sh * s) / 2};
    return f;
  }
  s = std::min(1.0f, s);
  // Rounding down keeps the window inside the area; a very thin screen still gets one pixel.
  f.WindowWidth = std::max(1, static_cast<int>(std::floor(sw * s)));
  f.WindowHeight = std::max(1, static_cast<int>(std::floor(sh * s)));
  f.Scale = s;
  return f;
}

Result<std::unique_ptr<SdlWindow>> SdlWindow::Create(TextRenderer* text, bool hidden, bool vsync) {
  // From here on the unique_ptr owns what has been made, so a failed step below can simply return:
  // the destructor skips what is still null.
  std::unique_ptr<SdlWindow> w(new SdlWindow());
  // Touches must not also arrive as mouse events, nor the mouse as touches.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // The Android back button then arrives as SDLK_AC_BACK, which Handle turns into Key::Back,
  // instead of leaving the app.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // Pre-edit texts longer than an event's 32 bytes (a few Chinese characters) come whole.
  SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  w->_window = SDL_CreateWindow(Application::ProductName().c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, 360, 640, flags);
  if (!w->_window)
    return Result<std::unique_ptr<SdlWindow>>::Fail(std::string("cannot open a window: ") +
                                                    SDL_GetError());
  Uint32 rflags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  w->_sdl = SDL_CreateRenderer(w->_window, -1, rflags);
  // Without a usable accelerated driver the window still works, drawn by the CPU.
  if (!w->_sdl) w->_sdl = SDL_CreateRenderer(w->_window, -1, SDL_RENDERER_SOFTWARE);
  if (!w->_sdl)
    return Result<std::unique_ptr<SdlWindow>>::Fail(
        std::string("cannot create a renderer for the window: ") + SDL_GetError());
  w->_renderer = std::make_unique<Renderer>(w->_sdl, text);
  SDL_RendererInfo info{};
  // Asks SDL which kind it really made, since either call above may have succeeded; Present passes
  // the answer to FrameDiff.
  w->_software = SDL_GetRendererInfo(w->_sdl, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  FillResolutions();
  SDL_StartTextInput();
  // The stored screen size starts at 0 x 0, so this first call replaces the provisional 360 x 640
  // with the Screen's size and computes the first fit.
  w->FollowScreen();
  return w;
}

SdlWindow::~SdlWindow() {
  // Taken down in reverse order of creation: each layer uses the one below it.
  _renderer.reset();
  if (_sdl) SDL_DestroyRenderer(_sdl);
  if (_window) SDL_DestroyWindow(_window);
}

void SdlWindow::FollowScreen() {
  int sw = Screen::Width(), sh = Screen::Height();
  bool full = Screen::FullScreen();
  if (sw == _screenW && sh == _screenH && full == _fullScreen) return;
  _screenW = sw;
  _screenH = sh;
  if (full != _fullScreen) {
    _fullScreen = full;
    // The mode changes before the size is set below, so that the size applies to the window after
    // it has left full screen.
    SDL_SetWindowFullscreen(_window, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  }
  if (!full) {
    // SDL returns a negative index on failure; the first display then stands in.
    int display = std::max(0, SDL_GetWindowDisplayIndex(_window));
    SDL_Rect area{0, 0, sw, sh};
    // With unknown bounds the margin is added here and taken off again below, so a 640 high screen
    // gets 704 - 64 = 640 and is not shrunk.
    if (SDL_GetDisplayUsableBounds(display, &area) != 0) area = {0, 0, sw, sh + kDecorationMargin};
    WindowFit fit = Fit(sw, sh, area.w, std::max(1, area.h - kDecorationMargin), false);
    SDL_SetWindowSize(_window, fit.WindowWidth, fit.WindowHeight);
    SDL_SetWindowPosition(_window, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                          SDL_WINDOWPOS_CENTERED_DISPLAY(display));
  }
  ApplyFit();
}

// Recomputes the mapping from the size the window really has, after FollowScreen or a size event.
// With a held scale just the offset changes: a screen 400 wide at scale 2 covers 800 target
// pixels, so an output of 1000 leaves borders of 100 and one of 600 gives an offset of -100,
// cropping both sides.
void SdlWindow::ApplyFit(bool holdScale) {
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(_window, &ww, &wh);
  if (SDL_GetRendererOutputSize(_sdl, &ow, &oh) != 0 || ow <= 0) {
    ow = ww;
    oh = wh;
  }
  // An output 1440 wide for a window 720 wide gives 2.
  _windowToTarget = ww > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1;
  ReadDisplayDpi();
  if (holdScale && _fit.Scale > 0) {
    // A scene that measures millimetres runs: keep the scale, centre the screen in the new
    // window (cropped or with borders) and let the scene know.
    _fit.Offset = {(static_cast<float>(ow) - static_cast<float>(_screenW) * _fit.Scale) / 2,
                   (static_cast<float>(oh) - static_cast<float>(_screenH) * _fit.Scale) / 2};
  } else {
    // The window may not get the size asked for (a small desktop, a tiling window manager): fit
    // the screen into whatever the window has, letterboxed.
    _fit = Fit(_screenW, _screenH, ow, oh, true);
  }
  Screen::SetDisplayScale(_fit.Scale);
  _renderer->SetOutput(ow, oh, _fit.Scale, _fit.Offset);
  // Reported last, when the new DPI, scale and renderer output are already in place.
  if (holdScale) Screen::ReportHeldResize(ww, wh);
}

// Averages the two axes, so 96 and 98 give 97, and falls back to the diagonal value if either is
// missing. Screen gets 0 when SDL cannot tell.
void SdlWindow::ReadDisplayDpi() {
  int display = std::max(0, SDL_GetWindowDisplayIndex(_window));
  float diagonal = 0, horizontal = 0, vertical = 0;
  float dpi = 0;
  if (SDL_GetDisplayDPI(display, &diagonal, &horizontal, &vertical) == 0)
    dpi = horizontal > 0 && vertical > 0 ? (horizontal + vertical) / 2 : diagonal;
  Screen::SetDisplayDpi(dpi, true);
}

// Undoes the drawing transform: with ratio 2, scale 2 and offset 100, window x 150 is target 300
// and screen (300 - 100) / 2 = 100. Nothing is clamped, so points on the borders fall outside the
// screen.
Vec2 SdlWindow::ToScreen(float wx, float wy) const {
  float tx = wx * _windowToTarget, ty = wy * _windowToTarget;
  return {(tx - _fit.Offset.x) / _fit.Scale, (ty - _fit.Offset.y) / _fit.Scale};
}

// Returns -2 for an unknown finger unless `create` is set; -1 is taken by the mouse. If fingers 0
// and 1 are down and 0 lifts, the next touch becomes 0 again.
int SdlWindow::FingerId(int64_t sdlFinger, bool create) {
  auto it = _fingers.find(sdlFinger);
  if (it != _fingers.end()) return it->second;
  if (!create) return -2;
  // The lowest id no finger holds now, as phones number touches.
  std::set<int> used;
  for (auto& [k, v] : _fingers) used.insert(v);
  int id = 0;
  while (used.count(id)) ++id;
  _fingers[sdlFinger] = id;
  return id;
}

void SdlWindow::FlushMotion() {
  if (!_pendingMotion) return;
  _pendingMotion = false;
  Input::PushPointer({-1, PointerPhase::Moved, _motion});
}

void SdlWindow::Handle(const SDL_Event& e, Engine* engine) {
  // The waiting motion goes out first, so Input sees the pointer arrive before, say, the press
  // that follows it.
  if (e.type != SDL_MOUSEMOTION) FlushMotion();
  switch (e.type) {
    case SDL_QUIT:
      if (engine) engine->RequestQuit();
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        if (engine) engine->RequestQuit();
      } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        // SDL also sends this for sizes set by the program, so a resize from FollowScreen comes
        // through here as well.
        ApplyFit(Screen::ScaleHeld());
        _diff.Forget();
      } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                 e.window.event == SDL_WINDOWEVENT_SHOWN ||
                 e.window.event == SDL_WINDOWEVENT_RESTORED) {
        _diff.Forget();  // the window system lost what was shown
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      Vec2 p = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // A release counts only after a press seen here, so Input gets no Ended without its Began.
      if (!down && !_mouseDown) break;
      _mouseDown = down;
      Input::SetMousePosition(p);
      Input::PushPointer({-1, down ? PointerPhase::Began : PointerPhase::Ended, p});
      break;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      // Motions between two other events are merged into the last one.
      _pendingMotion = true;
      _motion = ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      // The mouse position is updated at once; just the Moved event waits for FlushMotion.
      Input::SetMousePosition(_motion);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int ww = 0, wh = 0;
      SDL_GetWindowSize(_window, &ww, &wh);
      // SDL gives finger positions as fractions of the window: 0.5 in a window 360 wide is window
      // x 180.
      Vec2 p = ToScreen(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh));
      int id = FingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) break;  // motion or lift of a finger that never went down here
      PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Began
                           : e.type == SDL_FINGERUP ? PointerPhase::Ended
                                                    : PointerPhase::Moved;
      Input::PushPointer({id, phase, p});
      // Erased after the push, which still needs the id; the id is then free for the next touch.
      if (e.type == SDL_FINGERUP) _fingers.erase(e.tfinger.fingerId);
      break;
    }
    case SDL_KEYDOWN: {
      bool shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
      // The GUI modifier lets Command serve as Ctrl on a Mac.
      bool ctrl = (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
      switch (e.key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
          Input::PushKey(Key::Back);
          break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
          Input::PushKey(Key::Enter, shift);
          break;
        case SDLK_BACKSPACE:
          Input::PushKey(Key::Backspace);
          break;
        case SDLK_DELETE:
          Input::PushKey(Key::Delete);
          break;
        case SDLK_LEFT:
          Input::PushKey(Key::Left, shift);
          break;
        case SDLK_RIGHT:
          Input::PushKey(Key::Right, shift);
          break;
        case SDLK_UP:
          Input::PushKey(Key::Up, shift);
          break;
        case SDLK_DOWN:
          Input::PushKey(Key::Down, shift);
          break;
        case SDLK_HOME:
          Input::PushKey(Key::Home, shift);
          break;
        case SDLK_END:
          Input::PushKey(Key::End, shift);
          break;
        case SDLK_TAB:
          Input::PushKey(Key::Tab, shift);
          break;
        case SDLK_a:
          // Without Ctrl the letter is no key event for Input: it arrives as text through
          // SDL_TEXTINPUT.
          if (ctrl) Input::PushKey(Key::SelectAll);
          break;
        case SDLK_c:
          if (ctrl) Input::PushKey(Key::Copy);
          break;
        case SDLK_x:
          if (ctrl) Input::PushKey(Key::Cut);
          break;
        case SDLK_v:
          if (ctrl) Input::PushKey(Key::Paste);
          break;
        case SDLK_INSERT:
          if (shift) Input::PushKey(Key::Paste);
          if (ctrl) Input::PushKey(Key::Copy);
          break;
        default:
          break;
      }
      break;
    }
    case SDL_TEXTINPUT:
      Input::PushText(e.text.text);
      break;
    case SDL_TEXTEDITING:
      Input::PushComposition(e.edit.text, e.edit.start);
      break;
    case SDL_TEXTEDITING_EXT:
      Input::PushComposition(e.editExt.text ? e.editExt.text : "", e.editExt.start);
      break;
    default:
      break;
  }
}

// Offset and scale are in target pixels, the desktop in window coordinates, hence the division: a
// window at x 300 with offset 100, scale 2 and ratio 2 puts the screen at 300 + 50 with scale 1.
void SdlWindow::FollowDesktopPlacement() {
  int wx = 0, wy = 0;
  SDL_GetWindowPosition(_window, &wx, &wy);
  float k = _windowToTarget > 0 ? _fit.Scale / _windowToTarget : _fit.Scale;
  float ox = _windowToTarget > 0 ? _fit.Offset.x / _windowToTarget : _fit.Offset.x;
  float oy = _windowToTarget > 0 ? _fit.Offset.y / _windowToTarget : _fit.Offset.y;
  Screen::SetDesktopPlacement(static_cast<float>(wx) + ox, static_cast<float>(wy) + oy, k);
}

void SdlWindow::FollowTextInputRect() {
  bool has = Input::HasTextInputRect();
  Rect r = Input::TextInputRect();
  // An unchanged rectangle is not sent again, as Poll calls this each time; while there is no
  // field, the rectangle's value does not matter.
  if (has == _hadInputRect && (!has || r == _inputRect)) return;
  _hadInputRect = has;
  _inputRect = r;
  if (!has) return;
  // Screen pixels to window coordinates, for the input method's candidate window.
  float k = _windowToTarget > 0 ? _fit.Scale / _windowToTarget : _fit.Scale;
  float ox = _windowToTarget > 0 ? _fit.Offset.x / _windowToTarget : _fit.Offset.x;
  float oy = _windowToTarget > 0 ? _fit.Offset.y / _windowToTarget : _fit.Offset.y;
  // Rounded to whole window coordinates, with a width and height of at least 1 even for an empty
  // field.
  SDL_Rect sr{static_cast<int>(std::lround(r.x * k + ox)),
              static_cast<int>(std::lround(r.y * k + oy)),
              std::max(1, static_cast<int>(std::lround(r.width * k))),
              std::max(1, static_cast<int>(std::lround(r.height * k)))};
  SDL_SetTextInputRect(&sr);
  _lastInputRect = {static_cast<float>(sr.x), static_cast<float>(sr.y), static_cast<float>(sr.w),
                    static_cast<float>(sr.h)};
}

void SdlWindow::Poll(Engine* engine) {
  FollowScreen();
  FollowTextInputRect();
  FollowDesktopPlacement();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    Handle(e, engine);
    // SDL allocates this text and leaves freeing it to the receiver. It is done here, after Handle
    // has read it, so events passed straight to Handle keep their text.
    if (e.type == SDL_TEXTEDITING_EXT) SDL_free(e.editExt.text);
  }
  // Without this a motion at the end of the queue would wait for a later event.
  FlushMotion();
}

bool SdlWindow::Present(const DrawList& list, Color bg) {
  // When nothing changed, the present is skipped and the window goes on showing the last frame.
  if (_diff.Draw(*_renderer, list, bg, _software).What == FrameChange::Kind::None) return false;
  SDL_RenderPresent(_sdl);
  return true;
}

}  // namespace engine
