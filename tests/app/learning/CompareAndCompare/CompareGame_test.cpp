// The compare game played headless in its scene: the first map, a whole level answered right,
// what the results panel stores and the map shows after it, input after the last question,
// next level pressed twice, and the pictures of a question.
#include <gtest/gtest.h>

#include "app/learning/CompareAndCompare/CompareGameController.h"
#include "app/learning/CompareAndCompare/CompareUIManager.h"
#include "tests/app/learning/LevelMap/GameFixture.h"
#include "tests/app/learning/LevelMap/ScriptedRandom.h"

namespace {

const std::string kMap = "Canvas/MainPanel/Map/Content/";
const std::string kGame = "Canvas/GamePanel";
const char* kAnswerButtons[] = {"Canvas/GamePanel/Answers/GreaterThanBtn",
                                "Canvas/GamePanel/Answers/EqualToBtn",
                                "Canvas/GamePanel/Answers/LessThanBtn"};

class CompareGameTest : public games_test::GameFixture {
 protected:
  CompareGameTest() {
    CompareUIManager::_isStart = false;
    CompareGameController::CurLevelIndex = 0;
  }
  void LoadGame() { Load(games_test::ScenePath("CompareAndCompare")); }
  CompareGameController* Controller() { return Get<CompareGameController>(kGame); }
  // Button i (0-based) of the panel holding levels 4p+1..4p+4.
  std::string Level(int n) {
    int p = (n - 1) / 4, i = (n - 1) % 4;
    return kMap + "Path_" + std::to_string(p) + "/Level" + std::to_string(i);
  }
  bool Playable(int n) {
    auto* b = Get<engine::Button>(Level(n));
    return b && b->IsInteractable();
  }
  // Answers the current question right (or wrong) and goes on.
  void Answer(bool right) {
    int code = Controller()->CorrectAnswer();
    Tap(kAnswerButtons[right ? code : (code + 1) % 3]);
    Tap(kGame + "/NextBtn");
  }
};

TEST_F(CompareGameTest, FirstMapOffersLevelOneOnly) {
  LoadGame();
  auto* content = driver.Find("Canvas/MainPanel/Map/Content");
  ASSERT_NE(content, nullptr);
  ASSERT_EQ(content->ChildCount(), 8);
  // The highest levels come first; the last panel holds levels 1 to 4.
  EXPECT_EQ(content->Child(0)->Name(), "Path_7");
  EXPECT_EQ(content->Child(7)->Name(), "Path_0");
  EXPECT_EQ(TextAt(Level(1) + "/LevelText"), "第1关");
  EXPECT_EQ(TextAt(Level(1) + "/ScoreText"), "0/10");
  EXPECT_TRUE(Playable(1));
  EXPECT_TRUE(Active(Level(1) + "/ScoreText"));
  for (int n : {2, 5, 32}) {
    EXPECT_FALSE(Playable(n)) << n;
    EXPECT_FALSE(Active(Level(n) + "/ScoreText")) << n;
    EXPECT_EQ(TextAt(Level(n) + "/LevelText"), "第" + std::to_string(n) + "关");
  }
  EXPECT_FALSE(Active(kGame));
  // A locked level does not start.
  Tap(Level(2));
  EXPECT_FALSE(Active(kGame));
}

TEST_F(CompareGameTest, AWholeLevelRightStoresTheBestAndUnlocksLevelTwo) {
  LoadGame();
  Tap(Level(1));
  ASSERT_TRUE(Active(kGame));
  EXPECT_FALSE(Active("Canvas/MainPanel"));
  EXPECT_EQ(TextAt(kGame + "/LevelText"), "第1关");
  for (int q = 0; q < 10; ++q) {
    EXPECT_EQ(TextAt(kGame + "/ProgressText"), std::to_string(q + 1) + "/10");
    auto* next = Get<engine::Button>(kGame + "/NextBtn");
    EXPECT_FALSE(next->IsInteractable());
    EXPECT_FALSE(Active(kGame + "/ResultImage"));
    int code = Controller()->CorrectAnswer();
    Tap(kAnswerButtons[code]);
    EXPECT_TRUE(Active(kGame + "/ResultImage"));
    EXPECT_TRUE(next->IsInteractable());
    // A second answer to the same question does not count.
    Tap(kAnswerButtons[(code + 1) % 3]);
    EXPECT_EQ(Controller()->RightCount(), q + 1);
    EXPECT_EQ(Controller()->WrongCount(), 0);
    if (q < 9) Tap(kGame + "/NextBtn");
  }
  EXPECT_FALSE(Active("Canvas/OverPanel"));
  Tap(kGame + "/NextBtn");
  ASSERT_TRUE(Active("Canvas/OverPanel"));
  EXPECT_EQ(TextAt("Canvas/OverPanel/Panel/RightCountText"), "10");
  EXPECT_EQ(TextAt("Canvas/OverPanel/Panel/WrongCountText"), "0");
  EXPECT_EQ(LocalPrefs::GetInt("Compare_Score1", -1), 10);
  EXPECT_EQ(LocalPrefs::GetInt("Compare_UnlockLevel", -1), 2);
  EXPECT_EQ(Manager()->GameOverCount(), 1);

  // Back on the map: level 2 opens, level 1 shows its full score with the finished outline.
  Tap("Canvas/OverPanel/Panel/ToMap");
  Reloaded();
  EXPECT_FALSE(Active(kGame));
  EXPECT_TRUE(Playable(2));
  EXPECT_FALSE(Playable(3));
  EXPECT_EQ(TextAt(Level(1) + "/ScoreText"), "10/10");
  auto* title = Get<engine::Text>(Level(1) + "/LevelText");
  EXPECT_NEAR(title->OutlineColor.r, 152 / 255.0f, 1e-4);
  EXPECT_NEAR(title->OutlineColor.g, 53 / 255.0f, 1e-4);
  EXPECT_NEAR(title->OutlineColor.b, 0, 1e-4);
  EXPECT_NE(Get<engine::Text>(Level(2) + "/LevelText")->OutlineColor.r, title->OutlineColor.r);
}

TEST_F(CompareGameTest, InputAfterTheLastQuestionNeverCountsAgain) {
  LoadGame();
  Tap(Level(1));
  for (int q = 0; q < 10; ++q) Answer(q % 2 == 0);
  ASSERT_TRUE(Active("Canvas/OverPanel"));
  EXPECT_EQ(LocalPrefs::GetInt("Compare_Score1", -1), 5);
  // The next button is still live under the results panel: pressing it must not report again.
  Controller()->OnNextButtonClick();
  Controller()->OnCompareButtonClick(0);
  EXPECT_EQ(Manager()->GameOverCount(), 1);
  EXPECT_EQ(Controller()->QuestionIndex(), 10);
  EXPECT_EQ(Controller()->RightCount() + Controller()->WrongCount(), 10);
}

TEST_F(CompareGameTest, NextLevelPressedTwiceBeforeTheReloadPlaysTheNextLevelOnly) {
  LoadGame();
  Tap(Level(1));
  for (int q = 0; q < 10; ++q) Answer(false);
  ASSERT_TRUE(Active("Canvas/OverPanel"));
  // With no right answer level 2 is still unlocked; level 3 is not.
  EXPECT_EQ(LocalPrefs::GetInt("Compare_Score1", -1), -1);
  EXPECT_EQ(LocalPrefs::GetInt("Compare_UnlockLevel", -1), 2);
  Manager()->BtnNextLevel();
  Manager()->BtnNextLevel();
  Reloaded();
  EXPECT_EQ(CompareGameController::CurLevelIndex, 2);
  EXPECT_TRUE(Active(kGame));
  EXPECT_EQ(TextAt(kGame + "/LevelText"), "第2关");
  EXPECT_FALSE(CompareUIManager::_isStart);
  // The game started at once: no map was built in this load.
  EXPECT_EQ(driver.Find("Canvas/MainPanel/Map/Content")->ChildCount(), 0);
}

TEST_F(CompareGameTest, RestartPlaysTheSameLevelAndNextFromTheLastWraps) {
  LocalPrefs::SetInt("Compare_UnlockLevel", 33);
  CompareGameController::CurLevelIndex = 32;
  CompareUIManager::_isStart = true;
  LoadGame();
  EXPECT_EQ(TextAt(kGame + "/LevelText"), "第32关");
  for (int q = 0; q < 10; ++q) Answer(true);
  Tap("Canvas/OverPanel/Panel/Restart");
  Reloaded();
  EXPECT_EQ(TextAt(kGame + "/LevelText"), "第32关");
  for (int q = 0; q < 10; ++q) Answer(true);
  Tap("Canvas/OverPanel/Panel/NextLevel");
  Reloaded();
  EXPECT_EQ(TextAt(kGame + "/LevelText"), "第1关");
  EXPECT_EQ(LocalPrefs::GetInt("Compare_UnlockLevel", -1), 33);
}

TEST_F(CompareGameTest, PicturesFollowTheDrawAndChildrenAreReused) {
  CompareGameController::CurLevelIndex = 1;
  CompareUIManager::_isStart = true;
  ScriptedRandom r;
  // Question 1: picture 0, code 0 (more), 7 pictures, number 3.
  r.Next = {0, 0, 7, 3};
  LoadGame();
  auto* group = driver.Find(kGame + "/ItemsPanel/LeftItemGroup");
  ASSERT_NE(group, nullptr);
  // The first question of a start at once shows its pictures.
  ASSERT_EQ(group->ChildCount(), 7);
  EXPECT_EQ(TextAt(kGame + "/NumberPanel/NumberText"), "3");
  for (auto* c : group->Children()) EXPECT_TRUE(c->ActiveSelf());
  EXPECT_EQ(group->Child(6)->Name(), "Object_6");
  // Question 2: picture 0, code 2 (fewer), number 5, 3 pictures.
  Tap(kAnswerButtons[0]);
  r.Next = {0, 2, 5, 3};
  Tap(kGame + "/NextBtn");
  EXPECT_EQ(Controller()->CorrectAnswer(), 2);
  ASSERT_EQ(group->ChildCount(), 7);
  int shown = 0;
  for (auto* c : group->Children()) shown += c->ActiveSelf() ? 1 : 0;
  EXPECT_EQ(shown, 3);
  EXPECT_EQ(TextAt(kGame + "/NumberPanel/NumberText"), "5");
}

// The feedback of an answer: the mark of its kind at the picture's own size, and one clip drawn
// on the game's random source from the list of its kind (the praise or the try-again clips).
TEST_F(CompareGameTest, AnAnswerShowsItsMarkAtNativeSizeAndDrawsOneClipOfItsKind) {
  CompareGameController::CurLevelIndex = 1;
  CompareUIManager::_isStart = true;
  ScriptedRandom r;
  // Question 1: the second picture, code 1 (as many), 4 pictures and the number 4.
  r.Next = {1, 1, 4};
  LoadGame();
  auto* c = Controller();
  ASSERT_GE(c->ObjectSprites.size(), 2u);
  ASSERT_GE(c->CorrectAudio.size(), 2u);
  ASSERT_GE(c->WrongAudio.size(), 2u);
  for (auto& clip : c->CorrectAudio) EXPECT_NE(clip, nullptr);
  for (auto& clip : c->WrongAudio) EXPECT_NE(clip, nullptr);
  EXPECT_EQ(Get<engine::Image>(kGame + "/ItemsPanel/LeftItemGroup/Object_0")->Sprite,
            c->ObjectSprites[1]);
  struct Case {
    bool right;
    int clip;  // the index the source answers
  };
  const Case cases[] = {{true, 1}, {false, 0}, {true, 0}, {false, 1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.right ? "right" : "wrong") + " clip " + std::to_string(k.clip));
    int code = c->CorrectAnswer();
    r.Asked.clear();
    r.Next = {double(k.clip)};
    Tap(kAnswerButtons[k.right ? code : (code + 1) % 3]);
    const auto& list = k.right ? c->CorrectAudio : c->WrongAudio;
    ASSERT_EQ(r.Asked.size(), 1u);
    EXPECT_EQ(r.Asked[0], std::make_pair(0.0, double(list.size() - 1)));
    EXPECT_TRUE(r.Next.empty());
    auto* mark = Get<engine::Image>(kGame + "/ResultImage");
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->Owner()->ActiveSelf());
    EXPECT_EQ(mark->Sprite, k.right ? c->RightSprite : c->WrongSprite);
    ASSERT_NE(mark->Sprite, nullptr);
    EXPECT_EQ(mark->Owner()->Rect.SizeDelta.x, mark->Sprite->Size().x);
    EXPECT_EQ(mark->Owner()->Rect.SizeDelta.y, mark->Sprite->Size().y);
    // The next question: the first picture, code 0, 6 pictures against 2.
    r.Next = {0, 0, 6, 2};
    Tap(kGame + "/NextBtn");
    EXPECT_EQ(Get<engine::Image>(kGame + "/ItemsPanel/LeftItemGroup/Object_0")->Sprite,
              c->ObjectSprites[0]);
  }
  EXPECT_NE(c->RightSprite, c->WrongSprite);
}

}  // namespace
