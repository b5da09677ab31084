// The unit conversion scene played headless: the family-select panel before any map, each
// family's own map and keys, picking options (marks, the pause, a second pick), moving on only
// after an answer, the end of a level, restart and next level keeping the family, and family
// numbers from outside checked.
#include <gtest/gtest.h>

#include "app/learning/UnitConversion/UnitConversionGameController.h"
#include "app/learning/UnitConversion/UnitConversionUIManager.h"
#include "tests/app/learning/LevelMap/GameFixture.h"

namespace {

using Type = UnitConversionGameType;
const std::string kGame = "Canvas/GamePanel";
const std::string kMap = "Canvas/MainPanel/Map/Content";

class UnitConversionGameTest : public games_test::GameFixture {
 protected:
  // These fields are static and outlive both the scene and the test, so they are set back before
  // each test. Otherwise a level or family left by one test would decide how the next one starts.
  UnitConversionGameTest() {
    UnitConversionGameController::CurLevelIndex = 1;
    UnitConversionGameController::CurrentGameType = Type::Length;
    UnitConversionUIManager::_isStart = false;
  }
  // Apart from the constructor, so that a test can set saved values and static fields before the
  // scene reads them.
  void LoadGame() { Load(games_test::ScenePath("UnitConversion")); }
  // Starts `level` of `type` at once, as a restart does.
  void LoadLevel(Type type, int level) {
    // All three fields have to be set before the load, as the starting scene reads them. With
    // _isStart true the select panel is passed over.
    UnitConversionGameController::CurrentGameType = type;
    UnitConversionGameController::CurLevelIndex = level;
    UnitConversionUIManager::_isStart = true;
    LoadGame();
  }
  UnitConversionGameController* Controller() { return Get<UnitConversionGameController>(kGame); }
  UnitConversionUIManager* UI() { return Get<UnitConversionUIManager>("Canvas"); }
  std::string Option(int i) { return kGame + "/Options/Option" + std::to_string(i); }
  // Level n's button on the map (panel p holds levels 4p + 1 to 4p + 4).
  std::string LevelButton(int n) {
    // Level 6 is Path_1/Level1 and level 32 is Path_7/Level3.
    return kMap + "/Path_" + std::to_string((n - 1) / 4) + "/Level" + std::to_string((n - 1) % 4);
  }
  // Answers the ten questions of a level. The wait of 1.75 s is just longer than the 1.7 s the
  // marks stay, so the next question, or the end of the level, is there before the next round.
  void AnswerAll(bool right) {
    for (int q = 0; q < 10; ++q) {
      int c = Controller()->CorrectButtonIndex();
      // The slot after the right one is always a wrong one: 3 wraps round to 0.
      Tap(Option(right ? c : (c + 1) % 4));
      driver.Advance(1.75);
    }
  }
};

TEST_F(UnitConversionGameTest, FirstEntryWaitsOnTheSelectPanelWithoutAMap) {
  UnitConversionGameController::CurrentGameType = Type::Time;  // left from an earlier visit
  LoadGame();
  EXPECT_TRUE(Active("Canvas/SelectPanel"));
  EXPECT_FALSE(Active("Canvas/MainPanel"));
  EXPECT_FALSE(Active(kGame));
  EXPECT_EQ(driver.Find(kMap)->Children().size(), 0u);
  // The scene's setting (0) names the family until a button is tapped.
  EXPECT_EQ(UnitConversionGameController::CurrentGameType, Type::Length);
  Tap("Canvas/SelectPanel/Families/Time");
  EXPECT_EQ(UnitConversionGameController::CurrentGameType, Type::Time);
  EXPECT_FALSE(Active("Canvas/SelectPanel"));
  EXPECT_TRUE(Active("Canvas/MainPanel"));
  EXPECT_EQ(TextAt("Canvas/MainPanel/Title"), "时间单位换算");
  // Eight panels of four buttons hold the 32 levels.
  EXPECT_EQ(driver.Find(kMap)->Children().size(), 8u);
  EXPECT_EQ(TextAt(LevelButton(32) + "/LevelText"), "第32关");
}

// Scores and unlocked levels are saved under keys that carry the family's name, so values written
// for weight and time must not show on the length map.
TEST_F(UnitConversionGameTest, EachFamilyHasItsOwnMap) {
  LocalPrefs::SetInt("UnitConversion_Weight_UnlockLevel", 6);
  LocalPrefs::SetInt("UnitConversion_Weight_Score5", 10);
  LocalPrefs::SetInt("UnitConversion_Time_Score1", 7);
  struct Case {
    std::string button;
    std::string title;
    std::string score1, score5;
    bool level6Open;
  };
  for (const Case& c : {Case{"Weight", "重量单位换算", "0/10", "10/10", true},
                        Case{"Length", "长度单位换算", "0/10", "", false},
                        Case{"Time", "时间单位换算", "7/10", "", false}}) {
    // Loaded afresh for each family. _isStart is still false, so the select panel comes up again
    // every time.
    LoadGame();
    Tap("Canvas/SelectPanel/Families/" + c.button);
    EXPECT_EQ(TextAt("Canvas/MainPanel/Title"), c.title);
    EXPECT_EQ(TextAt(LevelButton(1) + "/ScoreText"), c.score1) << c.button;
    EXPECT_EQ(Get<engine::Button>(LevelButton(6))->IsInteractable(), c.level6Open) << c.button;
    // Unlocking level 6 opens no level beyond it.
    EXPECT_FALSE(Get<engine::Button>(LevelButton(7))->IsInteractable());
    // An empty text marks a case that leaves level 5 unchecked.
    if (!c.score5.empty()) {
      EXPECT_EQ(TextAt(LevelButton(5) + "/ScoreText"), c.score5);
    }
  }
}

TEST_F(UnitConversionGameTest, AFamilyNumberFromOutsideIsChecked) {
  LoadGame();
  // The families are numbered 0 to 2, so 3 and -1 are the nearest numbers outside. Both leave the
  // panel open and build no map.
  UI()->OnGameTypeButtonClick(3);
  UI()->OnGameTypeButtonClick(-1);
  EXPECT_TRUE(Active("Canvas/SelectPanel"));
  EXPECT_EQ(driver.Find(kMap)->Children().size(), 0u);
  EXPECT_EQ(UnitConversionGameController::CurrentGameType, Type::Length);
  // A scene setting outside the three families plays length.
  UnitConversionGameController::CurrentGameType = Type::Weight;
  UI()->GameTypeIndex = 9;
  // Run again by hand so that the changed setting is applied. Weight was put in beforehand to show
  // that the fallback really sets length.
  UI()->OnStart();
  EXPECT_EQ(UnitConversionGameController::CurrentGameType, Type::Length);
  EXPECT_EQ(UI()->KeyPrefix(), "UnitConversion_Length");
  UI()->OnGameTypeButtonClick(1);
  EXPECT_EQ(UI()->KeyPrefix(), "UnitConversion_Weight");
  EXPECT_EQ(driver.Find(kMap)->Children().size(), 8u);
  // A second family replaces the first one's map rather than adding to it.
  LocalPrefs::SetInt("UnitConversion_Time_Score1", 4);
  UI()->OnGameTypeButtonClick(2);
  EXPECT_EQ(driver.Find(kMap)->Children().size(), 8u);
  EXPECT_EQ(TextAt(LevelButton(1) + "/ScoreText"), "4/10");
}

TEST_F(UnitConversionGameTest, ARightPickShowsOneMarkAndAWrongPickTwo) {
  LoadLevel(Type::Weight, 1);
  ASSERT_TRUE(Active(kGame));
  EXPECT_EQ(TextAt(kGame + "/LevelText"), "第1关");
  EXPECT_EQ(TextAt(kGame + "/ProgressText"), "1/10");
  EXPECT_EQ(TextAt(kGame + "/QuestionCard/QuestionText"), Controller()->Question().Question);
  int right = Controller()->CorrectButtonIndex();
  EXPECT_EQ(TextAt(Option(right) + "/Label"), Controller()->CorrectAnswer());
  Tap(Option(right));
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Active(Option(i) + "/Mark"), i == right) << i;
    // The wrong options are locked along with the picked one until the next question.
    EXPECT_FALSE(Get<engine::Button>(Option(i))->IsInteractable());
  }
  EXPECT_EQ(Get<engine::Image>(Option(right) + "/Mark")->Sprite, Controller()->RightSprite);
  // A second pick, on any slot, counts nothing.
  Controller()->OnOptionClick((right + 1) % 4);
  EXPECT_EQ(Controller()->RightCount(), 1);
  EXPECT_EQ(Controller()->WrongCount(), 0);
  driver.Advance(1.6);
  // The two waits enclose the move: 1.6 s after the answer is still too early, and 1.75 s is past
  // it.
  EXPECT_EQ(TextAt(kGame + "/ProgressText"), "1/10");
  driver.Advance(0.15);
  EXPECT_EQ(TextAt(kGame + "/ProgressText"), "2/10");
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(Active(Option(i) + "/Mark"));
    EXPECT_TRUE(Get<engine::Button>(Option(i))->IsInteractable());
  }
  // Read again because the new question has its own right slot.
  right = Controller()->CorrectButtonIndex();
  // Two slots further on is never the right one, whichever slot that is.
  int pick = (right + 2) % 4;
  Tap(Option(pick));
  EXPECT_EQ(Controller()->WrongCount(), 1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Active(Option(i) + "/Mark"), i == pick || i == right);
  EXPECT_EQ(Get<engine::Image>(Option(pick) + "/Mark")->Sprite, Controller()->WrongSprite);
  EXPECT_EQ(Get<engine::Image>(Option(right) + "/Mark")->Sprite, Controller()->RightSprite);
}

