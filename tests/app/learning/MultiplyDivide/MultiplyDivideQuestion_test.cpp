// The multiply and divide game's questions: order of draws, exact divisions over many seeds, and
// how typed digits are read.
#include <gtest/gtest.h>

#include <set>

#include "app/learning/MultiplyDivide/MultiplyDivideQuestion.h"
#include "engine/core/Random.h"
#include "tests/app/learning/LevelMap/ScriptedRandom.h"

// Draw is checked first against a scripted source, which fixes the order and bounds of its three
// requests, then over seeded runs of the real generator, which test the arithmetic and the spread
// of answers. The last test sets Answer by hand and exercises IsRight alone, so it needs no draw.
TEST(MultiplyDivideQuestion, ChoiceThenTwoFactors) {
  struct Case {
    // A division is built backwards from the two factors, so it has no remainder: choice 1 with b
    // = 3 and c = 7 asks 21 / 3 and expects 7.
    int choice, b, c;
    bool multiply;
    int first, second, answer;
  } cases[] = {
      {0, 9, 9, true, 9, 9, 81},  {1, 9, 9, false, 81, 9, 9}, {1, 1, 1, false, 1, 1, 1},
      {1, 3, 7, false, 21, 3, 7}, {0, 1, 1, true, 1, 1, 1},
  };
  for (auto c : cases) {
    ScriptedRandom r;
    r.Next = {double(c.choice), double(c.b), double(c.c)};
    auto q = MultiplyDivideQuestion::Draw(r);
    EXPECT_EQ(q.IsMultiply, c.multiply);
    EXPECT_EQ(q.First, c.first);
    EXPECT_EQ(q.Second, c.second);
    EXPECT_EQ(q.Answer, c.answer);
    ASSERT_EQ(r.Asked.size(), 3u);
    EXPECT_EQ(r.Asked[0], std::make_pair(0.0, 1.0));
    EXPECT_EQ(r.Asked[1], std::make_pair(1.0, 9.0));
    EXPECT_EQ(r.Asked[2], std::make_pair(1.0, 9.0));
  }
}

TEST(MultiplyDivideQuestion, SweepDivisionsAreExactAndAnswersInRange) {
  std::set<int> products, quotients;
  for (unsigned seed = 1; seed <= 200; ++seed) {
    engine::Random::Seed(seed);
    for (int i = 0; i < 30; ++i) {
      auto q = MultiplyDivideQuestion::Draw(GameRandom::Default());
      if (q.IsMultiply) {
        ASSERT_EQ(q.First * q.Second, q.Answer);
        products.insert(q.Answer);
      } else {
        // This must come before the remainder: a failed ASSERT leaves the test, so the next line
        // cannot divide by zero.
        ASSERT_GE(q.Second, 1);
        ASSERT_EQ(q.First % q.Second, 0);
        ASSERT_EQ(q.First / q.Second, q.Answer);
        quotients.insert(q.Answer);
      }
    }
  }
  EXPECT_EQ(*products.begin(), 1);
  EXPECT_EQ(*products.rbegin(), 81);
  EXPECT_EQ(quotients, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(MultiplyDivideQuestion, TypedDigitsReadAsAWholeNumber) {
  MultiplyDivideQuestion q;
  q.Answer = 7;
  EXPECT_TRUE(q.IsRight("7"));
  // Leading zeros carry no weight, but no digits at all is a wrong answer.
  EXPECT_TRUE(q.IsRight("007"));
  EXPECT_FALSE(q.IsRight("70"));
  EXPECT_FALSE(q.IsRight(""));
  q.Answer = 81;
  EXPECT_TRUE(q.IsRight("081"));
  EXPECT_FALSE(q.IsRight("18"));
}
