// The choose games played headless in their scenes: keys by scene name and 30 questions, the
// check guard during the mark, counts cleared at the start of a level, the end of the level, and
// each game's input: fruit pick, digits within 100, money pieces, clock digits.
#include <gtest/gtest.h>

#include "app/learning/PlusOrMinusHundred/POMHGameManager.h"
#include "app/learning/PlusOrMinusTen/ChooseLetterUIManager.h"
#include "app/learning/PlusOrMinusTen/POMTGameManager.h"
#include "app/learning/SupermarketCashier/CashierBtnChoose.h"
#include "app/learning/SupermarketCashier/CashierGameManager.h"
#include "app/learning/SupermarketCashier/CashierRules.h"
#include "app/learning/TimeConversion/TimeConversionGameManager.h"
#include "tests/app/learning/LevelMap/GameFixture.h"
#include "tests/app/learning/LevelMap/ScriptedRandom.h"

namespace {

const std::string kGame = "Canvas/GamePanel";

class ChooseGamesTest : public games_test::GameFixture {
 protected:
  // The chosen level is static state rather than part of the scene, so it is set before a test
  // body loads anything. Level 3 is what the labels and the Score3 key below rely on.
  ChooseGamesTest() {
    ChooseLetterUIManager::CurLevelIndex = 3;
    ChooseLetterUIManager::_isStart = true;
  }
  void LoadGame(const std::string& scene) { Load(games_test::ScenePath(scene)); }
  template <typename T>
  T* Game() {
    return Get<T>(kGame);
  }
};

TEST_F(ChooseGamesTest, PlusOrMinusTenPlaysThirtyQuestionsUnderItsSceneKeys) {
  ScriptedRandom r;
  // The draws are operation, result, left number: 0 means addition, 7 is the answer, and the right
  // number follows as 7 - 3 = 4.
  r.Next = {0, 7, 3};  // 3 + 4, then fruit picture 0
  LoadGame("PlusOrMinusTen");
  auto* game = Game<POMTGameManager>();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(TextAt(kGame + "/LevelText"), "第3关");
  EXPECT_EQ(TextAt(kGame + "/ProgressText"), "1/30");
  EXPECT_EQ(TextAt(kGame + "/Sum/LeftNumText"), "3");
  EXPECT_EQ(TextAt(kGame + "/Sum/SymbolText"), "+");
  EXPECT_EQ(TextAt(kGame + "/Sum/RightNumText"), "4");
  ASSERT_EQ(game->Fruits().size(), 10u);
  // Per fruit: 0 is hidden, 1 belongs to the left number, 2 to the number added. For 3 + 4 that is
  // three 1s, four 2s and three hidden; State2Obj shows on the 2s alone.
  int states[10] = {1, 1, 1, 2, 2, 2, 2, 0, 0, 0};
  for (int i = 0; i < 10; ++i) {
    auto* f = game->Fruits()[i].Get();
    EXPECT_EQ(f->FruitImg->Owner()->ActiveSelf(), states[i] != 0) << i;
    EXPECT_EQ(f->State2Obj->ActiveSelf(), states[i] == 2) << i;
  }
  auto* check = Get<engine::Button>(kGame + "/CheckBtn");
  EXPECT_FALSE(check->IsInteractable());
  EXPECT_TRUE(Active(kGame + "/Sum/AnswerBox/EmptyObj"));
  // A second pick replaces the first here instead of adding a digit, so 6 then 7 reads 7, not 67.
  Tap(kGame + "/Answers/Answer6");
  Tap(kGame + "/Answers/Answer7");
  EXPECT_EQ(TextAt(kGame + "/Sum/AnswerBox/AnswerText"), "7");
  EXPECT_FALSE(Active(kGame + "/Sum/AnswerBox/EmptyObj"));
  Tap(kGame + "/CheckBtn");
  EXPECT_EQ(game->RightCount, 1);
  EXPECT_TRUE(Active(kGame + "/RightObj"));
  // During the mark: a second check, a pick or a clear change nothing.
  game->BtnCheckAnswer();
  // These calls go straight to the manager, so its own guard has to refuse them and not just a
  // disabled button.
  game->BtnSelectAnswer(2);
  game->BtnClearAnswer();
  EXPECT_EQ(game->RightCount, 1);
  EXPECT_EQ(game->WrongCount, 0);
  EXPECT_EQ(TextAt(kGame + "/Sum/AnswerBox/AnswerText"), "7");
  driver.Advance(1.25);
  EXPECT_FALSE(Active(kGame + "/RightObj"));
  EXPECT_EQ(TextAt(kGame + "/ProgressText"), "2/30");
  EXPECT_EQ(TextAt(kGame + "/Sum/AnswerBox/AnswerText"), "");
  // Question 1 is already answered, so 29 more rounds reach the full count of 30.
  for (int q = 1; q < 30; ++q) {
    game->BtnSelectAnswer(game->Question().Answer);
    game->BtnCheckAnswer();
    driver.Advance(1.25);
  }
  ASSERT_TRUE(Active("Canvas/OverPanel"));
  EXPECT_EQ(game->CurIndex, 30);
  EXPECT_EQ(TextAt("Canvas/OverPanel/Panel/LevelText"), "第3关");
  EXPECT_EQ(TextAt("Canvas/OverPanel/Panel/RightCountText"), "30");
  // The default of -1 tells a key that was never written from a stored 0. Finishing level 3 stores
  // 4, the next level, as unlocked.
  EXPECT_EQ(LocalPrefs::GetInt("PlusOrMinusTen_Score3", -1), 30);
  EXPECT_EQ(LocalPrefs::GetInt("PlusOrMinusTen_UnlockLevel", -1), 4);
  // The other choose scenes keep their own keys.
  EXPECT_FALSE(LocalPrefs::HasKey("PlusOrMinusHundred_Score3"));
  EXPECT_FALSE(LocalPrefs::HasKey("PlusOrMinusHundred_UnlockLevel"));
  // After the level no input counts, and the index never passes the count.
  game->BtnSelectAnswer(1);
  game->BtnCheckAnswer();
  driver.Advance(1.25);
  EXPECT_EQ(game->CurIndex, 30);
  // The sum catches a late answer counted either way, and the game-over count shows that the extra
  // check did not end the level a second time.
  EXPECT_EQ(game->RightCount + game->WrongCount, 30);
  EXPECT_EQ(Manager()->GameOverCount(), 1);

  // Back on the map, a level of 30 shows 30/30 and level 4 opens.
  Tap("Canvas/OverPanel/Panel/ToMap");
  Reloaded();
  // Object names count from zero, so Level2 is level 3 and Level3 is level 4. The first level of
  // the next path has to stay closed.
  std::string level3 = "Canvas/MainPanel/Map/Content/Path_0/Level2";
  EXPECT_EQ(TextAt(level3 + "/ScoreText"), "30/30");
  EXPECT_EQ(TextAt("Canvas/MainPanel/Map/Content/Path_0/Level0/ScoreText"), "0/30");
  EXPECT_TRUE(Get<engine::Button>("Canvas/MainPanel/Map/Content/Path_0/Level3")->IsInteractable());
  EXPECT_FALSE(Get<engine::Button>("Canvas/MainPanel/Map/Content/Path_1/Level0")->IsInteractable());
}

TEST_F(ChooseGamesTest, StartGameClearsTheCountsOfAnEarlierLevel) {
  LoadGame("PlusOrMinusHundred");
  auto* game = Game<POMHGameManager>();
  // Some digit must be typed for the check to count, and whether it is right does not matter:
  // below 100 it types 0, for an answer of 100 it types 1. That is why the assertion below adds
  // both counters.
  game->BtnSelectAnswer(game->Question().Answer / 100 == 0 ? 0 : 1);
  game->BtnCheckAnswer();
  driver.Advance(1.25);
  ASSERT_EQ(game->RightCount + game->WrongCount, 1);
  // The same manager is started again without reloading the scene, so the old counts would survive
  // if StartGame did not reset them.
  game->StartGame();
  EXPECT_EQ(game->RightCount, 0);
  EXPECT_EQ(game->WrongCount, 0);
  EXPECT_EQ(game->CurIndex, 0);
  EXPECT_EQ(TextAt(kGame + "/ProgressText"), "1/30");
}

TEST_F(ChooseGamesTest, PlusOrMinusHundredTypesDigitsAndAnswersZero) {
  ScriptedRandom r;
  // Operation 1 is subtraction, the result is 0 and the left number 100, which makes the right
  // number 100 - 0 = 100.
  r.Next = {1, 0, 100};  // 100 - 100 = 0
  LoadGame("PlusOrMinusHundred");
  auto* game = Game<POMHGameManager>();
  EXPECT_EQ(TextAt(kGame + "/Sum/LeftBalloon/LeftNumText"), "100");
  EXPECT_EQ(TextAt(kGame + "/Sum/RightBalloon/RightNumText"), "100");
  EXPECT_EQ(Get<engine::Image>(kGame + "/Sum/SymbolImg")->Sprite, game->MinusSprite);
  auto* check = Get<engine::Button>(kGame + "/CheckBtn");
  EXPECT_FALSE(check->IsInteractable());
  Tap(kGame + "/DigitPad/Digit0");
  // A typed 0 is an answer, unlike an empty box, so whether something was typed cannot be judged
  // by the value being nonzero.
  EXPECT_TRUE(check->IsInteractable());
  EXPECT_EQ(TextAt(kGame + "/Sum/AnswerBox/AnswerText"), "0");
  Tap(kGame + "/CheckBtn");
  EXPECT_EQ(game->RightCount, 1);
  EXPECT_FALSE(check->IsInteractable());
  game->BtnSelectAnswer(5);
  EXPECT_EQ(TextAt(kGame + "/Sum/AnswerBox/AnswerText"), "0");
  // Set while the mark still shows, because the next question is drawn during the advance below.
  r.Next = {0, 57};  // an addition to 57, left drawn freely
  driver.Advance(1.25);
  EXPECT_EQ(game->Question().Answer, 57);
  // The value grows 1, 10, 105; the 3 is then dropped because 105 is no longer below 100.
  for (const char* d : {"1", "0", "5", "3"}) Tap(kGame + "/DigitPad/Digit" + std::string(d));
  EXPECT_EQ(TextAt(kGame + "/Sum/AnswerBox/AnswerText"), "105");
  Tap(kGame + "/ClearBtn");
  EXPECT_EQ(TextAt(kGame + "/Sum/AnswerBox/AnswerText"), "");
  EXPECT_FALSE(check->IsInteractable());
}

TEST_F(ChooseGamesTest, CashierCountsPiecesInWholeJiaoAndFreezesDuringTheMark) {
  LoadGame("SupermarketCashier");
  auto* game = Game<CashierGameManager>();
  ASSERT_NE(game, nullptr);
  // Six different denominations on the six buttons.
  std::set<int> jiao;
  for (int i = 0; i < 6; ++i)
    jiao.insert(Get<CashierBtnChoose>(kGame + "/Money/Money" + std::to_string(i))->Jiao());
  EXPECT_EQ(jiao.size(), 6u);
  EXPECT_EQ(TextAt(kGame + "/SelectedNumText"), " 已选零钱（0）");
  EXPECT_EQ(TextAt(kGame + "/Target/TargetNumText"), CashierRules::AmountText(game->TargetJiao()));
  // A tap counts at once, before the piece lands.
  Tap(kGame + "/Money/Money0");
  int first = Get<CashierBtnChoose>(kGame + "/Money/Money0")->Jiao();
  EXPECT_EQ(TextAt(kGame + "/SelectedNumText"), " 已选零钱（1）");
  EXPECT_EQ(game->CounterJiao(), first);
  // Gives the piece time to land; only then is it looked up as a child of the slot, with its
  // delete button showing.
  driver.Advance(1.5);
  auto* slot0 = driver.Find(kGame + "/Counter/Slots/Slot0");
  ASSERT_EQ(slot0->ChildCount(), 1);
  auto* piece = slot0->Child(0)->GetComponent<CashierMoneyObj>();
  EXPECT_TRUE(piece->BtnDelete->ActiveSelf());
  // Taking it back frees its slot in the same frame.
  piece->BtnDeleteSelf();
  EXPECT_EQ(game->CurOptionalNum(), 0);
  EXPECT_EQ(game->CounterJiao(), 0);
  EXPECT_EQ(game->GetCurTargetPos(), slot0);
  // Ten pieces fill the counter; an eleventh tap does nothing.
  for (int i = 0; i < 11; ++i) Tap(kGame + "/Money/Money1");
  EXPECT_EQ(game->CurOptionalNum(), 10);
  EXPECT_EQ(game->GetCurTargetPos(), nullptr);
  driver.Advance(1.5);
  Tap(kGame + "/CheckBtn");
  // The amount is not scripted, so ten equal pieces may be right or wrong; only the fact that one
  // answer was counted is certain.
  int counted = game->RightCount + game->WrongCount;
  EXPECT_EQ(counted, 1);
  // During the mark: money, delete and a second check change nothing.
  game->BtnCheckAnswer();
  Get<CashierBtnChoose>(kGame + "/Money/Money2")->BtnChoose();
  driver.Find(kGame + "/Counter/Slots/Slot3")
      ->Child(0)
      ->GetComponent<CashierMoneyObj>()
      ->BtnDeleteSelf();
  EXPECT_EQ(game->RightCount + game->WrongCount, 1);
  EXPECT_EQ(game->CurOptionalNum(), 10);
  driver.Advance(1.25);
  // The next question clears the counter.
  EXPECT_EQ(TextAt(kGame + "/ProgressText"), "2/30");
  EXPECT_EQ(game->CurOptionalNum(), 0);
  // The count is zero at once, but the piece objects are looked for only after a further frame.
  driver.RunFrames(1);
  EXPECT_EQ(driver.Find(kGame + "/Counter/Slots/Slot3")->ChildCount(), 0);
}

TEST_F(ChooseGamesTest, CashierPaysTheAmountRightWhateverTheFloatSums) {
  LoadGame("SupermarketCashier");
  auto* game = Game<CashierGameManager>();
  for (int q = 0; q < 5; ++q) {
    // Pay the amount greedily with the buttons shown (each amount is payable with them).
    std::vector<std::pair<int, int>> buttons;
    for (int i = 0; i < 6; ++i)
      buttons.push_back(
          {Get<CashierBtnChoose>(kGame + "/Money/Money" + std::to_string(i))->Jiao(), i});
    // Largest value first; the second member of each pair keeps the button's number, which sorting
    // would otherwise lose.
    std::sort(buttons.rbegin(), buttons.rend());
    int left = game->TargetJiao();
    for (auto [value, i] : buttons)
      while (left >= value && game->IsOptional()) {
        game->CashierBtnChooses[i]->BtnChoose();
        left -= value;
      }
    if (left != 0) continue;  // a greedy miss: not this case's concern
    EXPECT_EQ(game->CounterJiao(), game->TargetJiao());
    int before = game->RightCount;
    // No advance is needed before the check, since a piece counts as soon as it is chosen and not
    // when it lands.
    game->BtnCheckAnswer();
    EXPECT_EQ(game->RightCount, before + 1);
    driver.Advance(1.25);
  }
}

TEST_F(ChooseGamesTest, ClockReadingTurnsTheHandsAndReadsTwoFields) {
  ScriptedRandom r;
  // The first draw is the hour, the second the minutes in steps of five: 9 * 5 = 45.
  r.Next = {9, 9};  // 9:45
  LoadGame("TimeConversion");
  auto* game = Game<TimeConversionGameManager>();
  // Angles run counterclockwise. At 9:45 the hour hand has turned 9 * 30 + 45 * 0.5 = 292.5
  // degrees clockwise, and 360 - 292.5 = 67.5. The minute hand has turned 45 * 6 = 270, which
  // leaves 90.
  EXPECT_FLOAT_EQ(driver.Find(kGame + "/Clock/HourHand")->Rect.LocalRotation, 67.5f);
  EXPECT_FLOAT_EQ(driver.Find(kGame + "/Clock/MinuteHand")->Rect.LocalRotation, 90.0f);
  auto* check = Get<engine::Button>(kGame + "/CheckBtn");
  // Two digits fill the hour, leading zero included, so the next digit goes to the minutes. The
  // check stays off until the minutes have a digit too.
  for (const char* d : {"0", "9"}) Tap(kGame + "/DigitPad/Digit" + std::string(d));
  EXPECT_EQ(TextAt(kGame + "/Answer/HourBox/HourText"), "09");
  EXPECT_FALSE(check->IsInteractable());
  Tap(kGame + "/DigitPad/Digit4");
  EXPECT_TRUE(check->IsInteractable());
  // Clear empties the minutes being typed and leaves the finished hour alone.
  Tap(kGame + "/ClearBtn");
  EXPECT_FALSE(check->IsInteractable());
  EXPECT_EQ(TextAt(kGame + "/Answer/MinuteBox/MinuteText"), "");
  EXPECT_EQ(TextAt(kGame + "/Answer/HourBox/HourText"), "09");
  // The minutes hold two digits, so the trailing 1 is ignored.
  for (const char* d : {"4", "5", "1"}) Tap(kGame + "/DigitPad/Digit" + std::string(d));
  EXPECT_EQ(TextAt(kGame + "/Answer/MinuteBox/MinuteText"), "45");
  Tap(kGame + "/CheckBtn");
  EXPECT_EQ(game->RightCount, 1);
  EXPECT_FALSE(check->IsInteractable());
  game->BtnClearAnswer();
  EXPECT_EQ(TextAt(kGame + "/Answer/MinuteBox/MinuteText"), "45");
  r.Next = {12, 0};
  driver.Advance(1.25);
  EXPECT_FLOAT_EQ(driver.Find(kGame + "/Clock/HourHand")->Rect.LocalRotation, 0.0f);
  EXPECT_EQ(TextAt(kGame + "/Answer/HourBox/HourText"), "");
  // A single 0 is enough for the minutes, so 12 and 0 answer 12:00.
  for (const char* d : {"1", "2", "0"}) Tap(kGame + "/DigitPad/Digit" + std::string(d));
  Tap(kGame + "/CheckBtn");
  EXPECT_EQ(game->RightCount, 2);
}

}  // namespace
