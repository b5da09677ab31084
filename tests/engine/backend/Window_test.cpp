// The window backend on SDL's dummy video driver: size following the Screen, fitting to the
// desktop, input mapping back to screen pixels, keys, text and quitting.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>

#include "BackendFixture.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/core/Input.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Settings.h"
#include "engine/ui/TextRenderer.h"

namespace lumi_test {
namespace {

using namespace engine;

// Expected values follow one rule: the scale is the smaller of aw/sw and ah/sh, capped at 1 unless
// full screen. 1624x1100 in 1280x2000 gives 1280/1624 = 0.788, and 1100 times that is 866.995,
// expected as 866, so sides are truncated, not rounded. Full screen keeps the whole area as the
// window and centres the picture: (1920 - 731.5) / 2 is about 594 on the left.
TEST(WindowFitTest, ShrinksUniformlyToTheDesktopAndLetterboxesFullScreen) {
  struct Case {
    int sw, sh, aw, ah;
    bool full;
    int ww, wh;
    float scale;
    Vec2 offset;
  } cases[] = {
      {800, 600, 1920, 1016, false, 800, 600, 1, {0, 0}},  // fits: kept as is
      {1100, 1624, 1920, 1016, false, 688, 1016, 1016 / 1624.0f, {0, 0}},
      {1624, 1100, 1280, 2000, false, 1280, 866, 1280 / 1624.0f, {0, 0}},  // width limits
      {1100,
       1624,
       1920,
       1080,
       true,
       1920,
       1080,
       1080 / 1624.0f,
       {(1920 - 1100 * 1080 / 1624.0f) / 2, 0}},
      {550, 812, 1100, 1624, true, 1100, 1624, 2, {0, 0}},  // full screen scales up
  };
  for (const Case& c : cases) {
    WindowFit f = SdlWindow::Fit(c.sw, c.sh, c.aw, c.ah, c.full);
    EXPECT_EQ(f.WindowWidth, c.ww) << c.sw << "x" << c.sh;
    EXPECT_EQ(f.WindowHeight, c.wh) << c.sw << "x" << c.sh;
    EXPECT_NEAR(f.Scale, c.scale, 1e-4) << c.sw << "x" << c.sh;
    // Half a pixel allows the offset to come from the truncated or the exact width: 594.5 or 594.2
    // in the full screen case.
    EXPECT_NEAR(f.Offset.x, c.offset.x, 0.5f);
    EXPECT_NEAR(f.Offset.y, c.offset.y, 0.5f);
  }
}

// Runs a real SdlWindow on the dummy driver. Tests feed it hand-made events through Send, then
// call Input::BeginFrame before reading what arrived. After Screen::Reset the expectations count
// on a 1100x1624 screen.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL reads this variable when its video part starts, so it has to be set before
    // SDL_InitSubSystem.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    Screen::Reset();
    Input::Clear();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    ASSERT_TRUE(_fonts.Open().Ok());
    auto w = SdlWindow::Create(&_text, true, false);
    ASSERT_TRUE(w.Ok()) << w.ErrorText();
    _window = std::move(w.Value());
  }
  void TearDown() override {
    // The window goes while SDL's video part is still running; the statics are reset last so that
    // no size or event reaches the next test.
    _window.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    Screen::Reset();
    Input::Clear();
  }
  // Asks SDL for the real size instead of CurrentFit, so that the tests can hold the two against
  // each other.
  Vec2 WindowSize() {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window->Window(), &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
  }
  // Bypasses SDL's queue, so events are handled at once and in call order, without a Poll.
  void Send(SDL_Event e) { _window->Handle(e, nullptr); }
  // Positions are window pixels. SDL_Event is a union, so a motion and a button event are each
  // filled through their own member.
  static SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    return e;
  }
  // SDL gives touch positions as fractions of the window, so x = 0.25 means 275 on a screen 1100
  // wide.
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  // The zeroed event carries no modifiers; a test that needs Shift or Ctrl sets keysym.mod on the
  // result.
  static SDL_Event KeyDown(SDL_Keycode k) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    return e;
  }

  // The order of these three matters: _text is constructed from _fonts, and destruction runs in
  // reverse, the window first.
  FontLibrary _fonts;
  TextRenderer _text{_fonts};
  std::unique_ptr<SdlWindow> _window;
};

