// A field while the input method composes: the pre-edit text stands after the committed text
// and the caret blinks at the pre-edit text's own caret, as a person sees it in the shot.
#include "BackendFixture.h"
#include "engine/core/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasure.h"

namespace lumi_test {
namespace {

using namespace engine;

const Color kCaret = Color::Rgb(0x2F80ED);

class TextInputShotTest : public BackendTest {
 protected:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      static_cast<VirtualClock&>(_engine->GetClock()).Advance(1.0 / 60.0);
      _engine->Frame();
    }
  }
};

TEST_F(TextInputShotTest, PreEditTextShowsUnderTheCaret) {
  // A 700 x 120 white field in the middle of the 1100 x 1624 screen: x 200..900, y 752..872.
  GameObject* field = AddPanel("Field", _canvas, {0, 0}, {700, 120}, Color::Rgb(0xFFFFFF));
  GameObject* textObj = _engine->CreateObject("Text", field);
  textObj->Rect.AnchorMin = {0, 0};
  textObj->Rect.AnchorMax = {1, 1};
  textObj->Rect.SetOffsetMin({32, 0});
  textObj->Rect.SetOffsetMax({-32, 0});
  auto* text = textObj->AddComponent<Text>();
  text->FontSize = 40;
  text->Alignment = TextAnchor::MiddleLeft;
  text->Wrap = false;
  text->RichText = false;
  GameObject* caret = _engine->CreateObject("Caret", textObj);
  caret->Rect.AnchorMin = caret->Rect.AnchorMax = {0, 0.5f};
  caret->Rect.Pivot = {0, 0.5f};
  caret->Rect.SizeDelta = {4, 52};
  caret->AddComponent<ColorPanel>()->Tint = kCaret;
  caret->SetActive(false);
  auto* input = field->AddComponent<InputField>();
  input->TextComponent.Reset(text);
  input->Caret.Reset(caret);
  Frames(1);
  input->ActivateInputField();
  Input::PushText("视力");
  Frames(1);
  Input::PushComposition("ce shi", 6);
  Frames(1);
  ASSERT_EQ(text->GetText(), "视力ce shi");
  ASSERT_EQ(input->GetText(), "视力") << "the pre-edit text is not the value yet";

  SurfacePtr s = Shot("textinput-preedit.png");
  KeepShot("textinput-preedit.png");
  ASSERT_TRUE(s);
  // The caret: a blue bar right after the pre-edit text.
  float end = 232 + TextMeasure::Measure("视力ce shi", 40, 0, false).x;
  int caretX = -1;
  for (int x = 232; x < 900 && caretX < 0; ++x)
    if (PixelAt(s.get(), x, 812).Near(kCaret, 30)) caretX = x;
  EXPECT_NEAR(caretX, end + 2, 3) << "caret after the pre-edit text";
  EXPECT_GT(CountDark(s.get(), 232, 760, static_cast<int>(end), 864), 400) << "the glyphs";
  EXPECT_EQ(CountDark(s.get(), static_cast<int>(end) + 8, 760, 890, 864), 0) << "nothing after";

  // The caret moves inside the pre-edit text as the input method moves it.
  Input::PushComposition("ce shi", 2);
  Frames(1);
  SurfacePtr moved = Shot("textinput-preedit-caret.png");
  KeepShot("textinput-preedit-caret.png");
  ASSERT_TRUE(moved);
  float mid = 232 + TextMeasure::Measure("视力ce", 40, 0, false).x;
  int movedX = -1;
  for (int x = 232; x < 900 && movedX < 0; ++x)
    if (PixelAt(moved.get(), x, 812).Near(kCaret, 30)) movedX = x;
  EXPECT_NEAR(movedX, mid + 2, 3);
}

}  // namespace
}  // namespace lumi_test
