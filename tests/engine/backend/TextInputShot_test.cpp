// Fields as a person sees them in the shot: while the input method composes, the pre-edit text
// stands after the committed text and the caret blinks at the pre-edit text's own caret; in a
// field of several lines the caret and the selection stand on the glyphs' own line and column
// for every alignment of the text.
#include <algorithm>
#include <vector>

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
  // An input over `field`: its 40-unit text inset from the field's edges by `inset`, and a
  // 4 x 52 caret anchored as the one-line fields anchor it, at the middle of the left edge.
  InputField* AddInput(GameObject* field, Vec2 inset, TextAnchor alignment, bool wrap) {
    GameObject* textObj = _engine->CreateObject("Text", field);
    textObj->Rect.AnchorMin = {0, 0};
    textObj->Rect.AnchorMax = {1, 1};
    textObj->Rect.SetOffsetMin(inset);
    textObj->Rect.SetOffsetMax({-inset.x, -inset.y});
    auto* text = textObj->AddComponent<Text>();
    text->FontSize = 40;
    text->Alignment = alignment;
    text->Wrap = wrap;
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
    return input;
  }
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
  InputField* input = AddInput(field, {32, 0}, TextAnchor::MiddleLeft, false);
  Text* text = input->TextComponent.Get();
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

// The ink of a shot's text: the bands of rows that hold dark pixels, each with its leftmost and
// rightmost dark column.
struct InkLine {
  int Top = 0, Bottom = 0, Left = 0, Right = 0;
  float Middle() const { return (Top + Bottom) / 2.0f; }
};