TEST_F(WindowTest, WindowFollowsTheScreenScaledToTheDesktop) {
  SDL_Rect area;
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &area), 0);
  Vec2 size = WindowSize();
  float f = _window->CurrentFit().Scale;
  EXPECT_LE(size.x, area.w);
  EXPECT_LE(size.y, area.h);
  // The sides are whole pixels, so their ratios can differ slightly even with a single factor.
  EXPECT_NEAR(size.x / 1100.0f, size.y / 1624.0f, 0.01f) << "one factor for both sides";
  EXPECT_NEAR(f, size.y / 1624.0f, 0.01f);

  Screen::SetOrientation(ScreenOrientation::LandscapeRight);
  // The test changes the Screen first and then calls FollowScreen to bring the window into line.
  _window->FollowScreen();
  Vec2 land = WindowSize();
  EXPECT_GT(land.x, land.y) << "landscape swaps the sides";

  Screen::SetOrientation(ScreenOrientation::Portrait);
  Screen::SetResolution(300, 400);
  _window->FollowScreen();
  EXPECT_EQ(WindowSize(), (Vec2{300, 400})) << "a screen that fits is shown 1:1";
  EXPECT_FLOAT_EQ(_window->CurrentFit().Scale, 1);
}

TEST_F(WindowTest, MouseAndTouchArriveInScreenPixels) {
  Vec2 size = WindowSize();
  // Window pixels per screen pixel. Dividing by it turns a tolerance of 2 window pixels into
  // screen pixels, which covers the fractions lost in the int casts below.
  float f = size.x / 1100.0f;
  Send(Mouse(SDL_MOUSEMOTION, 10, 10));
  Send(Mouse(SDL_MOUSEMOTION, static_cast<int>(size.x / 2), static_cast<int>(size.y / 2)));
  Send(Mouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(size.x / 2), static_cast<int>(size.y / 2)));
  Send(Mouse(SDL_MOUSEBUTTONUP, static_cast<int>(size.x / 4), static_cast<int>(size.y / 4)));
  Send(Finger(SDL_FINGERDOWN, 777, 0.25f, 0.5f));
  Send(Finger(SDL_FINGERDOWN, 555, 0.75f, 0.5f));
  Send(Finger(SDL_FINGERUP, 777, 0.25f, 0.5f));
  Send(Finger(SDL_FINGERDOWN, 999, 0.5f, 0.5f));     // takes the free id 0 again
  Send(Finger(SDL_FINGERMOTION, 1234, 0.5f, 0.5f));  // never went down here: ignored
  Input::BeginFrame();
  const auto& ev = Input::PointerEvents();
  // Nine events were sent: the two motions count as one and the unknown finger's motion is
  // dropped, which leaves seven.
  ASSERT_EQ(ev.size(), 7u);
  // The mouse has id -1 and fingers take the lowest free id from 0: 777 gets 0, 555 gets 1, and
  // once 777 lifts, 999 gets 0.
  EXPECT_EQ(ev[0].Id, -1);
  EXPECT_EQ(ev[0].Phase, PointerPhase::Moved) << "two motions merged into one";
  EXPECT_NEAR(ev[0].Position.x, 550, 2 / f);
  EXPECT_NEAR(ev[0].Position.y, 812, 2 / f);
  EXPECT_EQ(ev[1].Phase, PointerPhase::Began);
  EXPECT_EQ(ev[2].Phase, PointerPhase::Ended);
  EXPECT_NEAR(ev[2].Position.x, 275, 2 / f);
  EXPECT_NEAR(ev[2].Position.y, 406, 2 / f);
  EXPECT_EQ(ev[3].Id, 0);
  EXPECT_NEAR(ev[3].Position.x, 275, 2 / f);
  EXPECT_EQ(ev[4].Id, 1);
  EXPECT_EQ(ev[5].Id, 0);
  EXPECT_EQ(ev[5].Phase, PointerPhase::Ended);
  EXPECT_EQ(ev[6].Id, 0);
  EXPECT_EQ(ev[6].Phase, PointerPhase::Began);
  // Still where the button was released, at a quarter of the width; finger 999, which came down
  // later at 550, has not moved it.
  EXPECT_NEAR(Input::MousePosition().x, 275, 2 / f);
}

TEST_F(WindowTest, KeysTextAndClose) {
  Send(KeyDown(SDLK_ESCAPE));
  Send(KeyDown(SDLK_RETURN));
  Send(KeyDown(SDLK_BACKSPACE));
  Send(KeyDown(SDLK_a));  // letters arrive as text, not as keys
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // The event holds its text in a fixed array; snprintf bounds the copy and ends it with a zero.
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "你好");
  Send(text);
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetKeyDown(Key::Back));
  EXPECT_TRUE(Input::GetKeyDown(Key::Enter));
  EXPECT_TRUE(Input::GetKeyDown(Key::Backspace));
  EXPECT_FALSE(Input::GetKeyDown(Key::Tab));
  EXPECT_EQ(Input::TextInput(), "你好");
  Send(KeyDown(SDLK_AC_BACK));
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetKeyDown(Key::Back)) << "the Android back key";
}

