// Toggles and groups, sliders, dropdowns and input fields, driven by taps, drags and typing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasure.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/support/UiTest.h"

using namespace engine;

namespace {

// Builds widgets on a canvas, sends them taps, drags, text and keys, and compares their state with
// what their listeners recorded. The derived fixtures add a slider, a dropdown or a way to make
// input fields, and call the parent's SetUp first because they need the canvas. Listeners append
// to a vector in the fixture, so a test can check the order of notifications and also their
// absence. Tests run a frame after building, before the first input, so that the widgets have
// started. The content filters are tested on a bare InputField without a scene.
class WidgetTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas();
  }
  Toggle* MakeToggle(const std::string& name, Vec2 pos, bool on, ToggleGroup* group = nullptr) {
    GameObject* g = MakeRect(name, canvas, pos, {120, 120});
    g->AddComponent<Image>();
    GameObject* check = MakeRect("Checkmark", g, {0, 0}, {80, 80});
    auto* mark = check->AddComponent<Image>();
    auto* t = g->AddComponent<Toggle>();
    // The state is set directly and before the listener is attached, so the starting value leaves
    // no entry in the changes.
    t->IsOn = on;
    t->CheckGraphic.Reset(mark);
    // A null group leaves the toggle on its own.
    t->Group.Reset(group);
    // The name is captured by value, since the listener outlives this call and its parameter. A
    // toggle named A records "A+" when it goes on and "A-" when it goes off.
    t->OnValueChanged.AddListener(
        [this, name](const Value& v) { changes.push_back(name + (v.AsBool() ? "+" : "-")); });
    return t;
  }
  GameObject* canvas = nullptr;
  std::vector<std::string> changes;
};

TEST_F(WidgetTest, ToggleReportsOnlyRealChanges) {
  Toggle* t = MakeToggle("T", {0, 0}, false);
  Frames(1);
  EXPECT_FALSE(t->CheckGraphic->Enabled());
  Tap(t->Owner());
  EXPECT_TRUE(t->IsOn);
  EXPECT_TRUE(t->CheckGraphic->Enabled());
  // Already on, so nothing is reported. The silent call after it turns the toggle off and still
  // updates the check mark.
  t->SetIsOn(true);
  t->SetIsOnWithoutNotify(false);
  EXPECT_FALSE(t->CheckGraphic->Enabled());
  Tap(t->Owner());
  // Two "T+" in a row, because the switch off between the taps was the silent one.
  EXPECT_EQ(changes, (std::vector<std::string>{"T+", "T+"}));
  t->Interactable = false;
  Tap(t->Owner());
  EXPECT_TRUE(t->IsOn);
}

TEST_F(WidgetTest, GroupKeepsOneOn) {
  GameObject* gg = MakeRect("Group", canvas);
  auto* group = gg->AddComponent<ToggleGroup>();
  Toggle* a = MakeToggle("A", {-200, 0}, false, group);
  Toggle* b = MakeToggle("B", {0, 0}, false, group);
  Toggle* c = MakeToggle("C", {200, 0}, false, group);
  Frames(1);
  // None was on: the group's first frame turns the first on.
  EXPECT_TRUE(a->IsOn);
  // Drops whatever the automatic choice above reported, so that the next check sees the tap alone.
  changes.clear();
  Tap(b->Owner());
  EXPECT_FALSE(a->IsOn);
  EXPECT_TRUE(b->IsOn);
  // The old toggle reports off before the new one reports on.
  EXPECT_EQ(changes, (std::vector<std::string>{"A-", "B+"}));
  // The one that is on cannot be clicked off.
  changes.clear();
  Tap(b->Owner());
  EXPECT_TRUE(b->IsOn);
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{b}));
  (void)c;
}

