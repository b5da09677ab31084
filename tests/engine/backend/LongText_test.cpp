// A long agreement in a scroll view: 20,000 Chinese characters, far taller than one texture may
// be, scroll and stay legible; only what shows is rasterised.
#include "BackendFixture.h"
#include "engine/core/Input.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/TextRenderer.h"

namespace lumi_test {
namespace {

using namespace engine;

// Paragraphs of an agreement, numbered, until `count` Chinese characters are written.
std::string Agreement(int count) {
  const std::string para =
      "用户在使用本应用前应当仔细阅读本协议的全部内容，家长应陪同儿童完成视力自测与训练，"
      "本应用提供的检测结果仅供参考，不能代替医院的专业检查。";
  std::string out;
  int written = 0, n = 1;
  while (written < count) {
    out += "第" + std::to_string(n++) + "条 ";
    for (size_t i = 0; i < para.size() && written < count;) {
      size_t start = i;
      uint32_t cp = TextLayout::NextCodePoint(para, i);
      out.append(para, start, i - start);
      if (TextLayout::IsWide(cp) && cp != 0xFF0C && cp != 0x3002) ++written;
    }
    out += "\n";
  }
  return out;
}

class LongTextTest : public BackendTest {
 protected:
  void Build() {
    // A 1000 x 1400 view in the middle of the 1100 x 1624 screen.
    GameObject* view = AddPanel("View", _canvas, {0, 0}, {1000, 1400}, Color::Rgb(0xFFFFFF));
    view->AddComponent<RectMask2D>();
    GameObject* content = _engine->CreateObject("Content", view);
    content->Rect.AnchorMin = {0, 1};
    content->Rect.AnchorMax = {1, 1};
    content->Rect.Pivot = {0.5f, 1};
    content->Rect.SizeDelta = {-40, 0};
    _label = content->AddComponent<Text>();
    _label->Value = Agreement(20000);
    _label->FontSize = 30;
    auto* fit = content->AddComponent<ContentSizeFitter>();
    fit->VerticalFit = FitMode::PreferredSize;
    _scroll = view->AddComponent<ScrollRect>();
    _scroll->Content.Reset(content);
    _scroll->Horizontal = false;
    _content = content;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      static_cast<VirtualClock&>(_engine->GetClock()).Advance(1.0 / 60.0);
      _engine->Frame();
    }
  }
  Text* _label = nullptr;
  ScrollRect* _scroll = nullptr;
  GameObject* _content = nullptr;
};

TEST_F(LongTextTest, TwentyThousandCharactersScrollAndStayLegible) {
  Build();
  Frames(2);
  float height = _content->Rect.Height();
  ASSERT_GT(height, 20000) << "the fitter made the content as tall as the text";
  TextRenderer& text = _backend->Text();

  // Top of the agreement: the view's text area is full of glyphs, the frame outside stays dark.
  SurfacePtr top = Shot("longtext-top.png");
  KeepShot("longtext-top.png");
  ASSERT_TRUE(top);
  EXPECT_GT(CountDark(top.get(), 70, 130, 1030, 1490), 60000) << "lines of glyphs at the top";
  EXPECT_TRUE(PixelAt(top.get(), 60, 100).Near({0, 0, 0, 1})) << "nothing drawn outside the view";
  EXPECT_LE(text.Stats().CachedBytes, size_t{4} << 20 << 3) << "only the visible pieces are kept";

  // Scrolled to the middle and to the end: glyphs there too, rasterised as they come in sight.
  uint64_t before = text.Stats().Rasters;
  _scroll->SetVerticalNormalizedPosition(0.5f);
  Frames(2);
  SurfacePtr middle = Shot("longtext-middle.png");
  KeepShot("longtext-middle.png");
  ASSERT_TRUE(middle);
  EXPECT_GT(CountDark(middle.get(), 70, 130, 1030, 1490), 60000) << "the middle of the text";
  EXPECT_GT(text.Stats().Rasters, before);
  EXPECT_LE(text.Stats().Rasters - before, 4u) << "a screen takes a few pieces, not the text";

  _scroll->SetVerticalNormalizedPosition(0);
  Frames(2);
  SurfacePtr end = Shot("longtext-end.png");
  KeepShot("longtext-end.png");
  ASSERT_TRUE(end);
  EXPECT_GT(CountDark(end.get(), 70, 130, 1030, 700), 5000) << "the last lines";

  // A finger drags the text up by 600 pixels: the text follows it.
  _scroll->SetVerticalNormalizedPosition(0.5f);
  Frames(1);
  float y = _content->Rect.AnchoredPosition.y;
  Input::PushPointer({-1, PointerPhase::Began, {550, 1200}});
  Frames(1);
  for (int i = 1; i <= 10; ++i) {
    Input::PushPointer({-1, PointerPhase::Moved, {550, 1200 - 60.0f * static_cast<float>(i)}});
    Frames(1);
  }
  Input::PushPointer({-1, PointerPhase::Ended, {550, 600}});
  Frames(1);
  EXPECT_GT(_content->Rect.AnchoredPosition.y, y + 500) << "dragged up with the finger";
  SurfacePtr dragged = Shot("longtext-dragged.png");
  KeepShot("longtext-dragged.png");
  ASSERT_TRUE(dragged);
  EXPECT_GT(CountDark(dragged.get(), 70, 130, 1030, 1490), 60000);
}

}  // namespace
}  // namespace lumi_test