Rgba Pixel(SDL_Surface* s, int x, int y) {
  const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

std::vector<InkLine> InkLines(SDL_Surface* s, int x0, int y0, int x1, int y1) {
  std::vector<InkLine> lines;
  bool inLine = false;
  for (int y = y0; y < y1; ++y) {
    int left = -1, right = -1;
    for (int x = x0; x < x1; ++x) {
      Rgba p = Pixel(s, x, y);
      if (p.r < 110 && p.g < 110 && p.b < 110) {
        if (left < 0) left = x;
        right = x;
      }
    }
    if (left < 0) {
      inLine = false;
      continue;
    }
    if (!inLine) lines.push_back({y, y, left, right});
    InkLine& l = lines.back();
    l.Bottom = y;
    l.Left = std::min(l.Left, left);
    l.Right = std::max(l.Right, right);
    inLine = true;
  }
  return lines;
}

// The bounding box of the pixels near `c` (Left < 0 when none).
InkLine BoxOf(SDL_Surface* s, int x0, int y0, int x1, int y1, const Color& c) {
  InkLine box{-1, -1, -1, -1};
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (Pixel(s, x, y).Near(c, 30)) {
        if (box.Left < 0) box = {y, y, x, x};
        box.Top = std::min(box.Top, y);
        box.Bottom = std::max(box.Bottom, y);
        box.Left = std::min(box.Left, x);
        box.Right = std::max(box.Right, x);
      }
  return box;
}

const char* const kAnchorNames[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                    "MiddleLeft", "MiddleCenter", "MiddleRight",
                                    "LowerLeft",  "LowerCenter",  "LowerRight"};

// Where the caret stands in the three-line text below: on which line, and at which column of that
// line's ink (0 its left edge, 1 one glyph on, -1 its right edge).
enum class At { Start, AfterNewline, MiddleOfLine, End, Empty };
struct CaretCase {
  const char* name;
  At at;
  int caret;  // characters before the caret
  size_t line;
  int column;
};

const CaretCase kCaretCases[] = {
    {"start", At::Start, 0, 0, 0},
    {"after_newline", At::AfterNewline, 4, 1, 0},
    {"middle_of_line", At::MiddleOfLine, 5, 1, 1},
    {"end", At::End, 11, 2, -1},
    {"empty", At::Empty, 0, 0, 0},
};

// Lines of three, two and four square glyphs, so each line's ink is one solid band.
const char kThreeLines[] = "田田田\n田田\n田田田田";
const Color kHighlight = Color::Rgb(0xFFD98A);

struct AlignmentCase {
  TextAnchor alignment;
  CaretCase caret;
};

void PrintTo(const AlignmentCase& c, std::ostream* os) {
  *os << kAnchorNames[static_cast<int>(c.alignment)] << " " << c.caret.name;
}

class MultiLineCaretTest : public TextInputShotTest,
                           public ::testing::WithParamInterface<AlignmentCase> {
 protected:
  // An 800 x 480 white field in the middle of the screen (x 150..950, y 572..1052) whose text
  // keeps 40 of margin (x 190..910, y 612..1012); the highlight hangs from the field's centre.
  void SetUp() override {
    TextInputShotTest::SetUp();
    GameObject* field = AddPanel("Field", _canvas, {0, 0}, {800, 480}, Color::Rgb(0xFFFFFF));
    _highlight = _engine->CreateObject("Highlight", field);
    _highlight->Rect.SizeDelta = {10, 10};
    _highlight->AddComponent<ColorPanel>()->Tint = kHighlight;
    _highlight->SetActive(false);
    _input = AddInput(field, {40, 40}, GetParam().alignment, true);
    _text = _input->TextComponent.Get();
    _input->SelectionHighlight.Reset(_highlight);
    _input->Lines = LineType::MultiLineNewline;
    Frames(1);
  }

  // The ink of the text without the caret: the field shot unfocused.
  std::vector<InkLine> Ink(const std::string& text) {
    _input->SetTextWithoutNotify(text);
    _input->DeactivateInputField();
    Frames(1);
    SurfacePtr s = Shot("ink.png");
    return s ? InkLines(s.get(), 150, 572, 950, 1052) : std::vector<InkLine>{};
  }

  Text* _text = nullptr;
  InputField* _input = nullptr;
  GameObject* _highlight = nullptr;
};

TEST_P(MultiLineCaretTest, CaretStandsAtItsLineAndColumn) {
  const CaretCase& c = GetParam().caret;
  bool empty = c.at == At::Empty;
  // Where the glyphs are: of the three lines, or of one glyph where typing starts.
  std::vector<InkLine> ink = Ink(empty ? "田" : kThreeLines);
  ASSERT_EQ(ink.size(), empty ? 1u : 3u) << "lines of ink";
  const InkLine& line = ink[c.line];
  float glyph = TextMeasure::Measure("田", 40, 0, false).x;
  int horizontal = static_cast<int>(GetParam().alignment) % 3;
  float expected = c.column < 0    ? static_cast<float>(line.Right)
                   : c.column == 0 ? static_cast<float>(line.Left)
                                   : static_cast<float>(line.Left) + glyph * c.column;
  // An empty field's caret stands where the first glyph will be: its left edge, middle or right.
  if (empty) expected = line.Left + (line.Right - line.Left) * 0.5f * horizontal;

  _input->SetTextWithoutNotify(empty ? "" : kThreeLines);
  _input->ActivateInputField();
  _input->SetCaretPosition(c.caret);
  Frames(1);
  SurfacePtr s = Shot("caret.png");
  ASSERT_TRUE(s);
  InkLine bar = BoxOf(s.get(), 150, 572, 950, 1052, kCaret);
  ASSERT_GE(bar.Left, 0) << "no caret in the field";
  EXPECT_NEAR(bar.Left, expected + 2, 6) << "caret's column";
  EXPECT_NEAR(bar.Middle(), line.Middle(), 10)
      << "caret's line (ink rows " << line.Top << ".." << line.Bottom << ")";
}

// The same field, selecting the first glyph of the middle line, once per alignment.
class MultiLineSelectionTest : public MultiLineCaretTest {};

TEST_P(MultiLineSelectionTest, SelectionCoversTheSelectedGlyph) {
  std::vector<InkLine> ink = Ink(kThreeLines);
  ASSERT_EQ(ink.size(), 3u);
  // The first glyph of the middle line.
  _input->ActivateInputField();
  _input->SetCaretPosition(4);
  _input->SetCaretPosition(5, true);
  Frames(1);
  SurfacePtr s = Shot("selection.png");
  ASSERT_TRUE(s);
  InkLine box = BoxOf(s.get(), 150, 572, 950, 1052, kHighlight);
  ASSERT_GE(box.Left, 0) << "no highlight in the field";
  float glyph = TextMeasure::Measure("田", 40, 0, false).x;
  EXPECT_NEAR(box.Left, ink[1].Left, 6);
  EXPECT_NEAR(box.Right, ink[1].Left + glyph, 6);
  EXPECT_NEAR(box.Middle(), ink[1].Middle(), 10);
  EXPECT_LT(box.Bottom, ink[2].Top) << "not over the next line";
  EXPECT_GT(box.Top, ink[0].Bottom) << "not over the line before";
}

std::vector<AlignmentCase> AlignmentCases(bool selections) {
  std::vector<AlignmentCase> cases;
  for (int a = 0; a < 9; ++a)
    for (const CaretCase& c : kCaretCases)
      if (!selections || c.at == At::MiddleOfLine) cases.push_back({static_cast<TextAnchor>(a), c});
  return cases;
}

std::string AlignmentCaseName(const ::testing::TestParamInfo<AlignmentCase>& info) {
  return std::string(kAnchorNames[static_cast<int>(info.param.alignment)]) + "_" +
         info.param.caret.name;
}

INSTANTIATE_TEST_SUITE_P(Alignments, MultiLineCaretTest, ::testing::ValuesIn(AlignmentCases(false)),
                         AlignmentCaseName);
INSTANTIATE_TEST_SUITE_P(Alignments, MultiLineSelectionTest,
                         ::testing::ValuesIn(AlignmentCases(true)), AlignmentCaseName);

}  // namespace
}  // namespace lumi_test