TEST_F(WindowTest, InputMethodEditingShortcutsAndShiftArriveInOrder) {
  SDL_Event edit{};
  edit.type = SDL_TEXTEDITING;
  std::snprintf(edit.edit.text, sizeof edit.edit.text, "%s", "ni h");
  // The caret stands after "ni", and is expected back as Cursor 2.
  edit.edit.start = 2;
  Send(edit);
  SDL_Event commit{};
  commit.type = SDL_TEXTINPUT;
  std::snprintf(commit.text.text, sizeof commit.text.text, "%s", "你好");
  Send(commit);
  SDL_Event shiftLeft = KeyDown(SDLK_LEFT);
  // Shift is set on the event alone, since hand-made events do not change SDL's own keyboard
  // state.
  shiftLeft.key.keysym.mod = KMOD_LSHIFT;
  Send(shiftLeft);
  SDL_Event paste = KeyDown(SDLK_v);
  paste.key.keysym.mod = KMOD_LCTRL;
  Send(paste);
  Send(KeyDown(SDLK_v));  // a plain v is text, not a key
  Send(KeyDown(SDLK_HOME));
  Input::BeginFrame();
  const auto& ev = Input::EditEvents();
  // Six events were sent and the plain v adds no entry, so five remain, with text and keys in one
  // sequence.
  ASSERT_EQ(ev.size(), 5u);
  EXPECT_EQ(ev[0].Kind, EditKind::Composition);
  EXPECT_EQ(ev[0].Utf8, "ni h");
  EXPECT_EQ(ev[0].Cursor, 2);
  EXPECT_EQ(ev[1].Kind, EditKind::Text);
  EXPECT_EQ(ev[1].Utf8, "你好");
  EXPECT_EQ(ev[2].KeyCode, Key::Left);
  EXPECT_TRUE(ev[2].Shift);
  EXPECT_EQ(ev[3].KeyCode, Key::Paste);
  EXPECT_EQ(ev[4].KeyCode, Key::Home);
  EXPECT_FALSE(ev[4].Shift);
}

TEST_F(WindowTest, TextInputRectangleFollowsTheFocusedFieldInWindowCoordinates) {
  float f = _window->CurrentFit().Scale;
  // Given in screen pixels; the window multiplies position and size by the fit's scale. The
  // tolerance of 1 leaves room for whole window pixels.
  Input::SetTextInputRect({100, 200, 300, 60});
  _window->FollowTextInputRect();
  Rect r = _window->LastTextInputRect();
  EXPECT_NEAR(r.x, 100 * f, 1);
  EXPECT_NEAR(r.y, 200 * f, 1);
  EXPECT_NEAR(r.width, 300 * f, 1);
  EXPECT_NEAR(r.height, 60 * f, 1);
}

TEST_F(WindowTest, ClipboardIsTheSystemsWhileAWindowIsOpen) {
  Clipboard::SetText("视力 test");
  char* raw = SDL_GetClipboardText();
  EXPECT_STREQ(raw, "视力 test");
  // SDL allocated this copy of the text, so it must be released with SDL_free.
  SDL_free(raw);
  SDL_SetClipboardText("from another app");
  EXPECT_EQ(Clipboard::GetText(), "from another app");
}

// Counts the resizes a scene that keeps its physical scale is told of.
class ResizeLog : public Component, public HeldScaleResizeHandler {
 public:
  // Keeps each size in call order, so the test can check both how often and with what it was
  // called.
  void OnResizeWithHeldScale(int w, int h) override { Sizes.push_back({w, h}); }
  std::vector<std::pair<int, int>> Sizes;
};

