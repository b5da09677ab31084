// The unit conversion questions without a scene: the texts of each conversion for given draws,
// the order and ranges of the draws, the unit pairs, and the pair taken when every attempt is
// rejected.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/learning/UnitConversion/UnitConversionQuestion.h"
#include "tests/app/learning/LevelMap/ScriptedRandom.h"

namespace {

using Type = UnitConversionGameType;

struct TextCase {
  Type type;
  int from, to, amount;
  std::vector<double> draws;  // the form's draws: r, then the mixed part when it is drawn
  std::string question, answer;
  size_t drawsUsed;
};

TEST(UnitConversionQuestionTest, TextsOfEachConversion) {
  const TextCase cases[] = {
      // 分钟 -> 秒: plain, mixed, and 11 minutes never mixed although the extra is drawn.
      {Type::Time, 1, 0, 7, {0.9}, "7分钟", "420秒", 1},
      {Type::Time, 1, 0, 7, {0.1, 15}, "7分15秒", "435秒", 2},
      {Type::Time, 1, 0, 11, {0.1, 1}, "11分钟", "660秒", 2},
      {Type::Time, 1, 0, 10, {0.1, 59}, "10分59秒", "659秒", 2},
      // 小时 -> 分钟
      {Type::Time, 2, 1, 3, {0.6}, "3小时", "180分钟", 1},
      {Type::Time, 2, 1, 3, {0.2, 20}, "3小时20分钟", "200分钟", 2},
      {Type::Time, 2, 1, 11, {0.2, 1}, "11小时", "660分钟", 2},
      // 秒 -> 分钟 and 分钟 -> 小时 draw nothing.
      {Type::Time, 0, 1, 75, {}, "75秒", "1分15秒", 0},
      {Type::Time, 0, 1, 120, {}, "120秒", "2分钟", 0},
      {Type::Time, 1, 2, 90, {}, "90分钟", "1小时30分钟", 0},
      {Type::Time, 1, 2, 60, {}, "60分钟", "1小时", 0},
      // 吨 -> 千克: 10 tonnes never mixed although the extra is drawn.
      {Type::Weight, 2, 1, 4, {0.7}, "4吨", "4000千克", 1},
      {Type::Weight, 2, 1, 4, {0.3, 250}, "4吨250千克", "4250千克", 2},
      {Type::Weight, 2, 1, 10, {0.3, 1}, "10吨", "10000千克", 2},
      {Type::Weight, 2, 1, 9, {0.3, 999}, "9吨999千克", "9999千克", 2},
      // 千克 -> 克: with 10 kilograms no extra is drawn.
      {Type::Weight, 1, 0, 6, {0.8}, "6千克", "6000克", 1},
      {Type::Weight, 1, 0, 6, {0.4, 5}, "6千克5克", "6005克", 2},
      {Type::Weight, 1, 0, 10, {0.4}, "10千克", "10000克", 1},
      // 千克 -> 吨 and 克 -> 千克
      {Type::Weight, 1, 2, 3500, {}, "3500千克", "3吨500千克", 0},
      {Type::Weight, 1, 2, 2000, {}, "2000千克", "2吨", 0},
      {Type::Weight, 0, 1, 3500, {}, "3500克", "3千克500克", 0},
      {Type::Weight, 0, 1, 4000, {}, "4000克", "4千克", 0},
  };
  for (const auto& c : cases) {
    ScriptedRandom r;
    r.Next.assign(c.draws.begin(), c.draws.end());
    UnitConversionQuestion maker(c.type, 0.5f, r);
    std::string question, answer;
    if (c.type == Type::Time)
      maker.GenerateTimeQuestion(c.from, c.to, 60, c.amount, question, answer);
    else
      maker.GenerateWeightQuestion(c.from, c.to, 1000, c.amount, question, answer);
    SCOPED_TRACE(c.question);
    EXPECT_EQ(question, c.question);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(r.Asked.size(), c.drawsUsed);
    if (c.drawsUsed > 0) {
      // r is a real from 0 to 1, the mixed part a whole number from 1.
      EXPECT_EQ(r.Asked[0], (std::pair<double, double>{0, 1}));
    }
    if (c.drawsUsed > 1) {
      EXPECT_EQ(r.Asked[1].first, 1);
    }
  }
}

TEST(UnitConversionQuestionTest, MixedPartRangesFollowTheUnit) {
  ScriptedRandom r;
  r.Next = {0.1, 15, 0.1, 100};
  UnitConversionQuestion time(Type::Time, 0.5f, r);
  std::string q, a;
  time.GenerateTimeQuestion(1, 0, 60, 5, q, a);
  UnitConversionQuestion weight(Type::Weight, 0.5f, r);
  weight.GenerateWeightQuestion(2, 1, 1000, 5, q, a);
  ASSERT_EQ(r.Asked.size(), 4u);
  EXPECT_EQ(r.Asked[1], (std::pair<double, double>{1, 59}));
  EXPECT_EQ(r.Asked[3], (std::pair<double, double>{1, 999}));
}

TEST(UnitConversionQuestionTest, TheMixedFormProbabilityDecides) {
  // r below the probability mixes, r at or above it does not.
  for (auto [p, r0, mixed] :
       {std::tuple{0.5f, 0.49, true}, {0.5f, 0.5, false}, {0.0f, 0.0, false}, {1.0f, 0.99, true}}) {
    ScriptedRandom r;
    r.Next = {r0, 30};
    UnitConversionQuestion maker(Type::Time, p, r);
    std::string q, a;
    maker.GenerateTimeQuestion(1, 0, 60, 4, q, a);
    EXPECT_EQ(q, mixed ? "4分30秒" : "4分钟") << p << " " << r0;
  }
}

struct LengthCase {
  std::vector<double> draws;  // two discarded, source, target, amount
  std::string question, answer;
  std::pair<double, double> amountRange;
};

TEST(UnitConversionQuestionTest, LengthQuestions) {
  const LengthCase cases[] = {
      {{0, 0, 1, 2, 3}, "30厘米", "3分米", {1, 9}},     // to a larger unit: k x ratio
      {{0, 0, 3, 2, 25}, "25米", "250分米", {2, 999}},  // to a smaller unit
      {{0, 0, 4, 3, 9}, "9千米", "9000米", {2, 9}},     // 千米 -> 米 converts 2 to 9
      {{0, 0, 0, 3, 7}, "7000毫米", "7米", {1, 9}},
      {{0, 0, 3, 1, 99}, "99米", "9900厘米", {2, 99}},
      {{0, 0, 1, 3, 4}, "400厘米", "4米", {1, 9}},
  };
  for (const auto& c : cases) {
    ScriptedRandom r;
    r.Next.assign(c.draws.begin(), c.draws.end());
    UnitQuestion q = UnitConversionQuestion(Type::Length, 0.5f, r).GenerateQuestion();
    EXPECT_EQ(q.Question, c.question);
    EXPECT_EQ(q.Answer, c.answer);
    ASSERT_GE(r.Asked.size(), 5u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(r.Asked[i], (std::pair<double, double>{0, 4}));
    EXPECT_EQ(r.Asked[4], c.amountRange) << c.question;
    EXPECT_TRUE(q.PairFromAttempts);
  }
}

TEST(UnitConversionQuestionTest, AmountRangesOfTimeAndWeight) {
  struct Case {
    Type type;
    int from, to;
    std::pair<double, double> range;
  };
  for (const Case& c : {Case{Type::Time, 1, 0, {2, 11}}, Case{Type::Time, 0, 1, {60, 660}},
                        Case{Type::Time, 2, 1, {2, 11}}, Case{Type::Time, 1, 2, {60, 660}},
                        Case{Type::Weight, 2, 1, {2, 10}}, Case{Type::Weight, 0, 1, {1000, 9999}},
                        Case{Type::Weight, 1, 2, {1000, 9999}}}) {
    ScriptedRandom r;
    r.Next = {0, 0, double(c.from), double(c.to)};
    UnitQuestion q = UnitConversionQuestion(c.type, 0.5f, r).GenerateQuestion();
    ASSERT_GE(r.Asked.size(), 5u);
    EXPECT_EQ(r.Asked[4], c.range) << q.Question;
    EXPECT_GE(q.Amount, c.range.first);
    EXPECT_LE(q.Amount, c.range.second);
  }
}

TEST(UnitConversionQuestionTest, AcceptedUnitPairs) {
  using P = std::vector<std::pair<int, int>>;
  EXPECT_EQ(UnitConversionQuestion::AcceptedPairs(Type::Length), (P{{0, 1},
                                                                    {0, 2},
                                                                    {0, 3},
                                                                    {1, 0},
                                                                    {1, 2},
                                                                    {1, 3},
                                                                    {2, 0},
                                                                    {2, 1},
                                                                    {2, 3},
                                                                    {3, 0},
                                                                    {3, 1},
                                                                    {3, 2},
                                                                    {3, 4},
                                                                    {4, 3}}));
  EXPECT_EQ(UnitConversionQuestion::AcceptedPairs(Type::Weight),
            (P{{0, 1}, {1, 0}, {1, 2}, {2, 1}}));
  // 秒 and 小时 are 3600 apart, and time pairs must be neighbours anyway.
  EXPECT_EQ(UnitConversionQuestion::AcceptedPairs(Type::Time), (P{{0, 1}, {1, 0}, {1, 2}, {2, 1}}));
}

TEST(UnitConversionQuestionTest, RejectedAttemptsAreDrawnAgain) {
  ScriptedRandom r;
  // Discarded pair, then 米 -> 米 (same unit), 毫米 -> 千米 (ratio too large), then 米 -> 千米.
  r.Next = {2, 2, 3, 3, 0, 4, 3, 4, 5};
  UnitQuestion q = UnitConversionQuestion(Type::Length, 0.5f, r).GenerateQuestion();
  EXPECT_EQ(q.Question, "5000米");
  EXPECT_EQ(q.Answer, "5千米");
  EXPECT_TRUE(q.PairFromAttempts);
}

TEST(UnitConversionQuestionTest, AfterHundredRejectedPairsAnAcceptedPairIsDrawn) {
  for (Type type : {Type::Length, Type::Weight, Type::Time}) {
    ScriptedRandom r;
    r.Next.assign(2 + 2 * UnitConversionQuestion::kPairAttempts, 0);  // 0 -> 0, always rejected
    auto pairs = UnitConversionQuestion::AcceptedPairs(type);
    r.Next.push_back(static_cast<double>(pairs.size() - 1));  // the last accepted pair
    UnitQuestion q = UnitConversionQuestion(type, 0.5f, r).GenerateQuestion();
    EXPECT_FALSE(q.PairFromAttempts);
    EXPECT_EQ(std::pair(q.SourceIndex, q.TargetIndex), pairs.back());
    EXPECT_TRUE(UnitConversionQuestion::PairAccepted(type, q.SourceIndex, q.TargetIndex));
    size_t pick = 2 + 2 * UnitConversionQuestion::kPairAttempts;
    ASSERT_GT(r.Asked.size(), pick);
    EXPECT_EQ(r.Asked[pick], (std::pair<double, double>{0, double(pairs.size() - 1)}));
    EXPECT_FALSE(q.Answer.empty());
  }
}

}  // namespace
