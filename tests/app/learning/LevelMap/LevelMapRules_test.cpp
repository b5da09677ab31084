// The level map's rules: panels per level count, how a button shows the stored values, what a
// finished level stores, the next level, the keys of each family, and the random source.
#include <gtest/gtest.h>

#include <map>

#include "app/learning/LevelMap/GameRandom.h"
#include "app/learning/LevelMap/LevelMapRules.h"
#include "engine/core/Random.h"

using namespace LevelMapRules;

TEST(LevelMapRules, PanelsOfFourRoundedUp) {
  struct Case {
    int total, panels;
  } cases[] = {{0, 0}, {1, 1}, {4, 1}, {5, 2}, {30, 8}, {32, 8}, {-3, 0}};
  for (auto c : cases) EXPECT_EQ(PanelCount(c.total), c.panels) << "TotalLevel " << c.total;
}

TEST(LevelMapRules, ButtonFollowsStoredBestAndUnlock) {
  struct Case {
    int n, total, best, unlock, questions;
    bool hidden, interactable, showScore, finished;
    const char* score;
  } cases[] = {
      // First run: level 1 playable with 0/10; level 2 locked with its score hidden.
      {1, 32, 0, 1, 10, false, true, true, false, "0/10"},
      {2, 32, 0, 1, 10, false, false, false, false, "0/10"},
      // A full score shows the finished picture; one less does not.
      {3, 32, 10, 5, 10, false, true, true, true, "10/10"},
      {3, 32, 9, 5, 10, false, true, true, false, "9/10"},
      // The choose games ask 30 questions.
      {7, 32, 30, 8, 30, false, true, true, true, "30/30"},
      {7, 32, 0, 8, 30, false, true, true, false, "0/30"},
      // Surplus buttons of the last panel are hidden.
      {31, 30, 0, 1, 10, true, false, false, false, ""},
      // An unlock level beyond the last level leaves every level playable.
      {32, 32, 4, 33, 10, false, true, true, false, "4/10"},
  };
  for (auto c : cases) {
    auto s = Button(c.n, c.total, c.best, c.unlock, c.questions);
    SCOPED_TRACE("level " + std::to_string(c.n));
    EXPECT_EQ(s.Hidden, c.hidden);
    EXPECT_EQ(s.Interactable, c.interactable);
    EXPECT_EQ(s.ShowScore, c.showScore);
    if (!c.hidden) {
      EXPECT_EQ(s.Finished, c.finished);
      EXPECT_EQ(s.ScoreText, c.score);
      EXPECT_EQ(s.LevelText, "第" + std::to_string(c.n) + "关");
    }
  }
}

TEST(LevelMapRules, GameOverRaisesTheBestAndUnlocksWhateverTheScore) {
  struct Case {
    int best, unlock, level, right;
    int wantBest, wantUnlock;
    bool bestChanged, unlockChanged;
  } cases[] = {
      {0, 1, 1, 0, 0, 2, false, true},    // no right answer still unlocks level 2
      {0, 1, 1, 7, 7, 2, true, true},     // first run stores its score
      {7, 2, 1, 5, 7, 2, false, false},   // a worse replay keeps the best
      {7, 2, 1, 7, 7, 2, false, false},   // an equal replay changes nothing
      {7, 9, 3, 10, 10, 9, true, false},  // replaying an old level never lowers the unlock level
      {0, 32, 32, 4, 4, 33, true, true},  // the last level unlocks one past it
  };
  for (auto c : cases) {
    auto s = AfterGameOver(c.best, c.unlock, c.level, c.right);
    EXPECT_EQ(s.Best, c.wantBest);
    EXPECT_EQ(s.UnlockLevel, c.wantUnlock);
    EXPECT_EQ(s.BestChanged, c.bestChanged);
    EXPECT_EQ(s.UnlockChanged, c.unlockChanged);
  }
}

TEST(LevelMapRules, NextLevelWrapsAfterTheLast) {
  EXPECT_EQ(NextLevel(1, 32), 2);
  EXPECT_EQ(NextLevel(31, 32), 32);
  EXPECT_EQ(NextLevel(32, 32), 1);
  EXPECT_EQ(NextLevel(30, 30), 1);
}

TEST(LevelMapRules, KeysOfTheFamilies) {
  EXPECT_EQ(ScoreKey("Compare", 1), "Compare_Score1");
  EXPECT_EQ(ScoreKey("Compare", 32), "Compare_Score32");
  EXPECT_EQ(UnlockKey("Compare"), "Compare_UnlockLevel");
  EXPECT_EQ(ScoreKey("Count", 10), "Count_Score10");
  EXPECT_EQ(UnlockKey("Count"), "Count_UnlockLevel");
  EXPECT_EQ(ScoreKey("MultiplyDivide", 5), "MultiplyDivide_Score5");
  EXPECT_EQ(UnlockKey("MultiplyDivide"), "MultiplyDivide_UnlockLevel");
  // The choose games form them with the scene's name.
  EXPECT_EQ(ScoreKey("PlusOrMinusTen", 3), "PlusOrMinusTen_Score3");
  EXPECT_EQ(UnlockKey("TimeConversion"), "TimeConversion_UnlockLevel");
}

TEST(GameRandom, WholeRangesIncludeBothEndsAndReversedOnesAreSwapped) {
  engine::Random::Seed(7);
  IRandomSource& r = GameRandom::Default();
  std::map<int, int> seen, reversed;
  for (int i = 0; i < 3000; ++i) {
    ++seen[r.Range(0, 2)];
    ++reversed[r.Range(5, 3)];
  }
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen.begin()->first, 0);
  EXPECT_EQ(seen.rbegin()->first, 2);
  EXPECT_EQ(reversed.size(), 3u);
  EXPECT_EQ(reversed.begin()->first, 3);
  EXPECT_EQ(reversed.rbegin()->first, 5);
  EXPECT_EQ(r.Range(4, 4), 4);
  for (int i = 0; i < 1000; ++i) {
    float f = r.RangeReal(10, -10);
    EXPECT_GE(f, -10);
    EXPECT_LE(f, 10);
  }
}