// Moves come from two sources, the button and the timer started by an answer. One answer must lead
// to one move, whichever of them comes first.
TEST_F(UnitConversionGameTest, NextQuestionMovesOnlyAfterAnAnswerAndOnce) {
  LoadLevel(Type::Time, 1);
  Controller()->OnNextButtonClick();  // not answered: ignored
  EXPECT_EQ(TextAt(kGame + "/ProgressText"), "1/10");
  EXPECT_EQ(Controller()->QuestionIndex(), 0);
  Tap(Option(Controller()->CorrectButtonIndex()));
  // Leaves 0.7 s of the first answer's wait still to run when the button is used.
  driver.Advance(1.0);
  Controller()->OnNextButtonClick();  // answered: moves on at once
  EXPECT_EQ(TextAt(kGame + "/ProgressText"), "2/10");
  Controller()->OnNextButtonClick();  // the new question is not answered yet
  EXPECT_EQ(Controller()->QuestionIndex(), 1);
  // The second answer comes before the first answer's move was due; that move is dropped, so
  // the second question's marks show their full 1.7 s.
  Tap(Option(Controller()->CorrectButtonIndex()));
  // The first answer's move would have been due 0.7 s after the second answer, so at 0.9 s it
  // would already show if it had been kept.
  driver.Advance(0.9);
  EXPECT_EQ(TextAt(kGame + "/ProgressText"), "2/10");
  EXPECT_EQ(Controller()->QuestionIndex(), 1);
  // Now 1.8 s after the second answer, past its own 1.7 s.
  driver.Advance(0.9);
  EXPECT_EQ(TextAt(kGame + "/ProgressText"), "3/10");
  EXPECT_EQ(Controller()->RightCount(), 2);
}

