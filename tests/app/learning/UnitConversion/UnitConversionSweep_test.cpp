// Many seeded questions of each family: four distinct options, exactly one standing for the
// question's amount and it on the right slot, time answers read back by ParseTimeAnswer to the
// question's seconds, amounts within their ranges, every unit pair met and the right slot spread
// over the four.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <string>

#include "app/learning/UnitConversion/UnitConversionQuestion.h"
#include "app/learning/UnitConversion/UnitConversionWrongAnswers.h"
#include "app/learning/UnitConversion/UnitText.h"
#include "tests/app/learning/LevelMap/ScriptedRandom.h"

namespace {

using Type = UnitConversionGameType;
constexpr unsigned kSeeds = 3000;

class UnitConversionSweepTest : public ::testing::TestWithParam<Type> {};

// The amount range of the question's source unit, by direction.
std::pair<int, int> AmountRange(Type type, const UnitQuestion& q) {
  bool toSmaller = q.SourceIndex > q.TargetIndex;
  switch (type) {
    case Type::Time:
      return toSmaller ? std::pair{2, 11} : std::pair{60, 660};
    case Type::Weight:
      return toSmaller ? std::pair{2, 10} : std::pair{1000, 9999};
    default:
      return toSmaller ? std::pair{2, 9999 / q.Ratio} : std::pair{q.Ratio, 9 * q.Ratio};
  }
}

TEST_P(UnitConversionSweepTest, EveryQuestionHasFourDistinctOptionsAndOneRight) {
  Type type = GetParam();
  std::array<int, 4> slots{};
  std::set<std::pair<int, int>> pairs;
  int mixed = 0;
  for (unsigned seed = 1; seed <= kSeeds; ++seed) {
    ScriptedRandom r(seed);
    UnitQuestion q = UnitConversionQuestion(type, 0.5f, r).GenerateQuestion();
    SCOPED_TRACE(q.Question + " -> " + q.Answer + " seed " + std::to_string(seed));
    ASSERT_TRUE(q.PairFromAttempts);
    ASSERT_TRUE(UnitConversionQuestion::PairAccepted(type, q.SourceIndex, q.TargetIndex));
    pairs.insert({q.SourceIndex, q.TargetIndex});
    auto [lo, hi] = AmountRange(type, q);
    EXPECT_GE(q.Amount, lo);
    EXPECT_LE(q.Amount, hi);

    auto amount = UnitConversionUnits::AmountOf(q.Question, type);
    ASSERT_TRUE(amount);
    ASSERT_EQ(UnitConversionUnits::AmountOf(q.Answer, type), amount);
    if (type == Type::Time) {
      EXPECT_EQ(UnitConversionWrongAnswers::TimeAnswerSeconds(q.Answer), *amount);
      // Towards a smaller unit the answer, mixed part and all, stays within 660.
      if (q.SourceIndex > q.TargetIndex) {
        EXPECT_LE(UnitText::LeadingNumber(q.Answer), 660);
      }
    }
    const auto& options = q.Options.Texts;
    std::set<std::string> distinct(options.begin(), options.end());
    EXPECT_EQ(distinct.size(), 4u);
    EXPECT_EQ(options[q.Options.CorrectButtonIndex], q.Answer);
    int right = 0;
    for (const auto& t : options) {
      EXPECT_FALSE(t.empty());
      auto a = UnitConversionUnits::AmountOf(t, type);
      EXPECT_TRUE(a) << t << " is not an amount of the family";
      if (a == amount) ++right;
      if (type == Type::Time && a) {
        // ParseTimeAnswer reads every time option as the amount it shows.
        EXPECT_EQ(UnitConversionWrongAnswers::TimeAnswerSeconds(t), *a) << t;
      }
    }
    EXPECT_EQ(right, 1);
    ++slots[q.Options.CorrectButtonIndex];

    // The mixed questions never start from the top of their range.
    long long lead = UnitText::LeadingNumber(q.Question);
    bool isMixed = *amount % UnitConversionUnits::UnitSet(type)[q.SourceIndex].BaseValue != 0;
    if (isMixed) {
      ++mixed;
      EXPECT_LE(lead, type == Type::Time ? 10 : 9);
    }
  }
  std::set<std::pair<int, int>> all;
  for (auto p : UnitConversionQuestion::AcceptedPairs(type)) all.insert(p);
  EXPECT_EQ(pairs, all);
  for (int n : slots) {
    EXPECT_GT(n, static_cast<int>(kSeeds) / 5);
    EXPECT_LT(n, static_cast<int>(kSeeds) * 3 / 10);
  }
  if (type != Type::Length) {
    EXPECT_GT(mixed, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Families, UnitConversionSweepTest,
                         ::testing::Values(Type::Length, Type::Weight, Type::Time),
                         [](const auto& info) {
                           return UnitConversionUnits::GameTypePrefix(info.param);
                         });

}  // namespace
