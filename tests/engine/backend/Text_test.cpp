// Text: rich-text spans, line breaking, the rendered colours and placement, the run cache and
// the measurer that layout uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/backend/headless/SoftwareTarget.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/TextMeasure.h"
#include "engine/ui/TextRenderer.h"

namespace lumi_test {
namespace {

using namespace engine;

// Follows text from its markup to pixels: RichText splits it into styled spans, TextLayout breaks
// those into lines, and TextRenderer rasterises them for a SoftwareTarget. Layout tests go through
// Lay and compare the strings of the lines; drawing tests build a DrawText with Box, pass it to
// Draw and look at the ink with Extent. The cache tests read the renderers' counters instead, so
// they depend on the exact order of draws within a test. The fixture's fonts, renderer and target
// are new for each test, so counts start afresh.
TEST(RichTextParse, SplitsStyledSpans) {
  const Color red{1, 0, 0, 1};
  struct Case {
    const char* text;
    std::vector<std::pair<std::string, TextStyle>> spans;
  } cases[] = {
      {"plain", {{"plain", {}}}},
      {"a<color=#FF0000>b</color>c", {{"a", {}}, {"b", {true, red}}, {"c", {}}}},
      {"<b>x<size=60>y</size></b>z",
       {{"x", {false, {}, true}}, {"y", {false, {}, true, 60}}, {"z", {}}}},
      {"<color=#FF000080>h</color>", {{"h", {true, {1, 0, 0, 128 / 255.0f}}}}},
      // Malformed or unmatched tags stay as they are written.
      {"1 < 2 <color=reddish>x</color>", {{"1 < 2 <color=reddish>x</color>", {}}}},
      {"<color=#F00>x</color>", {{"<color=#F00>x</color>", {}}}},
      {"<color=>x", {{"<color=>x", {}}}},
      // Common colour names, in any case and quoted, stand for their colours.
      {"<color=red>x</color>", {{"x", {true, red}}}},
      {"<color=Orange>o</color>", {{"o", {true, {1, 165 / 255.0f, 0, 1}}}}},
      {"<color=\"grey\">g</color>", {{"g", {true, {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}}}}},
      {"<color=lime><color=navy>n</color>l</color>",
       {{"n", {true, {0, 0, 128 / 255.0f, 1}}}, {"l", {true, {0, 1, 0, 1}}}}},
      {"a</b>c", {{"a</b>c", {}}}},
      {"<size=abc>q", {{"<size=abc>q", {}}}},
      // A tag left open runs to the end; a closer ends tags wrongly left open inside it.
      {"<b>open", {{"open", {false, {}, true}}}},
      {"<color=#FF0000><b>x</color>y", {{"x", {true, red, true}}, {"y", {}}}},
  };
  // The span count is asserted first because the loop indexes both lists by the same i.
  for (const Case& c : cases) {
    auto spans = RichText::Parse(c.text, true);
    ASSERT_EQ(spans.size(), c.spans.size()) << c.text;
    for (size_t i = 0; i < spans.size(); ++i) {
      EXPECT_EQ(spans[i].Utf8, c.spans[i].first) << c.text;
      EXPECT_EQ(spans[i].Style.HasColor, c.spans[i].second.HasColor) << c.text;
      // Tint is compared only where a colour was set; without HasColor its value is not part of
      // the expectation.
      if (c.spans[i].second.HasColor) {
        EXPECT_EQ(spans[i].Style.Tint, c.spans[i].second.Tint) << c.text;
      }
      EXPECT_EQ(spans[i].Style.Bold, c.spans[i].second.Bold) << c.text;
      EXPECT_EQ(spans[i].Style.Size, c.spans[i].second.Size) << c.text;
    }
  }
  // Without rich text tags are text.
  EXPECT_EQ(RichText::Parse("<b>x</b>", false).at(0).Utf8, "<b>x</b>");
  EXPECT_EQ(RichText::Strip("<color=#00FF00>开始</color>"), "开始");
}

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto r = _fonts.Open();
    ASSERT_TRUE(r.Ok()) << r.ErrorText();
  }
  // A wrap of 0 sets no width limit, which is how the tests get the natural width of a text before
  // choosing a wrap width around it.
  LaidText Lay(const std::string& text, int px, int wrap = 0) {
    return TextLayout::Lay(_fonts, RichText::Parse(text, true), {px, 1, wrap, 0});
  }
  // A line holds one segment or more when styles change within it, so its text is the segments
  // joined in order; an empty line gives "".
  static std::string LineText(const LaidLine& l) {
    std::string s;
    for (auto& seg : l.Segments) s += seg.Utf8;
    return s;
  }
  static std::vector<std::string> Lines(const LaidText& t) {
    std::vector<std::string> out;
    for (auto& l : t.Lines) out.push_back(LineText(l));
    return out;
  }
  // Draws one text into a 400 x 200 target on white, whole (even when it is the frame already
  // on the target), as a frame after an exposure would.
  void Draw(DrawText d) {
    DrawList list;
    list.Commands.emplace_back(std::move(d));
    // ASSERT_TRUE can only stand in a function returning void, so Draw hands nothing back and
    // callers read the result from _target.
    ASSERT_TRUE(_target.Ensure(400, 200).Ok());
    _target.GetRenderer().Draw(list, {1, 1, 1, 1});
  }
  // The corners run lower-left, upper-left, upper-right, lower-right in screen pixels with y
  // downwards, so y1 is the bottom edge. Swapping them would turn or mirror the text.
  static DrawText Box(const std::string& text, float size, float x0, float y0, float x1, float y1) {
    DrawText d;
    d.Text = text;
    d.FontSize = size;
    d.Corners[0] = {x0, y1};
    d.Corners[1] = {x0, y0};
    d.Corners[2] = {x1, y0};
    d.Corners[3] = {x1, y1};
    return d;
  }
  // Bounding box of the pixels for which `pred` holds: x0, y0, x1, y1 (x0 > x1 when none).
  template <typename P>
  std::array<int, 4> Extent(P pred) {
    // The start values lie outside the target on the wrong sides, so the first match replaces all
    // four; one pixel at (5, 7) gives {5, 7, 5, 7}. Both ends are inclusive.
    std::array<int, 4> e{100000, 100000, -1, -1};
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 400; ++x)
        if (pred(_target.PixelAt(x, y))) {
          e[0] = std::min(e[0], x);
          e[1] = std::min(e[1], y);
          e[2] = std::max(e[2], x);
          e[3] = std::max(e[3], y);
        }
    return e;
  }
  // All three channels must be low, so pure red or green ink does not count, nor do the pale
  // blended pixels at a glyph's edge.
  static bool Dark(const Color& c) { return c.r < 0.4f && c.g < 0.4f && c.b < 0.4f; }

  // The order matters: members are built from top to bottom, and _text needs _fonts while _target
  // needs _text. They are destroyed in reverse, so the target goes before what it draws with.
  FontLibrary _fonts;
  TextRenderer _text{_fonts};
  SoftwareTarget _target{&_text};
};