TEST_F(UnitConversionGameTest, FinishingWeightLevelFiveUnlocksWeightSixOnly) {
  LoadLevel(Type::Weight, 5);
  AnswerAll(true);
  ASSERT_TRUE(Active("Canvas/OverPanel"));
  EXPECT_EQ(TextAt("Canvas/OverPanel/Panel/RightCountText"), "10");
  EXPECT_EQ(TextAt("Canvas/OverPanel/Panel/WrongCountText"), "0");
  EXPECT_EQ(driver.Find("Canvas/OverPanel/Panel/LevelText"), nullptr);
  EXPECT_EQ(LocalPrefs::GetInt("UnitConversion_Weight_Score5", -1), 10);
  EXPECT_EQ(LocalPrefs::GetInt("UnitConversion_Weight_UnlockLevel", -1), 6);
  // The default of -1 tells a key that was never written from one with a value, so finishing a
  // weight level has written nothing for the other families.
  EXPECT_EQ(LocalPrefs::GetInt("UnitConversion_Length_UnlockLevel", -1), -1);
  EXPECT_EQ(LocalPrefs::GetInt("UnitConversion_Time_UnlockLevel", -1), -1);
  // The end of the level is reported once, although ten answers and their timers led up to it.
  EXPECT_EQ(Manager()->GameOverCount(), 1);
}

TEST_F(UnitConversionGameTest, RestartAndNextLevelKeepTheFamily) {
  LoadLevel(Type::Time, 3);
  AnswerAll(false);
  EXPECT_EQ(TextAt("Canvas/OverPanel/Panel/WrongCountText"), "10");
  // Level 4 opens after ten wrong answers: finishing the level is enough, whatever the score.
  EXPECT_EQ(LocalPrefs::GetInt("UnitConversion_Time_UnlockLevel", -1), 4);
  Tap("Canvas/OverPanel/Panel/Restart");
  // The tap starts a scene load, so the objects are looked up again only after this.
  Reloaded();
  EXPECT_TRUE(Active(kGame));
  EXPECT_FALSE(Active("Canvas/SelectPanel"));
  EXPECT_EQ(TextAt(kGame + "/LevelText"), "第3关");
  EXPECT_EQ(UnitConversionGameController::CurrentGameType, Type::Time);
  AnswerAll(true);
  Tap("Canvas/OverPanel/Panel/NextLevel");
  Reloaded();
  EXPECT_EQ(TextAt(kGame + "/LevelText"), "第4关");
  EXPECT_EQ(UnitConversionGameController::CurrentGameType, Type::Time);
  // The answer has to parse as an amount in a time unit, which shows that the questions
  // themselves, and not just the stored family, are still those of time.
  EXPECT_TRUE(UnitConversionUnits::AmountOf(Controller()->CorrectAnswer(), Type::Time));
  // Back to the map shows the select panel again.
  Tap(kGame + "/Back");
  Reloaded();
  // Going back drops the direct start that restart and next level use.
  EXPECT_TRUE(Active("Canvas/SelectPanel"));
  EXPECT_FALSE(Active(kGame));
}

// Level 32 is the last one, so the next wraps to 1 instead of asking for a level 33.
TEST_F(UnitConversionGameTest, NextLevelAfterTheLastPlaysLevelOne) {
  LoadLevel(Type::Length, 32);
  AnswerAll(true);
  Tap("Canvas/OverPanel/Panel/NextLevel");
  Reloaded();
  EXPECT_EQ(TextAt(kGame + "/LevelText"), "第1关");
  // The score is saved under the level that was played, not the one that follows it.
  EXPECT_EQ(LocalPrefs::GetInt("UnitConversion_Length_Score32", -1), 10);
}

}  // namespace