TEST_F(WidgetTest, GroupThatAllowsSwitchOff) {
  GameObject* gg = MakeRect("Group", canvas);
  auto* group = gg->AddComponent<ToggleGroup>();
  group->AllowSwitchOff = true;
  Toggle* a = MakeToggle("A", {-200, 0}, false, group);
  Toggle* b = MakeToggle("B", {200, 0}, true, group);
  Frames(1);
  EXPECT_FALSE(a->IsOn);
  // With AllowSwitchOff the tap on the last active toggle does turn it off, and the group is left
  // with none.
  Tap(b->Owner());
  EXPECT_FALSE(b->IsOn);
  EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(WidgetTest, ToggleJoiningAGroupWhileOnWinsSilently) {
  GameObject* gg = MakeRect("Group", canvas);
  auto* group = gg->AddComponent<ToggleGroup>();
  Toggle* a = MakeToggle("A", {-200, 0}, true, group);
  Toggle* b = MakeToggle("B", {200, 0}, true, group);
  // Both were made on, and the later one stays. Their listeners were attached before this frame,
  // so the empty list means that the group settled them without notifying.
  Frames(1);
  EXPECT_FALSE(a->IsOn);
  EXPECT_TRUE(b->IsOn);
  EXPECT_TRUE(changes.empty());
}

class SliderTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    // A 1000-wide track centred on the screen: x 50 .. 1050.
    GameObject* s = MakeRect("Slider", canvas, {0, 0}, {1000, 60});
    s->AddComponent<Image>();
    // A size of zero with anchors from 0 to 1 stretches the area over the whole slider. The fill
    // below spans no width of its own; the slider sets it from the value.
    GameObject* area = MakeRect("Fill Area", s, {0, 0}, {0, 0}, {0, 0}, {1, 1});
    GameObject* fill = MakeRect("Fill", area, {0, 0}, {0, 0}, {0, 0}, {0, 1});
    // The fill lies over the track, so it is kept out of hit tests. The handle stays in them,
    // because a press on it has to be told from a press on the track.
    fill->AddComponent<Image>()->RaycastTarget = false;
    GameObject* handleArea = MakeRect("Handle Area", s, {0, 0}, {0, 0}, {0, 0}, {1, 1});
    handle = MakeRect("Handle", handleArea, {0, 0}, {60, 60});
    handle->AddComponent<Image>();
    slider = s->AddComponent<Slider>();
    slider->FillRect.Reset(fill);
    slider->HandleRect.Reset(handle);
    // Ten units over 1000 pixels make 100 pixels a unit, on which the positions in the tests rest.
    slider->MaxValue = 10;
    slider->OnValueChanged.AddListener([this](const Value& v) { values.push_back(v.AsFloat()); });
    Frames(1);
  }
  Slider* slider = nullptr;
  GameObject* handle = nullptr;
  std::vector<float> values;
};

TEST_F(SliderTest, PressOnTheTrackJumpsAndDragFollows) {
  // 300 pixels into the track is 300 / 1000 * 10 = 3. The drag ends 700 pixels in, which is 7.
  Press({50 + 300, 812});
  EXPECT_NEAR(slider->GetValue(), 3, 1e-4f);
  for (int x = 360; x <= 750; x += 30) MoveTo({static_cast<float>(x), 812});
  Release({750, 812});
  EXPECT_NEAR(slider->GetValue(), 7, 1e-4f);
  // The rects are laid out again before they are measured, as the value has changed since.
  Layout();
  // The fill reaches the value, the handle sits on it.
  EXPECT_NEAR(slider->FillRect->Rect.Width(), 700, 0.01f);
  EXPECT_NEAR(handle->Rect.ScreenCenter().x, 750, 0.01f);
  EXPECT_NEAR(values.front(), 3, 1e-4f);
  EXPECT_NEAR(values.back(), 7, 1e-4f);
}

TEST_F(SliderTest, GrabbingTheHandleKeepsTheValueUntilItMoves) {
  slider->SetValue(5);
  Layout();
  values.clear();
  // 20 pixels right of the handle's centre: no jump.
  Press({550 + 20, 812});
  EXPECT_NEAR(slider->GetValue(), 5, 1e-4f);
  EXPECT_TRUE(values.empty());
  for (int x = 590; x <= 670; x += 20) MoveTo({static_cast<float>(x), 812});
  // The grip of 20 pixels is kept through the drag: 670 - 20 = 650, which is 600 into the track
  // and gives 6.
  Release({670, 812});
  EXPECT_NEAR(slider->GetValue(), 6, 1e-4f);
}

TEST_F(SliderTest, WholeNumbersClampAndNotifyOnlyOnChange) {
  slider->WholeNumbers = true;
  // 3.4 rounds to 3 and is reported; 42 is clamped to the maximum and reported as 10; the silent 1
  // is stored but leaves no entry.
  slider->SetValue(3.4f);
  slider->SetValue(2.6f);  // also 3: no change
  slider->SetValue(42);
  slider->SetValueWithoutNotify(1);
  EXPECT_EQ(values, (std::vector<float>{3, 10}));
  EXPECT_EQ(slider->GetValue(), 1);
  // Whole numbers reach bound labels as "3", not "3.000000".
  std::string shown;
  slider->OnValueChanged.AddListener([&](const Value& v) { shown = v.AsString(); });
  slider->SetValue(3);
  EXPECT_EQ(shown, "3");
  slider->Direction = SliderDirection::RightToLeft;
  // From the right the press is 800 of 1000 pixels along, so the value is 8, where left to right
  // would give 2.
  Press({50 + 200, 812});
  EXPECT_EQ(slider->GetValue(), 8);
}

class DropdownTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    GameObject* g = MakeRect("Dropdown", canvas, {0, 300}, {500, 120});
    g->AddComponent<Image>();
    GameObject* label = MakeRect("Label", g, {0, 0}, {0, 0}, {0, 0}, {1, 1});
    caption = label->AddComponent<Text>();
    // The label covers the whole dropdown, so it is taken out of hit tests and leaves the tap to
    // the dropdown.
    caption->RaycastTarget = false;
    dd = g->AddComponent<Dropdown>();
    dd->Options = {"小猫", "小狗", "小兔"};
    dd->CaptionText.Reset(caption);
    dd->OnValueChanged.AddListener([this](const Value& v) { picks.push_back(v.AsInt()); });
    Frames(1);
  }
  Dropdown* dd = nullptr;
  Text* caption = nullptr;
  std::vector<int> picks;
};

TEST_F(DropdownTest, ListOpensOverEverythingAndClosesOnChoice) {
  EXPECT_EQ(caption->GetText(), "小猫");
  // Something drawn later in the tree, where the list will open.
  GameObject* cover = MakeRect("Cover", canvas, {0, 0}, {1100, 400});
  cover->AddComponent<Image>();
  Tap(dd->Owner());
  ASSERT_TRUE(dd->IsExpanded());
  Frames(1);
  // Items are named by index from 0, so this is the third option.
  GameObject* item = dd->List()->Find("Panel/Content/Item 2");
  ASSERT_NE(item, nullptr);
  // Hits come topmost first. The cover fills the same place and was added after the dropdown, so
  // the item in front shows that the list is drawn above the tree order. A child of the item may
  // be the one hit.
  auto hits = EventSystem::Current()->RaycastAll(item->Rect.ScreenCenter());
  ASSERT_FALSE(hits.empty());
  EXPECT_TRUE(hits[0] == item || hits[0]->IsChildOf(item));
  Tap(item->Rect.ScreenCenter());
  EXPECT_FALSE(dd->IsExpanded());
  EXPECT_EQ(dd->GetValue(), 2);
  EXPECT_EQ(caption->GetText(), "小兔");
  EXPECT_EQ(picks, (std::vector<int>{2}));
  // The closed list is gone from the scene after a frame, so the search comes after one.
  Frames(1);
  EXPECT_EQ(E().Find("Dropdown List"), nullptr);
}

TEST_F(DropdownTest, TapBesideTheListOnlyCloses) {
  Tap(dd->Owner());
  ASSERT_TRUE(dd->IsExpanded());
  Frames(1);
  Tap({20, 20});
  EXPECT_FALSE(dd->IsExpanded());
  EXPECT_EQ(dd->GetValue(), 0);
  EXPECT_TRUE(picks.empty());
  // Choosing the option already chosen reports nothing.
  dd->SetValue(0);
  EXPECT_TRUE(picks.empty());
}

TEST_F(DropdownTest, ItemsAreCopiesOfTheTemplate) {
  GameObject* tpl = MakeRect("Template", dd->Owner(), {0, 0}, {500, 100});
  tpl->AddComponent<Image>();
  GameObject* label = MakeRect("Label", tpl, {0, 0}, {0, 0}, {0, 0}, {1, 1});
  label->AddComponent<Text>()->RaycastTarget = false;
  MakeRect("Checkmark", tpl, {-200, 0}, {40, 40});
  // Hidden like a real template: the copies have to become visible while this object stays
  // inactive.
  tpl->SetActive(false);
  dd->ItemTemplate.Reset(tpl);
  // Set silently, so the pick of item 0 at the end is the one entry in picks. It also puts the
  // check mark on item 1 and not on the default.
  dd->SetValueWithoutNotify(1);
  Tap(dd->Owner());
  ASSERT_TRUE(dd->IsExpanded());
  GameObject* content = dd->List()->Find("Panel/Content");
  ASSERT_EQ(content->ChildCount(), 3);
  EXPECT_EQ(content->Find("Item 1/Label")->GetComponent<Text>()->GetText(), "小狗");
  EXPECT_TRUE(content->Find("Item 1/Checkmark")->ActiveSelf());
  EXPECT_FALSE(content->Find("Item 0/Checkmark")->ActiveSelf());
  EXPECT_FALSE(tpl->ActiveSelf());  // the template itself stays hidden
  // Gives the new items a frame before a screen position is read from one of them.
  Frames(1);
  Tap(content->Find("Item 0")->Rect.ScreenCenter());
  EXPECT_EQ(dd->GetValue(), 0);
  EXPECT_EQ(picks, (std::vector<int>{0}));
}