TEST_F(TextTest, ChineseWrapsBetweenAnyTwoCharacters) {
  // U+4E00 is the first character of the text below. A wrap of four and a half advances holds four
  // characters but not five, so ten of them break as 4, 4 and 2.
  int em = _fonts.Face(40)->Advance(0x4E00);
  ASSERT_GT(em, 30);
  LaidText t = Lay("一二三四五六七八九十", 40, em * 4 + em / 2);
  EXPECT_EQ(Lines(t), (std::vector<std::string>{"一二三四", "五六七八", "九十"}));
  for (auto& l : t.Lines) EXPECT_LE(l.Width, em * 4 + em / 2);
  // Closing punctuation never starts a line: the character before it moves down with it.
  LaidText p = Lay("一二三四，五", 40, em * 4);
  EXPECT_EQ(Lines(p), (std::vector<std::string>{"一二三", "四，五"}));
}

TEST_F(TextTest, LatinWrapsBetweenWordsAndSplitsOnlyOverlongWords) {
  // The natural width of two words is the turning point: 2 pixels more keeps them together, 2
  // pixels less forces a break at the space.
  int twoWords = Lay("hello world", 40).Width;
  LaidText t = Lay("hello world again", 40, twoWords + 2);
  EXPECT_EQ(Lines(t), (std::vector<std::string>{"hello world", "again"}));
  LaidText narrow = Lay("hello world again", 40, twoWords - 2);
  EXPECT_EQ(Lines(narrow), (std::vector<std::string>{"hello", "world", "again"}))
      << "the space at a break is dropped";
  LaidText longWord = Lay("abcdefghijklmnopqrstuvwxyz", 40, 120);
  ASSERT_GE(longWord.Lines.size(), 3u);
  // Joining the pieces shows that splitting a word loses no letter and adds no hyphen.
  std::string joined;
  for (auto& l : longWord.Lines) {
    EXPECT_LE(l.Width, 120);
    joined += LineText(l);
  }
  EXPECT_EQ(joined, "abcdefghijklmnopqrstuvwxyz");
  // Mixed: Latin words stay whole next to Chinese.
  LaidText mixed = Lay("开始 play 游戏", 40, Lay("开始 play", 40).Width + 1);
  EXPECT_EQ(Lines(mixed), (std::vector<std::string>{"开始 play", "游戏"}));
}

