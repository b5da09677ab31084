// The multiply and divide game played headless in its scene: typing with leading zeros, the
// three-digit limit, delete, the confirm rule, the pause before the next question, the end of
// the level.
#include <gtest/gtest.h>

#include "app/learning/MultiplyDivide/MultiplyDivideGameController.h"
#include "app/learning/MultiplyDivide/MultiplyDivideUIManager.h"
#include "tests/app/learning/LevelMap/GameFixture.h"
#include "tests/app/learning/LevelMap/ScriptedRandom.h"

namespace {

const std::string kGame = "Canvas/GamePanel";

class MultiplyDivideGameTest : public games_test::GameFixture {
 protected:
  MultiplyDivideGameTest() {
    // Level 4 gives the level text, the MultiplyDivide_Score4 key and, once finished, unlock level
    // 5.
    MultiplyDivideGameController::CurLevelIndex = 4;
    MultiplyDivideUIManager::_isStart = true;
  }
  void LoadGame() { Load(games_test::ScenePath("MultiplyDivide")); }
  MultiplyDivideGameController* Controller() { return Get<MultiplyDivideGameController>(kGame); }
  // Taps one pad button per character, in order, so the string may hold nothing but the digits 0
  // to 9.
  void Type(const std::string& digits) {
    for (char d : digits) Tap(kGame + "/DigitPad/Digit" + std::string(1, d));
  }
};

TEST_F(MultiplyDivideGameTest, LeadingZerosCountAndAFourthDigitIsRefused) {
  ScriptedRandom r;
  // The first value chooses the sign, 1 for divide and 0 for multiply. For a division the first
  // number shown is the product of the other two draws, here 1 times 7.
  r.Next = {1, 1, 7};  // 7 / 1 = 7
  LoadGame();
  EXPECT_EQ(TextAt(kGame + "/LevelText"), "第4关");
  EXPECT_EQ(TextAt(kGame + "/Sum/FirstNumberText"), "7");
  EXPECT_EQ(TextAt(kGame + "/Sum/SecondNumberText"), "1");
  auto* sign = Get<engine::Image>(kGame + "/Sum/OperatorImage");
  EXPECT_EQ(sign->Sprite, Controller()->DivideSprite);
  auto* confirm = Get<engine::Button>(kGame + "/ConfirmBtn");
  EXPECT_FALSE(confirm->IsInteractable());
  Type("8");
  EXPECT_TRUE(confirm->IsInteractable());
  Tap(kGame + "/DeleteBtn");
  EXPECT_FALSE(confirm->IsInteractable());
  Controller()->OnConfirmButtonClick();
  EXPECT_EQ(Controller()->RightCount() + Controller()->WrongCount(), 0);
  // Four taps leave 007: the zeros use up two of the three places, and the 9 is refused. The text
  // still counts as 7, so the confirm is right.
  Type("0079");
  EXPECT_EQ(TextAt(kGame + "/Sum/InputBox/InputText"), "007");
  Tap(kGame + "/ConfirmBtn");
  EXPECT_EQ(Controller()->RightCount(), 1);
  EXPECT_FALSE(Get<engine::Button>(kGame + "/DeleteBtn")->IsInteractable());
  // Digits during the pause change nothing.
  Type("1");
  EXPECT_EQ(TextAt(kGame + "/Sum/InputBox/InputText"), "007");
  // The queue must be refilled during the pause, before the next question makes its draws.
  r.Next = {0, 9, 9};  // 9 x 9
  // The pause here ends between 1.4 s and 1.55 s after the confirm, longer than in the count game.
  driver.Advance(1.4);
  EXPECT_EQ(TextAt(kGame + "/ProgressText"), "1/10");
  driver.Advance(0.15);
  EXPECT_EQ(TextAt(kGame + "/ProgressText"), "2/10");
  EXPECT_EQ(TextAt(kGame + "/Sum/FirstNumberText"), "9");
  EXPECT_EQ(sign->Sprite, Controller()->MultiplySprite);
  EXPECT_EQ(TextAt(kGame + "/Sum/InputBox/InputText"), "");
  // 18 is 9 plus 9, while the answer is 81, so this confirm must count as wrong.
  Type("18");
  Tap(kGame + "/ConfirmBtn");
  EXPECT_EQ(Controller()->WrongCount(), 1);
}

TEST_F(MultiplyDivideGameTest, TheTenthConfirmEndsTheLevel) {
  LoadGame();
  for (int q = 0; q < 10; ++q) {
    Type(std::to_string(Controller()->Question().Answer));
    Tap(kGame + "/ConfirmBtn");
    // The wait outlasts the pause, so the next pass reads the new question's answer and types into
    // an empty box. After the tenth confirm the same wait brings up the over panel.
    driver.Advance(1.55);
  }
  ASSERT_TRUE(Active("Canvas/OverPanel"));
  EXPECT_EQ(TextAt("Canvas/OverPanel/Panel/LevelText"), "第4关");
  EXPECT_EQ(TextAt("Canvas/OverPanel/Panel/RightCountText"), "10");
  // The store starts empty for each test, so ten right answers become the best score, and
  // finishing level 4 unlocks level 5.
  EXPECT_EQ(LocalPrefs::GetInt("MultiplyDivide_Score4", -1), 10);
  EXPECT_EQ(LocalPrefs::GetInt("MultiplyDivide_UnlockLevel", -1), 5);
}

}  // namespace
