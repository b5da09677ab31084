// Text fields as a desktop user works them: an input method's pre-edit text, then its commit;
// paste and copy; caret and selection moves; character limits counted in characters for each
// content type; the text-input rectangle that places the input method's window.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Input.h"
#include "engine/platform/Clipboard.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "tests/support/UiTest.h"

using namespace engine;

namespace {

// One user action: committed text, pre-edit text (with its caret), or a key (with Shift).
struct Act {
  // The helpers below share three of these names and can stand beside them because the enumerators
  // are scoped to Act; Run switches on the value to choose which input to push.
  enum Kind { Commit, Compose, Hit, ShiftHit } kind;
  // Held by pointer and not copied, so the characters must live until Run has pushed them. A
  // literal does, and so does the c_str() of a temporary made inside the Run call itself, since it
  // lasts to the end of that full expression.
  const char* text = "";
  // Read for Hit and ShiftHit alone; for the other two kinds Enter is just a filler.
  Key key = Key::Enter;
  int cursor = -1;  // pre-edit caret; -1: at its end
};
Act Commit(const char* t) {
  return {Act::Commit, t};
}
// The cursor counts decoded characters, not bytes, the same unit Run falls back on when it is left
// at -1.
Act Compose(const char* t, int cursor = -1) {
  return {Act::Compose, t, Key::Enter, cursor};
}
Act Hit(Key k) {
  return {Act::Hit, "", k};
}
Act ShiftHit(Key k) {
  return {Act::ShiftHit, "", k};
}

class TextInputTest : public uitest::UiTest {
 protected:
  // The clipboard and the input queue are static state shared by every test in the process, so
  // both are emptied before the canvas is made. The one canvas then carries each field a test
  // creates.
  void SetUp() override {
    UiTest::SetUp();
    Clipboard::Reset();
    Input::Clear();
    canvas = MakeCanvas();
  }
  void TearDown() override {
    Input::Clear();
    Clipboard::Reset();
    UiTest::TearDown();
  }
  // Builds a field on the shared canvas and taps it, so it comes back empty and focused and the
  // caller can push keys at once. A limit of 0 stands for no limit.
  InputField* MakeField(ContentType type, int limit = 0, LineType lines = LineType::SingleLine) {
    GameObject* g = MakeRect("Field", canvas, {0, 0}, {600, 300});
    g->AddComponent<Image>();
    GameObject* textObj = MakeRect("Text", g, {0, 0}, {0, 0}, {0, 0}, {1, 1});
    auto* text = textObj->AddComponent<Text>();
    // Keeps the text child, stretched over the whole field, from taking the tap meant for the
    // field's own image.
    text->RaycastTarget = false;
    text->RichText = false;
    auto* f = g->AddComponent<InputField>();
    f->TextComponent.Reset(text);
    // The limit and line type are assigned after the content type, so the values the caller asked
    // for are the ones that stand.
    f->SetContentType(type);
    f->CharacterLimit = limit;
    f->Lines = lines;
    // Records each notified value in the fixture. The list is not cleared between fields, so a
    // test that makes several sees their changes in one sequence; SetTextWithoutNotify is how
    // tests load a start text without adding to it.
    f->OnValueChanged.AddListener([this](const Value& v) { changes.push_back(v.AsString()); });
    Frames(1);
    Tap(g);
    EXPECT_TRUE(f->IsFocused());
    return f;
  }
  // Each action in a frame of its own, as a user types.
  void Run(const std::vector<Act>& acts) {
    for (const Act& a : acts) {
      switch (a.kind) {
        case Act::Commit:
          Input::PushText(a.text);
          break;
        case Act::Compose: {
          // Decoding first makes the default caret a character count: two Chinese characters give
          // 2, not their 6 UTF-8 bytes. An empty string gives 0, and pushing it is how a case
          // cancels the pre-edit.
          int n = static_cast<int>(TextEditState::Decode(a.text).size());
          Input::PushComposition(a.text, a.cursor < 0 ? n : a.cursor);
          break;
        }
        case Act::Hit:
          Input::PushKey(a.key);
          break;
        case Act::ShiftHit:
          Input::PushKey(a.key, true);
          break;
      }
      Frames(1);
    }
  }
  // Differs from GetText() while composing: the component shows the pre-edit spliced in at the
  // caret, the field's value leaves it out.
  std::string Shown(InputField* f) { return f->TextComponent->GetText(); }
  GameObject* canvas = nullptr;
  std::vector<std::string> changes;
};

// Value, display, pre-edit and caret are checked apart because composing moves them differently.
// With "ab" and the caret at 1, composing "zh" shows "azhb" while the value stays "ab". A
// selection is the exception to an untouched value: it is deleted as soon as composing starts, so
// "abc" with all selected is already empty under the pre-edit "x".
TEST_F(TextInputTest, PreEditTextShowsAtTheCaretUntilItIsCommitted) {
  struct Case {
    const char* name;
    const char* start;
    // Backspace and Left pushed while a pre-edit is open must leave both value and caret alone;
    // after a commit the same Backspace deletes the committed character again.
    std::vector<Act> acts;
    const char* text;       // the field's value after the acts
    const char* shown;      // what the text component shows
    const char* composing;  // the pre-edit text left
    // A position in the value, in characters, with the pre-edit not counted: after "ab" and
    // composing "ni" it is still 2.
    int caret;
  } cases[] = {
      {"pinyin_then_commit",
       "",
       {Compose("n"), Compose("ni"), Compose("ni h"), Commit("你好")},
       "你好",
       "你好",
       "",
       2},
      {"pre_edit_shows_uncommitted",
       "",
       {Compose("shi"), Compose("shi li")},
       "",
       "shi li",
       "shi li",
       0},
      {"pre_edit_in_the_middle", "ab", {Hit(Key::Left), Compose("zh")}, "ab", "azhb", "zh", 1},
      {"commit_in_the_middle",
       "ab",
       {Hit(Key::Left), Compose("zhong"), Commit("中")},
       "a中b",
       "a中b",
       "",
       2},
      {"pre_edit_replaces_the_selection",
       "abc",
       {Hit(Key::SelectAll), Compose("x")},
       "",
       "x",
       "x",
       0},
      {"cancelled_pre_edit_leaves_the_text",
       "眼",
       {Compose("jing"), Compose("")},
       "眼",
       "眼",
       "",
       1},
      {"keys_belong_to_the_input_method_while_composing",
       "ab",
       {Compose("ni"), Hit(Key::Backspace), Hit(Key::Left)},
       "ab",
       "abni",
       "ni",
       2},
      {"commit_then_keys_edit_again",
       "",
       {Compose("ce"), Commit("测"), Hit(Key::Backspace)},
       "",
       "",
       "",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputField* f = MakeField(ContentType::Standard);
    // Loaded after the field has focus, and the cases rely on the caret then standing at the end:
    // one Left in "ab" puts it at 1.
    f->SetTextWithoutNotify(c.start);
    Run(c.acts);
    EXPECT_EQ(f->GetText(), c.text);
    EXPECT_EQ(Shown(f), c.shown);
    EXPECT_EQ(f->CompositionText(), c.composing);
    EXPECT_EQ(f->CaretPosition(), c.caret);
    // Every field is made at the same place on the same canvas, so the old one has to go before
    // the next case taps there.
    Engine::Destroy(f->Owner());
    Frames(1);
  }
}

TEST_F(TextInputTest, PreEditNeverChangesTheValueAndIsDroppedWithTheFocus) {
  InputField* f = MakeField(ContentType::Standard);
  Run({Compose("shi"), Compose("shi li")});
  EXPECT_TRUE(changes.empty()) << "no value change while composing";
  Run({Commit("视力")});
  // One commit gives exactly one notification, carrying the whole new value and none of the
  // pre-edit steps before it.
  EXPECT_EQ(changes, (std::vector<std::string>{"视力"}));
  Run({Compose("ce")});
  // The field covers 250..850 by 662..962 on screen, so this point is well outside it.
  Tap({20, 20});  // focus leaves the field
  EXPECT_FALSE(f->IsFocused());
  EXPECT_EQ(Shown(f), "视力") << "the uncommitted pre-edit goes";
  EXPECT_EQ(f->CompositionText(), "");
}

// Pasted text is filtered first and then cut to the limit. "138 0013 8000 99" loses its spaces to
// give 13 digits, of which 11 are kept. "-12" pasted after "5" loses its minus because it would
// not be at the start, leaving "512".
TEST_F(TextInputTest, PasteGoesInAtTheCaretThroughTheFieldsRules) {
  struct Case {
    const char* name;
    ContentType type;
    // Counts characters already in the field too: with two there and a limit of 4, pasting "abc"
    // adds just "ab".
    int limit;
    LineType lines;
    const char* start;
    std::vector<Act> before;  // moves before the paste
    const char* clipboard;
    const char* text;
    // Just after the last character pasted. A "\r\n" counts as one character, whether it becomes a
    // space or a newline, so 3 + 1 + 3 gives 7.
    int caret;
  } cases[] = {
      {"at_the_end",
       ContentType::Standard,
       0,
       LineType::SingleLine,
       "视力",
       {},
       "测试",
       "视力测试",
       4},
      {"at_the_caret",
       ContentType::Standard,
       0,
       LineType::SingleLine,
       "ad",
       {Hit(Key::Left)},
       "bc",
       "abcd",
       3},
      {"over_the_selection",
       ContentType::Standard,
       0,
       LineType::SingleLine,
       "hello world",
       {Hit(Key::Home), ShiftHit(Key::Right), ShiftHit(Key::Right)},
       "J",
       "Jllo world",
       1},
      {"line_breaks_become_spaces_on_one_line",
       ContentType::Standard,
       0,
       LineType::SingleLine,
       "",
       {},
       "第一行\r\n第二行",
       "第一行 第二行",
       7},
      {"line_breaks_kept_on_several_lines",
       ContentType::Standard,
       0,
       LineType::MultiLineNewline,
       "",
       {},
       "第一行\r\n第二行",
       "第一行\n第二行",
       7},
      {"phone_keeps_digits_to_its_limit",
       ContentType::PhoneNumber,
       11,
       LineType::SingleLine,
       "",
       {},
       "138 0013 8000 99",
       "13800138000",
       11},
      {"limit_in_characters_not_bytes",
       ContentType::Standard,
       5,
       LineType::SingleLine,
       "",
       {},
       "眼睛保护很重要",
       "眼睛保护很",
       5},
      {"limit_counts_what_is_there",
       ContentType::Standard,
       4,
       LineType::SingleLine,
       "视力",
       {},
       "abc",
       "视力ab",
       4},
      {"minus_only_at_the_start",
       ContentType::IntegerNumber,
       0,
       LineType::SingleLine,
       "5",
       {},
       "-12",
       "512",
       3},
      {"pin_digits", ContentType::Pin, 4, LineType::SingleLine, "", {}, "12ab3456", "1234", 4},
      {"empty_clipboard", ContentType::Standard, 0, LineType::SingleLine, "ab", {}, "", "ab", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputField* f = MakeField(c.type, c.limit, c.lines);
    f->SetTextWithoutNotify(c.start);
    Run(c.before);
    Clipboard::SetText(c.clipboard);
    // Paste arrives as a key, so it takes the same path through Run and a frame as the caret moves
    // before it.
    Run({Hit(Key::Paste)});
    EXPECT_EQ(f->GetText(), c.text);
    EXPECT_EQ(f->CaretPosition(), c.caret);
    Engine::Destroy(f->Owner());
    Frames(1);
  }
}

TEST_F(TextInputTest, CopyAndCutTakeTheSelectionButNeverAPassword) {
  InputField* f = MakeField(ContentType::Standard);
  f->SetTextWithoutNotify("视力测试");
  Run({ShiftHit(Key::Left), ShiftHit(Key::Left), Hit(Key::Copy)});
  EXPECT_EQ(Clipboard::GetText(), "测试");
  EXPECT_EQ(f->GetText(), "视力测试");
  // No new selection is made here: the copy must have left the old one in place for the cut to
  // take the same two characters.
  Run({Hit(Key::Cut)});
  EXPECT_EQ(Clipboard::GetText(), "测试");
  EXPECT_EQ(f->GetText(), "视力");
  Run({Hit(Key::Home), Hit(Key::Paste)});
  EXPECT_EQ(f->GetText(), "测试视力");
  Engine::Destroy(f->Owner());
  Frames(1);

  InputField* pwd = MakeField(ContentType::Password);
  pwd->SetTextWithoutNotify("secret");
  // A marker value, so that a copy or cut that wrote anything, even an empty string, would show.
  Clipboard::SetText("kept");
  Run({Hit(Key::SelectAll), Hit(Key::Copy), Hit(Key::Cut)});
  EXPECT_EQ(Clipboard::GetText(), "kept") << "a password never reaches the clipboard";
  EXPECT_EQ(pwd->GetText(), "secret");
  // Everything is still selected after the refused copy and cut, so the paste replaces the whole
  // password; had the selection been lost, the result would be "secretkept".
  Run({Hit(Key::Paste)});
  EXPECT_EQ(pwd->GetText(), "kept") << "but one may be pasted over the selection";
}

// The text is 3 characters, a break and 6 more, so the end is 10 and the second line starts at 4.
// Up from the end is at column 6, but the first line has 3 characters, so the caret stops at 3;
// from column 2 (position 6) it lands on 2.
TEST_F(TextInputTest, CaretAndSelectionMoveByCharacterLineHomeAndEnd) {
  struct Case {
    const char* name;
    LineType lines;
    std::vector<Act> acts;  // from the caret at the end of the text
    // The anchor is the end that stays put while Shift moves the caret, so a selection made
    // leftwards has the caret below the anchor (7 and 10). Without a selection the two are equal.
    // Select-all puts the anchor at 0 and the caret at 10.
    int caret, anchor;
    const char* selected;
  } cases[] = {
      {"left_by_characters", LineType::SingleLine, {Hit(Key::Left), Hit(Key::Left)}, 8, 8, ""},
      {"left_stops_at_the_start", LineType::SingleLine, {Hit(Key::Home), Hit(Key::Left)}, 0, 0, ""},
      {"right_stops_at_the_end", LineType::SingleLine, {Hit(Key::Right)}, 10, 10, ""},
      {"shift_left_selects",
       LineType::SingleLine,
       {ShiftHit(Key::Left), ShiftHit(Key::Left), ShiftHit(Key::Left)},
       7,
       10,
       "视力表"},
      {"shift_home_selects_to_the_start",
       LineType::SingleLine,
       {ShiftHit(Key::Home)},
       0,
       10,
       "看一看\n远处的视力表"},
      {"arrow_collapses_a_selection_to_its_side",
       LineType::SingleLine,
       {ShiftHit(Key::Home), Hit(Key::Right)},
       10,
       10,
       ""},
      {"left_collapses_to_the_start",
       LineType::SingleLine,
       {ShiftHit(Key::Left), ShiftHit(Key::Left), Hit(Key::Left)},
       8,
       8,
       ""},
      {"select_all", LineType::SingleLine, {Hit(Key::SelectAll)}, 10, 0, "看一看\n远处的视力表"},
      {"home_goes_to_the_line_start", LineType::MultiLineNewline, {Hit(Key::Home)}, 4, 4, ""},
      {"up_keeps_the_column",
       LineType::MultiLineNewline,
       {Hit(Key::Home), Hit(Key::Right), Hit(Key::Right), Hit(Key::Up)},
       2,
       2,
       ""},
      {"up_to_a_shorter_line_stops_at_its_end",
       LineType::MultiLineNewline,
       {Hit(Key::Up)},
       3,
       3,
       ""},
      {"up_on_the_first_line_goes_to_the_start",
       LineType::MultiLineNewline,
       {Hit(Key::Up), Hit(Key::Up)},
       0,
       0,
       ""},
      {"down_returns",
       LineType::MultiLineNewline,
       {Hit(Key::Up), Hit(Key::Home), Hit(Key::Down)},
       4,
       4,
       ""},
      {"shift_up_selects_across_lines",
       LineType::MultiLineNewline,
       {ShiftHit(Key::Up)},
       3,
       10,
       "\n远处的视力表"},
      {"end_of_line",
       LineType::MultiLineNewline,
       {Hit(Key::Up), Hit(Key::Home), Hit(Key::End)},
       3,
       3,
       ""},
      {"up_on_one_line_goes_to_the_start", LineType::SingleLine, {Hit(Key::Up)}, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputField* f = MakeField(ContentType::Standard, 0, c.lines);
    bool multi = c.lines == LineType::MultiLineNewline;
    // The one-line form has a space where the other has the break, which keeps the length at 10
    // and lets both kinds of case use the same positions.
    f->SetTextWithoutNotify(multi ? "看一看\n远处的视力表" : "看一看 远处的视力表");
    Run(c.acts);
    EXPECT_EQ(f->CaretPosition(), c.caret);
    EXPECT_EQ(f->SelectionAnchor(), c.anchor);
    std::string selected = c.selected;
    // The table writes each expected selection with the break, so it is turned into the space that
    // the one-line text holds.
    if (!multi) std::replace(selected.begin(), selected.end(), '\n', ' ');
    EXPECT_EQ(f->SelectedText(), selected);
    Engine::Destroy(f->Owner());
    Frames(1);
  }
}

TEST_F(TextInputTest, EditsAtTheCaretAndEnterByLineType) {
  InputField* f = MakeField(ContentType::Standard);
  // "acd" with two Lefts puts the caret at 1, and "b" makes "abcd". End and Backspace leave "abc";
  // Home and Delete take the "a".
  Run({Commit("acd"), Hit(Key::Left), Hit(Key::Left), Commit("b"), Hit(Key::End),
       Hit(Key::Backspace), Hit(Key::Home), Hit(Key::Delete)});
  EXPECT_EQ(f->GetText(), "bc");
  Run({Hit(Key::Enter)});
  EXPECT_FALSE(f->IsFocused()) << "Enter ends a one-line edit";
  Engine::Destroy(f->Owner());
  Frames(1);

  InputField* report = MakeField(ContentType::Standard, 0, LineType::MultiLineNewline);
  Run({Commit("左眼"), Hit(Key::Enter), Commit("右眼")});
  EXPECT_TRUE(report->IsFocused()) << "Enter starts a line in a multi-line field";
  EXPECT_EQ(report->GetText(), "左眼\n右眼");
  // Two characters, the line break and two more: the break counts as one.
  EXPECT_EQ(report->CaretPosition(), 5);
}

// Signs and the decimal point use up the limit like digits do: "-1234" at 3 keeps "-12", and
// "3.14159" at 4 keeps "3.14". An emoji is one character although it takes four bytes in UTF-8.
TEST_F(TextInputTest, CharacterLimitsCountCharactersForEachContentType) {
  struct Case {
    ContentType type;
    int limit;
    const char* typed;
    const char* kept;
  } cases[] = {
      {ContentType::Standard, 4, "视力ab测试", "视力ab"},
      {ContentType::Standard, 3, "😀眼睛保护", "😀眼睛"},
      {ContentType::Password, 3, "密码123", "密码1"},
      {ContentType::Pin, 4, "12345", "1234"},
      {ContentType::PhoneNumber, 11, "+8613800138000", "+8613800138"},
      {ContentType::IntegerNumber, 3, "-1234", "-12"},
      {ContentType::DecimalNumber, 4, "3.14159", "3.14"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    InputField* f = MakeField(c.type, c.limit);
    // Typed one character a frame, then the rest again in one go: the limit holds both ways.
    for (char32_t ch : TextEditState::Decode(c.typed))
      Run({Commit(TextEditState::Encode(ch).c_str())});
    EXPECT_EQ(f->GetText(), c.kept);
    // Clears through keys, so the field that was already full must accept text again, this time as
    // a single commit that has to be cut partway.
    Run({Hit(Key::SelectAll), Hit(Key::Delete), Commit(c.typed)});
    EXPECT_EQ(f->GetText(), c.kept);
    // Holds because every typed string in the table is longer than its limit; a shorter one added
    // there would fail here.
    EXPECT_EQ(static_cast<int>(TextEditState::Decode(f->GetText()).size()), c.limit);
    Engine::Destroy(f->Owner());
    Frames(1);
  }
}

TEST_F(TextInputTest, FocusedFieldIsTheTextInputRectangle) {
  EXPECT_FALSE(Input::HasTextInputRect());
  InputField* f = MakeField(ContentType::Standard);
  ASSERT_TRUE(Input::HasTextInputRect());
  Rect r = Input::TextInputRect();
  // The 600 x 300 field in the middle of the 1100 x 1624 screen.
  EXPECT_NEAR(r.x, 250, 0.5f);
  // (1624 - 300) / 2 = 662, just as the left edge is (1100 - 600) / 2 = 250.
  EXPECT_NEAR(r.y, 662, 0.5f);
  EXPECT_NEAR(r.width, 600, 0.5f);
  EXPECT_NEAR(r.height, 300, 0.5f);
  Tap({20, 20});
  EXPECT_FALSE(f->IsFocused());
  EXPECT_FALSE(Input::HasTextInputRect()) << "no field, no rectangle";
}

}  // namespace
