// The four options of a unit conversion question without a scene: the fallbacks, the slot of
// the right answer, and four distinct options with exactly one right even where the wrong
// answers run out or repeat.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/learning/UnitConversion/UnitConversionOptions.h"
#include "app/learning/UnitConversion/UnitConversionWrongAnswers.h"
#include "tests/app/learning/LevelMap/ScriptedRandom.h"

namespace {

using Type = UnitConversionGameType;
namespace O = UnitConversionOptions;

TEST(UnitConversionOptionsTest, TimeFallbacks) {
  struct Case {
    std::string correct, target;
    int k;
    std::string fallback;
  };
  for (const Case& c :
       {Case{"420秒", "秒", 0, "415秒"}, Case{"420秒", "秒", 1, "430秒"},
        Case{"420秒", "秒", 2, "405秒"}, Case{"3秒", "秒", 0, "8秒"},  // 3 - 5 is below 1
        Case{"1分15秒", "分钟", 0, "1分10秒"}, Case{"1分15秒", "分钟", 1, "1分25秒"},
        Case{"1分5秒", "分钟", 0, "1分钟"},
        // Whole minutes up to 660: the neighbours of 600 minutes exist.
        Case{"600分钟", "分钟", 0, "599分钟"}, Case{"600分钟", "分钟", 1, "602分钟"},
        Case{"660分钟", "分钟", 1, "658分钟"}, Case{"2分钟", "分钟", 1, "4分钟"},
        Case{"1小时", "小时", 2, "4小时"}, Case{"11小时", "小时", 0, "10小时"},
        Case{"11小时", "小时", 1, "9小时"}, Case{"700秒", "秒", 0, ""}}) {
    EXPECT_EQ(O::TimeFallback(c.correct, c.target, c.k), c.fallback) << c.correct << " k=" << c.k;
  }
}

TEST(UnitConversionOptionsTest, LengthAndWeightFallbacks) {
  struct Case {
    Type type;
    std::string correct, target, source;
    int k;
    std::string fallback;
  };
  for (const Case& c : {Case{Type::Weight, "3千克500克", "千克", "克", 0, "13吨"},
                        Case{Type::Weight, "3000克", "克", "千克", 2, "3030吨"},
                        Case{Type::Length, "3分米", "分米", "厘米", 1, "23毫米"},
                        Case{Type::Length, "250分米", "分米", "米", 0, "260毫米"},
                        Case{Type::Length, "9990毫米", "毫米", "厘米", 0, "9999分米"},
                        Case{Type::Length, "9990毫米", "毫米", "厘米", 3, "9999分米"}}) {
    EXPECT_EQ(O::LengthWeightFallback(c.correct, c.target, c.source, c.type, c.k), c.fallback)
        << c.correct << " k=" << c.k;
  }
}

void ExpectFourDistinctOneRight(const UnitOptions& o, const std::string& correct, Type type) {
  std::set<std::string> texts(o.Texts.begin(), o.Texts.end());
  EXPECT_EQ(texts.size(), 4u);
  EXPECT_EQ(o.Texts[o.CorrectButtonIndex], correct);
  auto amount = UnitConversionUnits::AmountOf(correct, type);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(o.Texts[i].empty());
    if (i != o.CorrectButtonIndex) {
      EXPECT_NE(UnitConversionUnits::AmountOf(o.Texts[i], type), amount) << o.Texts[i];
    }
  }
}

TEST(UnitConversionOptionsTest, RightAnswerSlotAndWrongAnswersInOrder) {
  ScriptedRandom r;
  r.Next = {2};  // the right slot; the generator draws freely
  auto o = O::GenerateOptions("3分米", "分米", "厘米", "30厘米", Type::Length, r);
  EXPECT_EQ(o.CorrectButtonIndex, 2);
  EXPECT_EQ(r.Asked.front(), (std::pair<double, double>{0, 3}));
  ScriptedRandom again;
  again.Next = {2};
  again.Range(0, 3);
  auto wrong = UnitConversionWrongAnswers::GenerateWrongAnswers("3分米", "分米", "厘米", "30厘米",
                                                                Type::Length, again);
  ASSERT_EQ(wrong.size(), 3u);
  EXPECT_EQ((std::vector<std::string>{o.Texts[0], o.Texts[1], o.Texts[3]}), wrong);
  EXPECT_EQ(o.WrongAnswersUsed, 3);
  ExpectFourDistinctOneRight(o, "3分米", Type::Length);
}