TEST_F(WindowTest, SceneThatKeepsPhysicalScaleIsToldOfResizesInsteadOfRescaled) {
  Engine engine(std::make_unique<VirtualClock>());
  Scene* chart = engine.LoadSceneNow(std::make_unique<Scene>("Chart"));
  chart->KeepsPhysicalScale = true;
  auto* log = engine.CreateObject("Log")->AddComponent<ResizeLog>();
  float kept = _window->CurrentFit().Scale;
  float mm = Screen::PixelsPerMillimetre();
  // Screen density is display density divided by the fit's scale: at scale 0.5 a display of 10
  // pixels per millimetre makes 20 screen pixels.
  EXPECT_NEAR(mm, Screen::DisplayPixelsPerMillimetre() / kept, 1e-3f);

  SDL_SetWindowSize(_window->Window(), 300, 500);
  // The resize reaches the scene through Poll, which is given the engine whose scene carries the
  // flag.
  _window->Poll(&engine);
  EXPECT_FLOAT_EQ(_window->CurrentFit().Scale, kept) << "what the scene draws keeps its size";
  EXPECT_FLOAT_EQ(Screen::PixelsPerMillimetre(), mm);
  ASSERT_EQ(log->Sizes.size(), 1u);
  EXPECT_EQ(log->Sizes[0], (std::pair<int, int>{300, 500}));
  // The offset turns negative when the picture is wider than the window: a kept scale of 0.5 would
  // give (300 - 550) / 2 = -125, cutting both sides equally.
  EXPECT_NEAR(_window->CurrentFit().Offset.x, (300 - 1100 * kept) / 2, 0.5f) << "centred";

  // Without the flag the window fits the screen again and nobody is told.
  chart->KeepsPhysicalScale = false;
  SDL_SetWindowSize(_window->Window(), 330, 500);
  _window->Poll(&engine);
  // Width limits here: 330/1100 = 0.3 is less than 500/1624 = 0.308.
  EXPECT_NEAR(_window->CurrentFit().Scale, 330 / 1100.0f, 1e-3f);
  EXPECT_NEAR(Screen::PixelsPerMillimetre(), Screen::DisplayPixelsPerMillimetre() * 1100 / 330,
              1e-2f);
  EXPECT_EQ(log->Sizes.size(), 1u);
}

// A positive number in the setting wins, then the display's dpi / 25.4, then a default of 16
// without a window or 96 dpi with one. Dividing by the scale gives the screen's value: 127 dpi is
// 5 per millimetre, and at scale 2 that makes 2.5.
TEST(ScreenPhysicalSizeTest, DensityFromTheSettingTheDisplayOrTheDefault) {
  struct Case {
    const char* name;
    const char* setting;
    float dpi;
    bool windowed;
    float scale;
    float display, screen;  // pixels per millimetre
  } cases[] = {
      {"headless_default", "", 0, false, 1, 16, 16},
      {"setting_wins", "6.5", 254, true, 0.5f, 6.5f, 13},
      {"display_dpi", "", 254, true, 0.5f, 10, 20},
      {"window_on_a_silent_display", "", 0, true, 1, 96 / 25.4f, 96 / 25.4f},
      {"bad_setting_ignored", "many", 0, false, 1, 16, 16},
      {"zero_setting_ignored", "0", 127, true, 2, 5, 2.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen::Reset();
    Settings::Instance().Set("pixels_per_mm", c.setting);
    Screen::SetDisplayDpi(c.dpi, c.windowed);
    Screen::SetDisplayScale(c.scale);
    EXPECT_NEAR(Screen::DisplayPixelsPerMillimetre(), c.display, 1e-3f);
    EXPECT_NEAR(Screen::PixelsPerMillimetre(), c.screen, 1e-3f);
  }
  // Settings is shared by the whole process, so the last case's value must not stay behind for
  // other tests.
  Settings::Instance().Set("pixels_per_mm", "");
  Screen::Reset();
}

TEST(WindowBackendTest, FramesDrawIntoTheWindowAndClosingQuits) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  Screen::Reset();
  auto b = Backend::CreateWindowed({.HiddenWindow = true});
  ASSERT_TRUE(b.Ok()) << b.ErrorText();
  auto backend = std::move(b.Value());
  {
    // The inner scope ends the engine before backend.reset(), so the engine never outlives the
    // backend installed in it.
    Engine engine(std::make_unique<VirtualClock>());
    backend->Install(engine);
    Scene* scene = engine.LoadSceneNow(std::make_unique<Scene>("W"));
    GameObject* canvas = engine.CreateObject("Canvas");
    (void)scene;
    canvas->AddComponent<Canvas>();
    GameObject* p = engine.CreateObject("P", canvas);
    p->AddComponent<ColorPanel>()->Tint = {1, 0, 0, 1};
    engine.Frame();
    EXPECT_EQ(backend->LastDrawList().Commands.size(), 1u) << "window runs draw every frame";
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Goes through SDL's real queue, unlike Send above, so the next Frame has to fetch it itself.
    SDL_PushEvent(&quit);
    engine.Frame();
    EXPECT_TRUE(engine.QuitRequested());
  }
  backend.reset();
  Screen::Reset();
}

}  // namespace
}  // namespace lumi_test