TEST_F(DropdownTest, ListClosesWhenTheDropdownGoes) {
  Tap(dd->Owner());
  ASSERT_TRUE(dd->IsExpanded());
  dd->Owner()->SetActive(false);
  // No tap closes the list here; it has to notice that its dropdown went inactive.
  Frames(1);
  EXPECT_EQ(E().Find("Dropdown List"), nullptr);
}

class InputFieldTest : public WidgetTest {
 protected:
  // Builds a field whose text and placeholder are stretched over it and kept out of hit tests, so
  // that a tap lands on the field. A limit of 0 means no limit. Changes and ends of edits go into
  // one log, which shows their order across several fields.
  InputField* MakeField(const std::string& name, Vec2 pos, ContentType type, int limit = 0) {
    GameObject* g = MakeRect(name, canvas, pos, {600, 120});
    g->AddComponent<Image>();
    GameObject* textObj = MakeRect("Text", g, {0, 0}, {0, 0}, {0, 0}, {1, 1});
    auto* text = textObj->AddComponent<Text>();
    text->RaycastTarget = false;
    GameObject* ph = MakeRect("Placeholder", g, {0, 0}, {0, 0}, {0, 0}, {1, 1});
    auto* phText = ph->AddComponent<Text>();
    phText->SetText("请输入手机号");
    phText->RaycastTarget = false;
    auto* f = g->AddComponent<InputField>();
    f->TextComponent.Reset(text);
    f->Placeholder.Reset(phText);
    f->SetContentType(type);
    f->CharacterLimit = limit;
    f->OnValueChanged.AddListener(
        [this, name](const Value& v) { log.push_back(name + " changed " + v.AsString()); });
    f->OnEndEdit.AddListener(
        [this, name](const Value& v) { log.push_back(name + " end " + v.AsString()); });
    return f;
  }
  // Text is queued and a frame delivers it. A whole string typed in one call gives one change
  // entry, not one per character.
  void Type(const std::string& s) {
    Input::PushText(s);
    Frames(1);
  }
  void Key(Key k) {
    Input::PushKey(k);
    Frames(1);
  }
  std::vector<std::string> log;
};

TEST_F(InputFieldTest, TypingGoesOnlyToTheFocusedField) {
  InputField* phone = MakeField("Phone", {0, 300}, ContentType::PhoneNumber, 11);
  InputField* name = MakeField("Name", {0, -300}, ContentType::Standard);
  Frames(1);
  Type("123");  // nothing focused yet
  EXPECT_EQ(phone->GetText(), "");
  Tap(phone->Owner());
  EXPECT_TRUE(phone->IsFocused());
  // The letter and the dash are dropped before the limit counts, so the 11 digits just fit.
  Type("138a0013-8000");
  EXPECT_EQ(phone->GetText(), "13800138000");
  EXPECT_EQ(phone->TextComponent->GetText(), "13800138000");
  EXPECT_FALSE(phone->Placeholder->Owner()->ActiveSelf());
  Type("99");  // past the limit of 11
  EXPECT_EQ(phone->GetText(), "13800138000");
  Key(Key::Backspace);
  EXPECT_EQ(phone->GetText(), "1380013800");
  // A tap on another field ends this edit and focuses that one.
  Tap(name->Owner());
  EXPECT_FALSE(phone->IsFocused());
  EXPECT_TRUE(name->IsFocused());
  Type("小明");
  Key(Key::Enter);
  EXPECT_FALSE(name->IsFocused());
  // The text typed without focus and the digits past the limit leave no entry. The phone's end
  // comes before the first change of the name field.
  EXPECT_EQ(log, (std::vector<std::string>{"Phone changed 13800138000", "Phone changed 1380013800",
                                           "Phone end 1380013800", "Name changed 小明",
                                           "Name end 小明"}));
}

