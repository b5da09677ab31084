// The choose games' shared rules and the two plus-or-minus games' questions: the shuffle, the
// ranges and identities of the sums over many seeds, the fruit markings, the typing rule within
// 100.
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "app/learning/PlusOrMinusHundred/POMHGameManager.h"
#include "app/learning/PlusOrMinusTen/BaseChooseGameManager.h"
#include "app/learning/PlusOrMinusTen/PlusMinusQuestion.h"
#include "engine/core/Random.h"
#include "tests/app/learning/LevelMap/ScriptedRandom.h"

// The shuffle, the question draw, the fruit markings and the typing rule are tested as plain
// functions, without a scene. Scripted draws pin the exact order and bounds of the random
// requests, while seeded sweeps check that the sums hold and that answers reach both ends of their
// range. The remaining cases are tables of fixed inputs and expected results.
TEST(ChooseShuffle, SwapsFromTheEndAndLeavesTheInputAlone) {
  ScriptedRandom r;
  std::vector<int> in{1, 2, 3, 4};
  // The array goes 1 2 3 4, then 4 2 3 1, then 4 3 2 1, and the last draw swaps an element with
  // itself. Each draw's upper bound is i itself, so an element may stay where it is.
  r.Next = {0, 1, 1};  // i=3 with 0, i=2 with 1, i=1 with 1
  auto out = BaseChooseGameManager::GetShuffledArray(in, r);
  EXPECT_EQ(in, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(out, (std::vector<int>{4, 3, 2, 1}));
  ASSERT_EQ(r.Asked.size(), 3u);
  EXPECT_EQ(r.Asked[0], std::make_pair(0.0, 3.0));
  EXPECT_EQ(r.Asked[2], std::make_pair(0.0, 1.0));
  // One element or none: a plain copy, no draw.
  ScriptedRandom quiet;
  EXPECT_EQ(BaseChooseGameManager::GetShuffledArray(std::vector<int>{9}, quiet),
            std::vector<int>{9});
  EXPECT_TRUE(BaseChooseGameManager::GetShuffledArray(std::vector<int>{}, quiet).empty());
  EXPECT_TRUE(quiet.Asked.empty());
}

TEST(PlusMinusQuestion, SweepRangesAndIdentities) {
  struct Range {
    int lo, hi;
  } ranges[] = {{1, 10}, {0, 100}};
  for (auto range : ranges) {
    std::set<int> answers;
    int adds = 0, subs = 0;
    for (unsigned seed = 1; seed <= 100; ++seed) {
      engine::Random::Seed(seed);
      for (int i = 0; i < 60; ++i) {
        auto q = PlusMinusQuestion::Draw(GameRandom::Default(), range.lo, range.hi);
        ASSERT_GE(q.Answer, range.lo);
        ASSERT_LE(q.Answer, range.hi);
        ASSERT_GE(q.Left, 0);
        ASSERT_LE(q.Left, range.hi);
        ASSERT_GE(q.Right, 0);
        ASSERT_LE(q.Right, range.hi);
        if (q.IsAdd == 0) {
          ASSERT_EQ(q.Left + q.Right, q.Answer);
          ++adds;
        } else {
          ASSERT_EQ(q.Left - q.Right, q.Answer);
          ASSERT_GE(q.Left, q.Answer);
          ++subs;
        }
        answers.insert(q.Answer);
      }
    }
    EXPECT_EQ(*answers.begin(), range.lo);
    EXPECT_EQ(*answers.rbegin(), range.hi);
    // Each range gets 100 * 60 = 6000 draws, about 3000 per operation if the choice is even; 2500
    // leaves room for chance but catches a lopsided choice.
    EXPECT_GT(adds, 2500);
    EXPECT_GT(subs, 2500);
  }
}

TEST(PlusMinusQuestion, DrawOrderOperationResultThenLeft) {
  ScriptedRandom r;
  // Subtraction with result 5 and left number 8 gives 8 - 5 = 3 on the right. The left number is
  // asked for from the result upwards, 5 to 10, so the right number cannot turn negative.
  r.Next = {1, 5, 8};
  auto q = PlusMinusQuestion::Draw(r, 1, 10);
  EXPECT_EQ(q.Left, 8);
  EXPECT_EQ(q.Right, 3);
  EXPECT_EQ(q.Answer, 5);
  EXPECT_EQ(r.Asked[1], std::make_pair(1.0, 10.0));
  EXPECT_EQ(r.Asked[2], std::make_pair(5.0, 10.0));
}

TEST(PlusMinusQuestion, FruitStates) {
  using S = std::array<int, 10>;
  // In an addition, 1 marks the left number and 2 the right. In a subtraction, 1 marks what
  // remains and 3 what is taken away: 8 - 3 gives five 1s, three 3s and two unused places.
  struct Case {
    int isAdd, left, right, answer;
    S states;
  } cases[] = {
      {0, 3, 4, 7, {1, 1, 1, 2, 2, 2, 2, 0, 0, 0}},   // 3 + 4
      {1, 8, 3, 5, {1, 1, 1, 1, 1, 3, 3, 3, 0, 0}},   // 8 - 3
      {0, 0, 4, 4, {2, 2, 2, 2, 0, 0, 0, 0, 0, 0}},   // 0 + 4
      {1, 6, 0, 6, {1, 1, 1, 1, 1, 1, 0, 0, 0, 0}},   // 6 - 0
      {1, 10, 9, 1, {1, 3, 3, 3, 3, 3, 3, 3, 3, 3}},  // 10 - 9
      {0, 10, 0, 10, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
  };
  for (auto c : cases) {
    PlusMinusQuestion q;
    q.IsAdd = c.isAdd;
    q.Left = c.left;
    q.Right = c.right;
    q.Answer = c.answer;
    EXPECT_EQ(q.FruitStates(), c.states) << c.left << (c.isAdd ? " - " : " + ") << c.right;
  }
}

TEST(POMHTyping, DigitsAppendWhileBelowAHundred) {
  struct Case {
    std::vector<int> digits;
    int value;
  } cases[] = {
      {{0}, 0},
      {{0, 7}, 7},
      {{1, 0, 0}, 100},
      {{1, 0, 5}, 105},
      {{1, 0, 5, 3}, 105},
      {{9, 9, 9}, 999},
      {{9, 9, 9, 9}, 999},
      {{0, 0, 0, 4}, 4},
  };
  for (auto& c : cases) {
    int v = 0;
    // Each digit is fed the value so far: 1, 10, 105, and the 3 leaves 105 unchanged. The limit
    // applies to the value before the digit, so 99 can still become 999. Leading zeros vanish, as
    // 0 followed by 7 is 7.
    for (int d : c.digits) v = POMHGameManager::HandleInput(v, d);
    EXPECT_EQ(v, c.value);
  }
}