TEST_F(TextTest, NewlinesEmptyLinesAndStyledMetrics) {
  LaidText t = Lay("a\n\nb", 40);
  EXPECT_EQ(Lines(t), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_GT(t.Lines[1].LineSkip, 0) << "an empty line keeps its height";
  EXPECT_EQ(t.BlockHeight(1), t.LineTop(2, 1) + t.Lines[2].Height);
  EXPECT_GT(t.BlockHeight(2), t.BlockHeight(1)) << "line spacing spreads lines";
  // One larger run raises the whole line, so the height follows the biggest style in it rather
  // than the base size of 40.
  LaidText sized = Lay("a<size=80>b</size>", 40);
  EXPECT_GT(sized.Lines[0].Height, Lay("ab", 40).Lines[0].Height);
  EXPECT_GE(Lay("<b>wide</b>", 40).Width, Lay("wide", 40).Width);
}

TEST_F(TextTest, ColourRunsLandInTheirOwnPlaces) {
  Draw(Box("<color=#FF0000>红红</color><color=#00FF00>绿绿</color>", 80, 0, 0, 400, 200));
  auto red = Extent([](const Color& c) { return c.r > 0.8f && c.g < 0.2f && c.b < 0.2f; });
  auto green = Extent([](const Color& c) { return c.g > 0.8f && c.r < 0.2f && c.b < 0.2f; });
  ASSERT_LE(red[0], red[2]) << "red glyphs drawn";
  ASSERT_LE(green[0], green[2]) << "green glyphs drawn";
  EXPECT_LT(red[2], green[0]) << "red run left of the green one";
  // Each run is two glyphs of 80, so from the left edge red fills about 0..160 and green about
  // 160..320.
  EXPECT_LT(red[2], 170);
  EXPECT_GT(green[2], 240);
}

TEST_F(TextTest, AlignmentPlacesTheBlockInItsRectangle) {
  struct Case {
    TextAnchor align;
    bool left, top;
  } cases[] = {{TextAnchor::UpperLeft, true, true},
               {TextAnchor::LowerRight, false, false},
               {TextAnchor::UpperRight, false, true},
               {TextAnchor::LowerLeft, true, false}};
  for (const Case& c : cases) {
    DrawText d = Box("文字", 40, 0, 0, 400, 200);
    d.Alignment = c.align;
    Draw(d);
    auto e = Extent(Dark);
    ASSERT_LE(e[0], e[2]);
    // Two glyphs of 40 are about 80 wide in a 400-wide box: ink starts near 0 when left-aligned
    // and near 320 when right-aligned. Comparing with the flag checks both that it touches its own
    // side and that it keeps off the other.
    EXPECT_EQ(e[0] < 40, c.left) << static_cast<int>(c.align) << " x0=" << e[0];
    EXPECT_EQ(e[2] > 360, !c.left) << static_cast<int>(c.align) << " x1=" << e[2];
    EXPECT_EQ(e[1] < 40, c.top) << static_cast<int>(c.align) << " y0=" << e[1];
    EXPECT_EQ(e[3] > 160, !c.top) << static_cast<int>(c.align) << " y1=" << e[3];
  }
  DrawText mid = Box("文字", 40, 0, 0, 400, 200);
  mid.Alignment = TextAnchor::MiddleCenter;
  Draw(mid);
  auto e = Extent(Dark);
  // The tolerances allow for glyph ink that does not fill its cell evenly, so the middle of the
  // ink is not quite the middle of the block.
  EXPECT_NEAR((e[0] + e[2]) / 2.0, 200, 6);
  EXPECT_NEAR((e[1] + e[3]) / 2.0, 100, 8);
}

TEST_F(TextTest, WrapsToTheRectangleWidth) {
  DrawText d = Box("一二三四五六七八", 40, 0, 0, 170, 200);  // four characters a line
  Draw(d);
  auto e = Extent(Dark);
  EXPECT_LT(e[2], 170);
  // One line's ink is at most about 40 high, so more than 60 needs a second line.
  EXPECT_GT(e[3] - e[1], 60) << "two lines";
  d.Wrap = false;
  Draw(d);
  auto one = Extent(Dark);
  // Eight glyphs of 40 run to about 320, well past the rectangle's edge at 170.
  EXPECT_GT(one[2], 300) << "without wrapping the line runs past the rectangle";
  EXPECT_LT(one[3] - one[1], 50);
}

TEST_F(TextTest, OutlineDrawsAroundTheGlyphs) {
  DrawText d = Box("白", 60, 0, 0, 400, 200);
  d.TextColor = {1, 1, 1, 1};
  Draw(d);
  auto none = Extent(Dark);
  // Extent found no dark pixel, so its left stays above its right. This makes sure that the ink
  // found below comes from the outline alone.
  EXPECT_GT(none[0], none[2]) << "white on white shows nothing";
  d.OutlineWidth = 3;
  d.OutlineColor = {0, 0, 0, 1};
  Draw(d);
  auto e = Extent(Dark);
  EXPECT_LE(e[0], e[2]) << "the outline is dark";
}

TEST_F(TextTest, RotatedTextIsDrawnAlongItsRectangle) {
  // The rectangle turned a quarter: its top edge runs down the screen.
  DrawText d;
  d.Text = "一二三四";
  d.FontSize = 40;
  // Size is the rectangle before the turn: 200 along the text, the distance from upper-left to
  // upper-right, and 60 across it. Four glyphs of 40 need about 160, so they stay on one line.
  d.Size = {200, 60};
  d.Corners[0] = {140, 0};    // lower-left
  d.Corners[1] = {200, 0};    // upper-left
  d.Corners[2] = {200, 200};  // upper-right
  d.Corners[3] = {140, 200};  // lower-right
  Draw(d);
  auto e = Extent(Dark);
  ASSERT_LE(e[0], e[2]);
  EXPECT_GT(e[3] - e[1], 140) << "runs down the screen";
  EXPECT_LT(e[2] - e[0], 60);
}

TEST_F(TextTest, SameTextIsShapedAndRasterisedOnce) {
  DrawText d = Box("缓存的文字 cached", 40, 0, 0, 400, 200);
  Draw(d);
  // Held by reference, so each later check reads the counters as they stand after the latest Draw.
  const TextStats& s = _text.Stats();
  EXPECT_EQ(s.Layouts, 1u);
  EXPECT_EQ(s.Rasters, 1u);
  Draw(d);
  EXPECT_EQ(s.Layouts, 1u) << "no second shaping";
  EXPECT_EQ(s.Rasters, 1u) << "no second rasterising";
  EXPECT_EQ(s.RasterHits, 1u);
  EXPECT_EQ(_target.GetRenderer().Stats().Uploads, 1u) << "nor a second upload";

  d.TextColor = {1, 0, 0, 1};  // a new colour: rasterised again from the same layout
  Draw(d);
  EXPECT_EQ(s.Rasters, 2u);
  EXPECT_EQ(s.Layouts, 1u);
  // Both right-hand corners move, from x 400 to 100, so the box stays a rectangle and only its
  // width changes.
  d.Corners[2].x = d.Corners[3].x = 100;  // a new wrap width: shaped again
  Draw(d);
  EXPECT_EQ(s.Layouts, 2u);
}

TEST_F(TextTest, CacheEvictsPastItsBudgetAndFreesTheTextures) {
  DrawText d = Box("一", 40, 0, 0, 400, 200);
  Draw(d);
  ASSERT_EQ(_text.Stats().CachedTexts, 1u);
  size_t one = _text.Stats().CachedBytes;
  // Room for two and a half texts of this size. The second fits, the third pushes out the first
  // and the fourth pushes out the second, which leaves two cached and two evictions.
  _text.SetBudgetBytes(one * 2 + one / 2);
  for (const char* t : {"二", "三", "四"}) {
    d.Text = t;
    Draw(d);
  }
  EXPECT_EQ(_text.Stats().CachedTexts, 2u);
  EXPECT_EQ(_text.Stats().Evictions, 2u);
  // Dropping a cache entry must also release its texture in the target's renderer; otherwise this
  // count would reach 4 while CachedTexts stayed at 2.
  EXPECT_EQ(_target.GetRenderer().Stats().LiveTextures, 2u) << "evicted texts leave the target";
  d.Text = "一";  // evicted first (least recently used): rasterised again
  uint64_t before = _text.Stats().Rasters;
  Draw(d);
  EXPECT_EQ(_text.Stats().Rasters, before + 1);
}

TEST_F(TextTest, MeasurerGivesTrueSizes) {
  // The measurer is shared by all callers of the static TextMeasure::Measure, so it has to be
  // installed before the calls below can give this renderer's widths.
  _text.InstallMeasurer();
  Vec2 narrow = TextMeasure::Measure("iiii", 40, 0, true);
  Vec2 wide = TextMeasure::Measure("WWWW", 40, 0, true);
  EXPECT_LT(narrow.x, wide.x / 2) << "glyph widths, not a count of characters";
  EXPECT_FLOAT_EQ(narrow.x, _text.Measure("iiii", 40, 0, true).x);
  Vec2 one = TextMeasure::Measure("一二三四", 40, 0, true);
  // Six tenths of four characters' width holds two of them, so the text takes two lines.
  Vec2 two = TextMeasure::Measure("一二三四", 40, one.x * 0.6f, true);
  EXPECT_LE(two.x, one.x * 0.6f);
  EXPECT_GT(two.y, one.y * 1.5f) << "wrapped onto two lines";
  EXPECT_EQ(TextMeasure::Measure("<color=#FF0000>iiii</color>", 40, 0, true).x, narrow.x)
      << "tags take no room";
  EXPECT_EQ(TextMeasure::Measure("", 40, 0, true), (Vec2{0, 0}));

  // A renderer that goes while another one holds the measurer leaves it in place.
  {
    // The older renderer is destroyed at the closing brace, after _text has taken its place. Its
    // destructor must not clear a measurer that is no longer its own, or the last check would lose
    // the real widths.
    TextRenderer older(_fonts);
    older.InstallMeasurer();
    _text.InstallMeasurer();
  }
  EXPECT_EQ(TextMeasure::Measure("iiii", 40, 0, true).x, narrow.x);
}

TEST_F(TextTest, TextPastTheTextureLimitDrawsInPiecesLikeAWholeOne) {
  // Many lines, colours and an outline, so pieces cut through glyphs, runs and outlines.
  std::string s;
  for (int i = 0; i < 12; ++i)
    s += "第" + std::to_string(i) + "行 <color=orange>视力</color> g<b>jy</b>W 眼睛保护\n";
  // The box starts 20 pixels above the target, so the first line is partly cut off and clipping is
  // compared as well.
  DrawText d = Box(s, 22, 3, -20, 397, 200);
  d.OutlineWidth = 1.5f;
  d.OutlineColor = {0.1f, 0.4f, 0.9f, 1};
  Draw(d);
  std::vector<Color> whole;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 400; ++x) whole.push_back(_target.PixelAt(x, y));
  ASSERT_TRUE(std::any_of(whole.begin(), whole.end(), Dark));

  // A renderer of its own, because _text already holds the whole text in its cache and its
  // counters have moved.
  TextRenderer text(_fonts);
  SoftwareTarget target(&text);
  DrawList list;
  ASSERT_TRUE(target.Render(list, 400, 200, {1, 1, 1, 1}).Ok());  // the target at its size
  // The limit is set before the text is first drawn here, so no whole raster of it exists to be
  // reused.
  target.GetRenderer().LimitTextureSize(64);
  list.Commands.emplace_back(d);
  ASSERT_TRUE(target.Render(list, 400, 200, {1, 1, 1, 1}).Ok());
  EXPECT_GT(text.Stats().Rasters, 6u) << "cut into pieces of at most 64 pixels a side";
  // Four bytes a pixel make a full 64 x 64 piece 16384 bytes. Each cached piece counts as one
  // text, so the bound grows with the number of pieces.
  EXPECT_LE(text.Stats().CachedBytes, 64u * 64u * 4u * text.Stats().CachedTexts);
  int differing = 0;
  // The reference was stored row by row, so pixel (5, 2) is whole[2 * 400 + 5] = whole[805].
  // Colours are compared exactly, with no tolerance.
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 400; ++x)
      if (!(target.PixelAt(x, y) == whole[static_cast<size_t>(y * 400 + x)])) ++differing;
  EXPECT_EQ(differing, 0) << "the pieces join without seams";
}