TEST_F(InputFieldTest, PasswordShowsStarsAndBackspaceRemovesWholeCharacters) {
  InputField* pwd = MakeField("Pwd", {0, 0}, ContentType::Password);
  Frames(1);
  Tap(pwd->Owner());
  // Four characters in eight bytes: the stars count characters, and Backspace takes the three
  // bytes of the last one together.
  Type("ab密码");
  EXPECT_EQ(pwd->GetText(), "ab密码");
  EXPECT_EQ(pwd->TextComponent->GetText(), "****");
  Key(Key::Backspace);
  EXPECT_EQ(pwd->GetText(), "ab密");
  // Changing the type redraws the shown text at once, without an edit.
  pwd->SetContentType(ContentType::Standard);
  EXPECT_EQ(pwd->TextComponent->GetText(), "ab密");
}

// One filter case; its name becomes the suffix of the test's name, so it must be unique and hold
// just letters, digits and underscores.
struct FilterCase {
  const char* name;
  ContentType type;
  const char* typed;
  const char* kept;
};

class FilterTest : public ::testing::TestWithParam<FilterCase> {};

// The silent setter filters as typing does, and the field works here with no owner, text or
// placeholder set.
TEST_P(FilterTest, KeepsWhatTheContentTypeAllows) {
  const FilterCase& c = GetParam();
  InputField f;
  f.SetContentType(c.type);
  f.SetTextWithoutNotify(c.typed);
  EXPECT_EQ(f.GetText(), c.kept);
}

// A minus is kept at the front alone, and a decimal keeps its first point: "-1.2.3" becomes
// "-1.23". The bytes ff and fe cannot occur in UTF-8 and are dropped, while the text around them
// stays. That literal is split before "b" because b is a hex digit and would otherwise be read as
// part of the escape.
INSTANTIATE_TEST_SUITE_P(
    ContentTypes, FilterTest,
    ::testing::Values(FilterCase{"integer", ContentType::IntegerNumber, "-12-3.4x", "-1234"},
                      FilterCase{"decimal", ContentType::DecimalNumber, "-1.2.3", "-1.23"},
                      FilterCase{"phone", ContentType::PhoneNumber, "+86 138+00", "+8613800"},
                      FilterCase{"pin", ContentType::Pin, "12ab34", "1234"},
                      FilterCase{"standard_drops_control", ContentType::Standard, "a\nb\tc", "abc"},
                      FilterCase{"malformed_utf8", ContentType::Standard,
                                 "a\xff\xfe"
                                 "b",
                                 "ab"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputFieldTest, CaretBlinksAfterTheTextWhileFocused) {
  InputField* f = MakeField("F", {0, 0}, ContentType::Standard);
  GameObject* caret = MakeRect("Caret", f->TextComponent->Owner(), {0, 0}, {4, 48}, {0, 0.5f},
                               {0, 0.5f}, {0, 0.5f});
  caret->AddComponent<Image>();
  caret->SetActive(false);
  f->Caret.Reset(caret);
  Frames(1);
  Tap(f->Owner());
  EXPECT_TRUE(caret->ActiveSelf());
  Type("abc");
  float x = caret->Rect.AnchoredPosition.x;
  EXPECT_NEAR(x, TextMeasure::Measure("abc", f->TextComponent->FontSize, 0, false).x + 2, 0.01f);
  // 0.6 s falls in the hidden phase, and 0.5 s more brings the visible one back. The caret is thus
  // showing when the last tap takes the focus away, so it is the lost focus that hides it.
  Seconds(0.6);
  EXPECT_FALSE(caret->ActiveSelf());  // the off half of the blink
  Seconds(0.5);
  EXPECT_TRUE(caret->ActiveSelf());
  Tap({20, 20});
  EXPECT_FALSE(caret->ActiveSelf());
}

TEST_F(InputFieldTest, ReadOnlyFocusesButDoesNotEdit) {
  InputField* f = MakeField("F", {0, 0}, ContentType::Standard);
  f->SetTextWithoutNotify("固定");
  f->ReadOnly = true;
  Frames(1);
  Tap(f->Owner());
  EXPECT_TRUE(f->IsFocused());
  Type("x");
  Key(Key::Backspace);
  EXPECT_EQ(f->GetText(), "固定");
  f->Interactable = false;
  // The field still has the focus from before, so it is taken away first. The next tap then shows
  // that a field that is not interactable cannot gain it.
  Tap({20, 20});
  Tap(f->Owner());
  EXPECT_FALSE(f->IsFocused());
}

}  // namespace
