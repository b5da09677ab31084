// The click log's touch hook: which touches on which elements are recorded.
#include <gtest/gtest.h>

#include "app/framework/config/GameStatic.h"
#include "app/framework/control/HotUpdateCtr.h"
#include "app/framework/model/ButtonOnClick.h"
#include "app/framework/model/OnClickLogManager.h"
#include "app/framework/tools/Singleton.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/support/UiTest.h"

namespace {

using engine::PointerPhase;
using engine::Vec2;

// The scene holds three targets: a button marked with ButtonOnClick, an icon that is its child but
// carries no marker, and a plain image without one. Every press in the tests lands on one of these
// or beside them.
class ClickTouchTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    GameStatic::ResetForTests();
    SingletonResets::ResetAllForTests();
    // Both flags start on because the hook counts a touch only while both are set; the cases that
    // expect nothing switch one of them off. They are set after ResetForTests so that the reset
    // cannot undo them.
    GameStatic::IsMyUserStatement = true;
    GameStatic::IsLogin = true;
    E().LoadSceneNow(std::make_unique<engine::Scene>("Touch"));
    E().CreateObject("HotUpdateCanvas")->AddComponent<HotUpdateCtr>();  // runs the hook each frame
    engine::GameObject* canvas = MakeCanvas();
    button = MakeRect("StartButton", canvas, {-200, 0}, {200, 100});
    button->AddComponent<engine::Image>();
    button->AddComponent<ButtonOnClick>()->ChinaName = "开始训练";
    icon = MakeRect("Icon", button, {60, 0}, {40, 40});
    icon->AddComponent<engine::Image>();
    plain = MakeRect("Plain", canvas, {200, 0}, {200, 100});
    plain->AddComponent<engine::Image>();
    Layout();
    Frames(1);
  }
  void TearDown() override {
    // A pointer still held by a test is dropped here, before the scene goes, so that it cannot
    // carry over into the next test.
    engine::Input::Clear();
    GameStatic::ResetForTests();
    SingletonResets::ResetAllForTests();
    UiTest::TearDown();
  }
  size_t Recorded() { return OnClickLogManager::GetInstance().LogData().size(); }
  // The icon sits 60 to the right of the button's centre and is 40 wide, so a spot 50 to the left
  // touches the button itself and not its child.
  Vec2 ButtonSpot() { return button->Rect.ScreenCenter() + Vec2{-50, 0}; }

  engine::GameObject *button = nullptr, *icon = nullptr, *plain = nullptr;
};

// A finger, or on the desktop the left mouse button (pointer -1).
TEST_F(ClickTouchTest, ATouchOrAClickThatBeginsOnAMarkedButtonIsRecordedOnce) {
  for (int pointer : {0, -1}) {
    SCOPED_TRACE(pointer);
    // The second pass expects a count of 1 again, so the record left by pointer 0 has to go first.
    SingletonResets::ResetAllForTests();
    Press(ButtonSpot(), pointer);
    // This has to be an ASSERT: front() below is undefined on an empty list.
    ASSERT_EQ(Recorded(), 1u);
    const auto& log = OnClickLogManager::GetInstance().LogData().front();
    EXPECT_EQ(log.chinaName, "开始训练");
    EXPECT_EQ(log.buttonName, "StartButton");
    // Only the length of the time text is compared, 19 characters, since its value changes from
    // run to run.
    EXPECT_EQ(log.clickTime.size(), std::string("2026/18/12 09:05:03").size());
    Frames(3);                                   // holding it
    MoveTo(ButtonSpot() + Vec2{5, 0}, pointer);  // moving it
    Release(ButtonSpot(), pointer);
    EXPECT_EQ(Recorded(), 1u);
  }
}

TEST_F(ClickTouchTest, TouchesThatAreNotCounted) {
  struct Case {
    const char* name;
    std::function<void()> touch;
  } cases[] = {
      {"an element without the marker", [&] { Press(plain->Rect.ScreenCenter(), 0); }},
      {"the marked button's child on top", [&] { Press(icon->Rect.ScreenCenter(), 0); }},
      {"empty space",
       [&] {
         Press({550, 100}, 0);
       }},
      {"a click on an element without the marker", [&] { Press(plain->Rect.ScreenCenter(), -1); }},
      {"a second finger while the first is held elsewhere",
       [&] {
         // Pointer 0 stays down on the plain image while pointer 1 lands on the button, a spot
         // that would count if it were touched alone.
         Press(plain->Rect.ScreenCenter(), 0);
         Press(ButtonSpot(), 1);
       }},
      {"nobody logged in",
       [&] {
         GameStatic::IsLogin = false;
         Press(ButtonSpot(), 0);
       }},
      {"statement not accepted",
       [&] {
         GameStatic::IsMyUserStatement = false;
         Press(ButtonSpot(), 0);
       }},
  };
  for (const Case& c : cases) {
    c.touch();
    // The log is not emptied between cases, so the count runs on: one unwanted record fails its
    // own case and each one after it. Look at the first failure.
    EXPECT_EQ(Recorded(), 0u) << c.name;
    // The cases press with pointers 0, 1 and -1, so all three are lifted here; one left down would
    // turn the next case into a touch with another finger held.
    Release(ButtonSpot(), 0);
    Release(ButtonSpot(), 1);
    Release(ButtonSpot(), -1);
    GameStatic::IsLogin = true;
    GameStatic::IsMyUserStatement = true;
  }
}

}  // namespace