TEST_F(TextTest, OnlyThePiecesOfALongTextOnScreenAreRasterised) {
  std::string s;
  for (int i = 0; i < 400; ++i) s += "一二三四五六七八九十" + std::to_string(i) + "\n";
  Vec2 m = _text.Measure(s, 20, 0, false);
  ASSERT_GT(m.y, 8000) << "taller than the texture limit";
  Draw(Box("", 20, 0, 0, 1, 1));  // the target at its size
  _target.GetRenderer().LimitTextureSize(512);
  // The rectangle keeps the measured height wherever it is moved, so a different top only scrolls
  // the text. Rich text is off to match the Measure call above.
  auto drawAt = [&](float top) {
    DrawText d = Box(s, 20, 0, top, 400, top + m.y);
    d.RichText = false;
    Draw(d);
  };
  drawAt(0);
  EXPECT_LE(_text.Stats().Rasters, 1u) << "one piece covers the 200 visible pixels";
  EXPECT_LE(_text.Stats().CachedBytes, 400u * 512u * 4u);
  drawAt(-m.y / 2);  // scrolled to the middle
  // The 200 visible rows may straddle the border between two 512-high pieces, so scrolling may add
  // two rasters to the first one.
  EXPECT_LE(_text.Stats().Rasters, 3u);
  EXPECT_NE(Extent(Dark)[2], -1) << "the middle of the text shows";
  uint64_t before = _text.Stats().Rasters;
  drawAt(-m.y / 2);
  EXPECT_EQ(_text.Stats().Rasters, before) << "pieces on screen are kept from frame to frame";
}

