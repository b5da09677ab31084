// The count game played headless in its scene: the scattered pictures of the first question,
// picking, clearing and confirming, the pause before the next question, the end of the level,
// and number buttons wired twice.
#include <gtest/gtest.h>
#include "tests/support/BuildPaths.h"

#include <algorithm>

#include "app/learning/CountAndCount/CountBtnChoose.h"
#include "app/learning/CountAndCount/CountGameController.h"
#include "app/learning/CountAndCount/CountScatter.h"
#include "app/learning/CountAndCount/CountUIManager.h"
#include "engine/reflect/SceneReader.h"
#include "tests/app/learning/LevelMap/GameFixture.h"
#include "tests/app/learning/LevelMap/ScriptedRandom.h"

namespace {

const std::string kGame = "Canvas/GamePanel";

class CountGameTest : public games_test::GameFixture {
 protected:
  // The base fixture's constructor runs first, so its reset of the statics cannot undo these
  // values. They must be set before the scene loads; level 1 then shows up in the level text and
  // in the Count_Score1 key.
  CountGameTest() {
    CountGameController::CurLevelIndex = 1;
    CountUIManager::_isStart = true;
  }
  void LoadGame() { Load(games_test::ScenePath("CountAndCount")); }
  CountGameController* Controller() { return Get<CountGameController>(kGame); }
  std::string Number(int n) { return kGame + "/NumberPad/Number" + std::to_string(n); }
};

TEST_F(CountGameTest, FirstQuestionScattersItsPicturesInsideTheArea) {
  // The scripted source has to exist before LoadGame, because the first question is drawn while
  // the scene's first frames run.
  ScriptedRandom r;
  r.Next = {6};  // six pictures; the rest of the draws are free
  LoadGame();
  ASSERT_TRUE(Active(kGame));
  EXPECT_EQ(TextAt(kGame + "/LevelText"), "第1关");
  EXPECT_EQ(TextAt(kGame + "/ProgressText"), "1/10");
  auto* group = driver.Find(kGame + "/ItemsPanel/ObjectGroup");
  ASSERT_EQ(group->ChildCount(), 6);
  float W = group->Rect.Width(), H = group->Rect.Height();
  ASSERT_GT(W, 0);
  engine::Vec2 item = group->Child(0)->Rect.SizeDelta;
  std::vector<engine::Rect> placed;
  for (auto* c : group->Children()) {
    ASSERT_TRUE(c->ActiveSelf());
    EXPECT_LE(std::abs(c->Rect.LocalRotation), 10.0f);
    // Anchored positions are measured from the middle of the group, so the bounds are half the
    // width and height on either side. The check uses the padded rectangle, which keeps the margin
    // around a picture inside too, and 1e-3 absorbs float rounding.
    auto rect = CountScatter::Padded(c->Rect.AnchoredPosition, item);
    EXPECT_GE(rect.x, -W / 2 - 1e-3f);
    EXPECT_LE(rect.x + rect.width, W / 2 + 1e-3f);
    EXPECT_GE(rect.y, -H / 2 - 1e-3f);
    EXPECT_LE(rect.y + rect.height, H / 2 + 1e-3f);
    // Comparing with the pictures placed so far covers each pair once.
    for (auto& o : placed) EXPECT_FALSE(CountScatter::Overlaps(rect, o));
    placed.push_back(rect);
  }
}

TEST_F(CountGameTest, PickThenPickAgainThenConfirmAnswersTheLastPick) {
  ScriptedRandom r;
  r.Next = {5};
  LoadGame();
  auto* confirm = Get<engine::Button>(kGame + "/ConfirmBtn");
  EXPECT_FALSE(confirm->IsInteractable());
  Tap(Number(3));
  EXPECT_EQ(TextAt(kGame + "/AnswerBox/SelectedNumberText"), "3");
  EXPECT_TRUE(confirm->IsInteractable());
  Tap(kGame + "/DeleteBtn");
  EXPECT_EQ(TextAt(kGame + "/AnswerBox/SelectedNumberText"), "");
  EXPECT_FALSE(confirm->IsInteractable());
  // Calling the handler directly goes past the disabled button and tests the controller's own
  // guard.
  Controller()->OnConfirmButtonClick();  // nothing picked: nothing happens
  EXPECT_EQ(Controller()->RightCount() + Controller()->WrongCount(), 0);
  Tap(Number(3));
  // The second pick replaces the 3 instead of being appended to it; 5 matches the scripted count,
  // so the confirm scores as right.
  Tap(Number(5));
  Tap(kGame + "/ConfirmBtn");
  EXPECT_EQ(Controller()->RightCount(), 1);
  EXPECT_TRUE(Active(kGame + "/ResultImage"));
  EXPECT_FALSE(Get<engine::Button>(Number(1))->IsInteractable());
  // During the pause picks, deletes and a second confirm do nothing.
  Controller()->OnNumberButtonClick(2);
  Controller()->OnDeleteButtonClick();
  Controller()->OnConfirmButtonClick();
  EXPECT_EQ(TextAt(kGame + "/AnswerBox/SelectedNumberText"), "5");
  EXPECT_EQ(Controller()->RightCount(), 1);
  EXPECT_EQ(Controller()->WrongCount(), 0);
  // The two steps bracket the pause: at 1.1 s question 1 still stands, at 1.3 s question 2 is up
  // with the pick and the result picture cleared.
  driver.Advance(1.1);
  EXPECT_EQ(TextAt(kGame + "/ProgressText"), "1/10");
  driver.Advance(0.2);
  EXPECT_EQ(TextAt(kGame + "/ProgressText"), "2/10");
  EXPECT_EQ(TextAt(kGame + "/AnswerBox/SelectedNumberText"), "");
  EXPECT_FALSE(Active(kGame + "/ResultImage"));
}

// No draws are scripted here, so each answer is read from the controller once its question is up.
TEST_F(CountGameTest, TheTenthConfirmEndsTheLevelAfterThePause) {
  LoadGame();
  for (int q = 0; q < 10; ++q) {
    Tap(Number(Controller()->TargetCount()));
    Tap(kGame + "/ConfirmBtn");
    // Waiting 1.25 s outlasts the pause. The tenth confirm gets no wait here, so the checks below
    // can see the over panel still closed at 1.1 s and open at 1.3 s.
    if (q < 9) driver.Advance(1.25);
  }
  driver.Advance(1.1);
  EXPECT_FALSE(Active("Canvas/OverPanel"));
  driver.Advance(0.2);
  ASSERT_TRUE(Active("Canvas/OverPanel"));
  EXPECT_EQ(TextAt("Canvas/OverPanel/Panel/LevelText"), "第1关");
  EXPECT_EQ(TextAt("Canvas/OverPanel/Panel/RightCountText"), "10");
  // The default of -1 tells a key that was not stored from a stored 0.
  EXPECT_EQ(LocalPrefs::GetInt("Count_Score1", -1), 10);
  EXPECT_EQ(LocalPrefs::GetInt("Count_UnlockLevel", -1), 2);
  // Asking for another question after the end must not report the game over a second time.
  Controller()->NextQuestion();
  EXPECT_EQ(Manager()->GameOverCount(), 1);
}

TEST_F(CountGameTest, AButtonWiredTwiceReportsItsNumberOnce) {
  std::string file = buildpaths::TestDir() + "/app/learning/CountAndCount/double_wired.json";
  // The scene check names the button wired both ways, and only that one.
  auto problems = engine::SceneReader::Check({file});
  // This must stop the test on failure, since the next line reads the first entry.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("Canvas/Game/One"), std::string::npos) << problems[0];
  Load(file);
  auto* controller = Get<CountGameController>("Canvas/Game");
  controller->StartGame();
  // The list says button One answers 1; its CountBtnChoose (7) stays out.
  Tap("Canvas/Game/One");
  EXPECT_EQ(controller->SelectedNumber(), 1);
  // The selected number shows just the last report, so a 7 followed by a 1 would pass the check
  // above. Asking whether the component is wired rules that out.
  EXPECT_FALSE(Get<CountBtnChoose>("Canvas/Game/One")->IsWired());
  // A button wired only by its CountBtnChoose reports its number.
  Tap("Canvas/Game/Nine");
  EXPECT_EQ(controller->SelectedNumber(), 9);
  Tap("Canvas/Game/Two");
  EXPECT_EQ(controller->SelectedNumber(), 2);
}

}  // namespace
