// Shots of a small scene: what a person would see, read back from the PNG file.
#include <SDL2/SDL_image.h>

#include "BackendFixture.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Text.h"

namespace lumi_test {
namespace {

using namespace engine;

// Builds a small canvas scene on the fixture's backend, takes a shot and checks single pixels and
// counts of dark pixels against positions worked out by hand. The canvas has its origin at the
// screen's centre with y upwards, while the shot counts from the upper left with y downwards, so
// canvas (x, y) lands at (550 + x, 812 - y) on the 1100 x 1624 screen. The tests at the end need
// no scene: they check what a failed start reports and how a font family is looked up.
const Color kPanel = Color::Rgb(0x2F80ED);
const Color kWhite = Color::Rgb(0xFFFFFF);

class ScreenshotTest : public BackendTest {
 protected:
  // A blue panel in the upper left and a white button with a Chinese label below the centre.
  void BuildScene() {
    AddPanel("Panel", _canvas, {-200, 300}, {400, 300}, kPanel);
    GameObject* button = AddPanel("Button", _canvas, {0, -300}, {400, 160}, kWhite);
    button->AddComponent<Button>();
    GameObject* label = _engine->CreateObject("Label", button);
    // Anchors at opposite corners with no extra size stretch the label over the whole button, so
    // its centred text sits around (550, 1112) in the shot.
    label->Rect.AnchorMin = {0, 0};
    label->Rect.AnchorMax = {1, 1};
    label->Rect.SizeDelta = {0, 0};
    auto* text = label->AddComponent<Text>();
    text->Value = "开始游戏";
    text->FontSize = 44;
    text->Alignment = TextAnchor::MiddleCenter;
  }
};

TEST_F(ScreenshotTest, ShowsPanelBackgroundAndLabelWhereLaidOut) {
  BuildScene();
  SurfacePtr s = Shot();
  ASSERT_TRUE(s);
  ASSERT_EQ(s->w, 1100);
  ASSERT_EQ(s->h, 1624);
  // Panel: screen x 150..550, y 362..662.
  EXPECT_TRUE(PixelAt(s.get(), 350, 512).Near(kPanel)) << PixelAt(s.get(), 350, 512).Text();
  EXPECT_TRUE(PixelAt(s.get(), 152, 364).Near(kPanel));
  EXPECT_TRUE(PixelAt(s.get(), 147, 512).Near({0, 0, 0, 1})) << "left of the panel";
  EXPECT_TRUE(PixelAt(s.get(), 50, 50).Near({0, 0, 0, 1}));
  // Button: x 350..750, y 1032..1192; the label's glyphs sit in its middle.
  EXPECT_TRUE(PixelAt(s.get(), 355, 1037).Near(kWhite)) << PixelAt(s.get(), 355, 1037).Text();
  int dark = CountDark(s.get(), 350, 1032, 750, 1192);
  EXPECT_GT(dark, 300) << "the label's glyphs";
  // Four glyphs of 44 take about 176 pixels; centred on x 550 they span roughly 462..638, clear of
  // the strip that ends at 440.
  EXPECT_EQ(CountDark(s.get(), 350, 1032, 440, 1192), 0) << "centred text leaves the sides white";
  EXPECT_EQ(CountDark(s.get(), 350, 1032, 750, 1070), 0) << "and the top";
  // The same text is in the frame's draw list.
  bool found = false;
  for (auto& c : _backend->LastDrawList().Commands)
    if (auto* t = std::get_if<DrawText>(&c)) found = found || t->Text == "开始游戏";
  EXPECT_TRUE(found);
}

TEST_F(ScreenshotTest, FollowsTheScreenSizeAndCanvasScale) {
  Screen::SetResolution(550, 812);
  BuildScene();
  SurfacePtr s = Shot();
  ASSERT_TRUE(s);
  ASSERT_EQ(s->w, 550);
  ASSERT_EQ(s->h, 812);
  // Everything at half the size: panel x 75..275, y 181..331.
  EXPECT_TRUE(PixelAt(s.get(), 175, 256).Near(kPanel));
  EXPECT_TRUE(PixelAt(s.get(), 70, 256).Near({0, 0, 0, 1}));
  // Half the font size leaves about a quarter of the ink, so the bound drops from 300 to 80.
  EXPECT_GT(CountDark(s.get(), 175, 516, 375, 596), 80);

  // Turning to landscape swaps the sides of the next shot.
  Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
  SurfacePtr l = Shot("landscape.png");
  ASSERT_TRUE(l);
  EXPECT_EQ(l->w, 812);
  EXPECT_EQ(l->h, 550);
}

TEST_F(ScreenshotTest, InactiveAndDisabledThingsAreNotDrawn) {
  GameObject* hidden = AddPanel("Hidden", _canvas, {0, 0}, {200, 200}, kPanel);
  hidden->SetActive(false);
  GameObject* off = AddPanel("Off", _canvas, {300, 0}, {200, 200}, kPanel);
  off->GetComponent<ColorPanel>()->SetEnabled(false);
  SurfacePtr s = Shot();
  ASSERT_TRUE(s);
  // The centres of the two panels: canvas (0, 0) is pixel (550, 812) and (300, 0) is (850, 812).
  EXPECT_TRUE(PixelAt(s.get(), 550, 812).Near({0, 0, 0, 1}));
  EXPECT_TRUE(PixelAt(s.get(), 850, 812).Near({0, 0, 0, 1}));
  hidden->SetActive(true);
  s = Shot("again.png");
  EXPECT_TRUE(PixelAt(s.get(), 550, 812).Near(kPanel));
}

TEST_F(ScreenshotTest, ScreenshotToAnUnwritablePlaceFails) {
  BuildScene();
  // Not even root can create directories under /proc, so the write fails whichever user runs the
  // test.
  auto r = _backend->Screenshot("/proc/lumi-no-such-dir/shot.png");
  EXPECT_FALSE(r.Ok());
}

TEST(BackendStart, MissingFontIsAClearError) {
  auto b = Backend::CreateHeadless({.FontPath = "/nonexistent/font.ttf"});
  ASSERT_FALSE(b.Ok());
  EXPECT_NE(b.ErrorText().find("/nonexistent/font.ttf"), std::string::npos) << b.ErrorText();

  Settings::Instance().Set("font", "/nonexistent/setting.ttc");
  auto s = Backend::CreateHeadless();
  // Set again before the assertions, because a failing ASSERT_FALSE leaves the test at once and
  // the bad path would stay in the shared settings.
  Settings::Instance().Set("font", "");
  ASSERT_FALSE(s.Ok());
  EXPECT_NE(s.ErrorText().find("\"font\" setting"), std::string::npos) << s.ErrorText();
}

TEST(BackendStart, FontconfigFindsTheChineseFontAndNothingForUnknownFamilies) {
  EXPECT_NE(FontLibrary::FindByFamily("WenQuanYi Micro Hei").find("wqy"), std::string::npos);
  EXPECT_EQ(FontLibrary::FindByFamily("No Such Family Lumi"), "");
}

}  // namespace
}  // namespace lumi_test