TEST_F(TextTest, TextSizedToItsMeasureDoesNotWrapAtOtherScales) {
  std::string s = "Level 12 关卡 best score";
  // Glyph sizes are rounded to whole pixels, so text does not shrink or grow exactly with its box:
  // at 1.33, 44 becomes 58.52 and is drawn at 59, slightly wider than the scaled measure. Such a
  // small excess must not cause a wrap.
  for (float scale : {0.37f, 0.5f, 0.682f, 1.0f, 1.33f}) {
    Vec2 m = _text.Measure(s, 44, 0, true);
    DrawText d = Box(s, 44, 0, 0, m.x * scale, m.y * scale);
    d.Scale = scale;
    // The corners are in screen pixels, while Size gives the same rectangle in the text's own
    // units, before scaling.
    d.Size = m;
    DrawQuad q;
    ASSERT_TRUE(_text.Place(d, q));
    float lineH =
        static_cast<float>(_fonts.Face(static_cast<int>(std::lround(44 * scale)))->Height);
    // Corners 0 and 1 are the ends of the left side, so their distance is the height of the placed
    // block; two lines would exceed one and a half line heights.
    EXPECT_LT((q.Corners[0] - q.Corners[1]).Length(), lineH * 1.5f) << "one line at " << scale;
  }
}

}  // namespace
}  // namespace lumi_test
