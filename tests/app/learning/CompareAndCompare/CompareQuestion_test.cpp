// The compare game's questions: each answer code's ranges, the order of the draws, and a sweep
// over many seeds.
#include <gtest/gtest.h>

#include <map>

#include "app/learning/CompareAndCompare/CompareQuestion.h"
#include "engine/core/Random.h"
#include "tests/app/learning/LevelMap/ScriptedRandom.h"

// ScriptedRandom records the range of every draw and hands back queued values, so this test fixes
// the sequence of draws as well as the result. Adding, dropping or swapping a draw inside Draw
// fails here even when the questions it makes are still valid.
TEST(CompareQuestion, DrawsTheCodeFirstThenWhatItAsksFor) {
  struct Case {
    int code, first, second;
    int wantObjects, wantNumber;
    // The second range depends on the first value drawn: after 7 pictures the number comes from 1
    // to 6, after the number 9 the pictures come from 1 to 8. Starting the first range at 2 leaves
    // room for something smaller.
    std::pair<double, double> firstRange, secondRange;
  } cases[] = {
      {0, 7, 3, 7, 3, {2, 10}, {1, 6}},  // more: pictures, then number below them
      {2, 9, 4, 4, 9, {2, 10}, {1, 8}},  // fewer: number, then pictures below it
  };
  for (auto c : cases) {
    ScriptedRandom r;
    r.Next = {double(c.code), double(c.first), double(c.second)};
    auto q = CompareQuestion::Draw(r);
    EXPECT_EQ(q.Answer, c.code);
    EXPECT_EQ(q.Objects, c.wantObjects);
    EXPECT_EQ(q.Number, c.wantNumber);
    ASSERT_EQ(r.Asked.size(), 3u);
    EXPECT_EQ(r.Asked[0], std::make_pair(0.0, 2.0));
    EXPECT_EQ(r.Asked[1], c.firstRange);
    EXPECT_EQ(r.Asked[2], c.secondRange);
  }
  // The loop's sources are gone by now. Each one installs itself when built and uninstalls when
  // destroyed, so their lifetimes must not interleave.
  ScriptedRandom r;
  // Code 1 means equal, so one draw of 6 serves both sides and two ranges are asked for instead of
  // three.
  r.Next = {1, 6};
  auto q = CompareQuestion::Draw(r);
  EXPECT_EQ(q.Objects, 6);
  EXPECT_EQ(q.Number, 6);
  ASSERT_EQ(r.Asked.size(), 2u);
  EXPECT_EQ(r.Asked[1], std::make_pair(1.0, 10.0));
}

TEST(CompareQuestion, SweepKeepsTheRelationAndTheRanges) {
  std::map<int, int> codes;
  // The starting values lie outside 1 to 10, so the first draw replaces them all.
  int minObjects = 99, maxObjects = 0, minNumber = 99, maxNumber = 0;
  for (unsigned seed = 1; seed <= 200; ++seed) {
    engine::Random::Seed(seed);
    for (int i = 0; i < 50; ++i) {
      auto q = CompareQuestion::Draw(GameRandom::Default());
      ++codes[q.Answer];
      ASSERT_GE(q.Objects, 1);
      ASSERT_LE(q.Objects, 10);
      ASSERT_GE(q.Number, 1);
      ASSERT_LE(q.Number, 10);
      if (q.Answer == 0) {
        ASSERT_GT(q.Objects, q.Number);
        ASSERT_GE(q.Objects, 2);
      } else if (q.Answer == 1) {
        ASSERT_EQ(q.Objects, q.Number);
      } else {
        ASSERT_LT(q.Objects, q.Number);
        ASSERT_NE(q.Number, 1);
      }
      minObjects = std::min(minObjects, q.Objects);
      maxObjects = std::max(maxObjects, q.Objects);
      minNumber = std::min(minNumber, q.Number);
      maxNumber = std::max(maxNumber, q.Number);
    }
  }
  // Each code about a third of 10000 draws; both ends of every range reached.
  ASSERT_EQ(codes.size(), 3u);
  // The tolerance accepts about 3034 to 3633 draws for a code. The standard deviation is near 47,
  // so 300 is over six of them.
  for (auto& [code, n] : codes) EXPECT_NEAR(n, 10000 / 3.0, 300) << "code " << code;
  EXPECT_EQ(minObjects, 1);
  EXPECT_EQ(maxObjects, 10);
  EXPECT_EQ(minNumber, 1);
  EXPECT_EQ(maxNumber, 10);
}