TEST(UnitConversionOptionsTest, OneHourTakesItsThirdOptionFromTheFallback) {
  ScriptedRandom r(7);
  r.Next = {0};
  auto o = O::GenerateOptions("1小时", "小时", "分钟", "60分钟", Type::Time, r);
  EXPECT_EQ(o.Texts[0], "1小时");
  EXPECT_EQ(o.WrongAnswersUsed, 2);
  EXPECT_EQ(o.FallbackSlots, 1);
  EXPECT_EQ(o.Texts[3], "4小时");  // k = 2: 1 - 3 is below 1, 1 + 3
  ExpectFourDistinctOneRight(o, "1小时", Type::Time);
}

TEST(UnitConversionOptionsTest, AFallbackThatRepeatsAWrongAnswerIsMadeAgain) {
  // 65秒 -> 1分5秒 with one wrong answer, 1分15秒 (65 + 10); the fallback of k = 1 would be
  // 1分15秒 too, so the slot takes the next counter's 0分50秒, and the last slot 1分25秒.
  ScriptedRandom r;
  r.Next = {0, 0, 4};
  for (int i = 0; i < 49; ++i) r.Next.insert(r.Next.end(), {1, 1});  // g = 1, coin 1: nothing
  auto o = O::GenerateOptions("1分5秒", "分钟", "秒", "65秒", Type::Time, r);
  EXPECT_EQ(o.Texts, (std::array<std::string, 4>{"1分5秒", "1分15秒", "0分50秒", "1分25秒"}));
  EXPECT_EQ(o.WrongAnswersUsed, 1);
  ExpectFourDistinctOneRight(o, "1分5秒", Type::Time);
}

TEST(UnitConversionOptionsTest, ASlotWithoutAnyCandidateIsFilledAfresh) {
  // No wrong answer (every draw adds nothing) and no fallback of its own counter: the slot
  // takes a later counter's, never an empty or repeated text.
  ScriptedRandom r;
  r.Next = {3};
  r.Next.insert(r.Next.end(), 50, 1);
  auto o = O::GenerateOptions("700秒", "秒", "分钟", "700分钟", Type::Time, r);
  EXPECT_EQ(o.FallbackSlots, 3);
  ExpectFourDistinctOneRight(o, "700秒", Type::Time);
  // A target no fallback serves at all ends on the smallest whole amounts.
  ScriptedRandom r2;
  r2.Next = {0};
  r2.Next.insert(r2.Next.end(), 50, 0);
  auto none = O::GenerateOptions("5天", "天", "周", "", Type::Time, r2);
  EXPECT_EQ(none.Texts, (std::array<std::string, 4>{"5天", "0天", "1天", "2天"}));
}

TEST(UnitConversionOptionsTest, NoOtherOptionStandsForTheRightAmount) {
  // 30厘米 -> 3分米: 300毫米 is the same length; 5米 -> 500厘米: 5000毫米 and 50分米 are too.
  struct Case {
    std::string correct, target, source, question;
    std::set<std::string> same;
  };
  for (const Case& c : {Case{"3分米", "分米", "厘米", "30厘米", {"300毫米"}},
                        Case{"500厘米", "厘米", "米", "5米", {"5000毫米", "50分米"}},
                        Case{"250分米", "分米", "米", "25米", {"2500厘米", "25000毫米"}}}) {
    for (unsigned seed = 1; seed <= 300; ++seed) {
      ScriptedRandom r(seed);
      auto o = O::GenerateOptions(c.correct, c.target, c.source, c.question, Type::Length, r);
      for (const auto& t : o.Texts) EXPECT_FALSE(c.same.count(t)) << t << " seed " << seed;
      ExpectFourDistinctOneRight(o, c.correct, Type::Length);
    }
  }
}

}  // namespace
