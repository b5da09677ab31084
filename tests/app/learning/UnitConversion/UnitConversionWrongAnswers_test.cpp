// The wrong answers of the unit conversion game without a scene: reading time texts back,
// the mixed-text test, the amount a text stands for, and what each generator may give for the
// answers a child meets.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "app/learning/UnitConversion/UnitConversionWrongAnswers.h"
#include "tests/app/learning/LevelMap/ScriptedRandom.h"

namespace {

using Type = UnitConversionGameType;
namespace W = UnitConversionWrongAnswers;

// Dropping order and repeats lets a test compare lists as sets, and a set smaller than its list
// shows that a text was offered twice.
std::set<std::string> Set(const std::vector<std::string>& v) {
  return {v.begin(), v.end()};
}

// An empty list counts as a subset, so callers check the list's size as well.
bool Subset(const std::vector<std::string>& got, const std::set<std::string>& allowed) {
  return std::all_of(got.begin(), got.end(), [&](auto& t) { return allowed.count(t) > 0; });
}

// Positions count characters: "two characters after 小时" is the first digit of the minutes, and
// a malformed byte is dropped rather than shifting the scan.
TEST(UnitConversionWrongAnswersTest, ParseTimeAnswer) {
  // Each row gives the hours, minutes and seconds expected. Units the text lacks read as 0, and so
  // does a unit without a number in front, as in 小时 or 秒. Large counts are not carried over: 90分钟
  // stays 90 minutes, not 1 hour 30.
  struct Case {
    std::string text;
    int h, m, s;
  };
  for (const Case& c :
       {Case{"1分15秒", 0, 1, 15}, Case{"420秒", 0, 0, 420}, Case{"2小时", 2, 0, 0},
        Case{"1小时30分钟", 1, 30, 0}, Case{"90分钟", 0, 90, 0}, Case{"7分15秒", 0, 7, 15},
        Case{"10分59秒", 0, 10, 59}, Case{"11小时", 11, 0, 0}, Case{"3小时20分钟", 3, 20, 0},
        Case{"1\xFF小时30分钟", 1, 30, 0}, Case{"", 0, 0, 0}, Case{"小时", 0, 0, 0},
        Case{"秒", 0, 0, 0}}) {
    // Starting at -1, which no row expects, shows up an output that the parser leaves unwritten,
    // even for the empty text.
    int h = -1, m = -1, s = -1;
    W::ParseTimeAnswer(c.text, h, m, s);
    EXPECT_EQ(std::tuple(h, m, s), std::tuple(c.h, c.m, c.s)) << c.text;
  }
}

// In these rows a zero with another digit after it spoils the text wherever it stands: 05分米 fails,
// and so do 105米2分米 and 205厘米. A zero right before the unit is fine, as in 10米5分米 and 20厘米, and
// the empty text passes.
TEST(UnitConversionWrongAnswersTest, MixedTextsWithZeroLedNumbersAreRejected) {
  struct Case {
    std::string text;
    bool valid;
  };
  for (const Case& c :
       {Case{"3米5分米", true}, Case{"1米05分米", false}, Case{"105米2分米", false},
        Case{"10米5分米", true}, Case{"3千克05克", false}, Case{"2吨150千克", true},
        Case{"4千米07米", false}, Case{"205厘米", false}, Case{"20厘米", true}, Case{"", true}}) {
    EXPECT_EQ(W::IsValidMixedAnswer(c.text), c.valid) << c.text;
  }
}

// The parts are summed in 毫米, 克 or 秒: 3米5分米 is 3 x 1000 + 5 x 100 = 3500, and 1小时30分钟 is 3600 +
// 1800 = 5400. A unit of another family, a unit without a number, a number without a unit and an
// empty text give no amount, which differs from an amount of 0.
TEST(UnitConversionWrongAnswersTest, AmountOfATextInTheSmallestUnit) {
  struct Case {
    std::string text;
    Type type;
    std::optional<long long> amount;
  };
  for (const Case& c :
       {Case{"3米5分米", Type::Length, 3500}, Case{"2千米", Type::Length, 2000000},
        Case{"300毫米", Type::Length, 300}, Case{"3分米", Type::Length, 300},
        Case{"3千克500克", Type::Weight, 3500}, Case{"2吨", Type::Weight, 2000000},
        Case{"7分15秒", Type::Time, 435}, Case{"1小时30分钟", Type::Time, 5400},
        Case{"3米", Type::Weight, std::nullopt}, Case{"米", Type::Length, std::nullopt},
        Case{"5", Type::Length, std::nullopt}, Case{"", Type::Time, std::nullopt}}) {
    EXPECT_EQ(UnitConversionUnits::AmountOf(c.text, c.type), c.amount) << c.text;
  }
}

// With only two texts to be found the list never reaches three, so the generator runs through all
// its attempts instead of stopping early.
TEST(UnitConversionWrongAnswersTest, OneHourGivesOnlyTwoAndThreeHours) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    ScriptedRandom r(seed);
    auto got = W::GenerateTimeWrongAnswers("1小时", "小时", "分钟", r);
    EXPECT_EQ(Set(got), (std::set<std::string>{"2小时", "3小时"})) << seed;
    // Leaving out the draws from 0 to 3, exactly 50 remain for every seed. This pins the limit
    // that ends the search when a third answer can't be found.
    EXPECT_EQ(r.Asked.size(),
              50u + std::count(r.Asked.begin(), r.Asked.end(), std::pair<double, double>{0, 3}));
  }
}

TEST(UnitConversionWrongAnswersTest, TimeAnswersStayInTheTargetUnitsForms) {
  struct Case {
    std::string correct, target, source;
    std::set<std::string> allowed;
  };
  // Two sources of candidates are allowed around 420: the fixed offsets of O1, and any whole
  // number from 336 to 504, which is 80% to 120% of 420. The right answer itself is left out of
  // the second.
  std::set<std::string> around420;
  for (int o : W::O1) around420.insert(std::to_string(420 + o) + "秒");
  for (int v = 336; v <= 504; ++v)
    if (v != 420) around420.insert(std::to_string(v) + "秒");
  // These are 75 seconds moved by 5, 10 or 20 either way. 75 - 20 = 55 falls below a minute and is
  // still written with its minutes, as 0分55秒.
  std::set<std::string> around75 = {"0分55秒", "1分5秒",  "1分10秒",
                                    "1分20秒", "1分25秒", "1分35秒"};
  std::set<std::string> around180 = {"177分钟", "178分钟", "179分钟",
                                     "181分钟", "182分钟", "183分钟"};
  for (const Case& c :
       {Case{"420秒", "秒", "分钟", around420}, Case{"1分15秒", "分钟", "秒", around75},
        Case{"180分钟", "分钟", "小时", around180}}) {
    for (unsigned seed = 1; seed <= 30; ++seed) {
      ScriptedRandom r(seed);
      auto got = W::GenerateTimeWrongAnswers(c.correct, c.target, c.source, r);
      EXPECT_EQ(got.size(), 3u) << c.correct;
      EXPECT_EQ(Set(got).size(), got.size());
      EXPECT_TRUE(Subset(got, c.allowed)) << c.correct << " seed " << seed;
    }
  }
}

TEST(UnitConversionWrongAnswersTest, TimeDrawsForTheQuestionsOwnUnitAddNothing) {
  // Every strategy draw is g = 1, whose candidate would be in the question's own unit.
  ScriptedRandom r;
  // One draw is enough for each of the 50 attempts here, as no coin follows g = 1 for a seconds
  // target.
  r.Next.assign(50, 1);
  EXPECT_TRUE(W::GenerateTimeWrongAnswers("420秒", "秒", "分钟", r).empty());
  ScriptedRandom r2;
  r2.Next.assign(100, 1);  // g = 1 and its coin 1: no hours from an hours question
  EXPECT_TRUE(W::GenerateTimeWrongAnswers("180分钟", "分钟", "小时", r2).empty());
  // 50 attempts of two draws each: the coin is drawn even though it adds nothing.
  EXPECT_EQ(r2.Asked.size(), 100u);
}

TEST(UnitConversionWrongAnswersTest, MixedWeightAnswersMoveOnePart) {
  struct Case {
    std::string correct, target, source;
    std::set<std::string> allowed;
  };
  // The small part moves by 50, 100 or 200 and the large part by 1 or 2. In the second row 150 -
  // 200 borrows from the tonnes: 2150 - 200 = 1950, so 1吨950千克. Its large part can't drop by 2, as
  // that would leave 0吨.
  for (const Case& c :
       {Case{"3千克500克",
             "千克",
             "克",
             {"3千克300克", "3千克400克", "3千克450克", "3千克550克", "3千克600克", "3千克700克",
              "1千克500克", "2千克500克", "4千克500克", "5千克500克"}},
        Case{"2吨150千克",
             "吨",
             "千克",
             {"1吨950千克", "2吨50千克", "2吨100千克", "2吨200千克", "2吨250千克", "2吨350千克",
              "1吨150千克", "3吨150千克", "4吨150千克"}}}) {
    // Collecting the answers of all seeds makes the allowed set a lower bound too: a candidate
    // that no seed ever yields fails the test, just as a foreign one does.
    std::set<std::string> seen;
    for (unsigned seed = 1; seed <= 40; ++seed) {
      ScriptedRandom r(seed);
      auto got =
          W::GenerateLengthWeightWrongAnswers(c.correct, c.target, c.source, "", Type::Weight, r);
      ASSERT_EQ(got.size(), 3u);
      EXPECT_EQ(Set(got).size(), 3u);
      EXPECT_TRUE(Subset(got, c.allowed)) << c.correct;
      seen.insert(got.begin(), got.end());
    }
    // The shuffle reaches every candidate.
    EXPECT_EQ(seen, c.allowed) << c.correct;
  }
}

TEST(UnitConversionWrongAnswersTest, WeightWithoutASecondUnitTakesTheGeneralCase) {
  // 3吨200千克 -> 3200千克: the question's 3 with 克 comes first, then the shifted numbers.
  std::set<std::string> general = {"3200克", "320千克", "32千克", "320克", "32克"};
  for (unsigned seed = 1; seed <= 20; ++seed) {
    ScriptedRandom r(seed);
    auto got = W::GenerateLengthWeightWrongAnswers("3200千克", "千克", "吨", "3吨200千克",
                                                   Type::Weight, r);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], "3克");
    // Only the two later answers vary with the seed. They use 3200 with the smaller unit, or 320
    // and 32 (one and two places fewer) with either unit.
    EXPECT_TRUE(general.count(got[1]) && general.count(got[2])) << got[1] << " " << got[2];
  }
}

TEST(UnitConversionWrongAnswersTest, LengthNumbersAreShiftedByPlacesWithoutOffsets) {
  // 5米 -> 500厘米: numbers 5000, 50 and 5; 5000毫米 and 50分米 are 5米 too and never offered.
  std::set<std::string> seen;
  for (unsigned seed = 1; seed <= 200; ++seed) {
    ScriptedRandom r(seed);
    auto got = W::GenerateLengthWeightWrongAnswers("500厘米", "厘米", "米", "5米", Type::Length, r);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], "5毫米");
    for (const auto& t : got) {
      // stoll reads the leading digits and stops at the unit, so it yields the bare number. Any
      // offset, such as 501 or 490, would fail the next check.
      long long n = std::stoll(t);
      EXPECT_TRUE(n == 5 || n == 50 || n == 500 || n == 5000) << t;
      EXPECT_NE(UnitConversionUnits::AmountOf(t, Type::Length), 5000) << t;
      // 米 also ends the names of the other length units, so those four must be ruled out before a
      // text counts as plain 米.
      EXPECT_FALSE(t.ends_with("米") && !t.ends_with("毫米") && !t.ends_with("厘米") &&
                   !t.ends_with("分米") && !t.ends_with("千米"))
          << t << " is in the question's unit";
    }
    // The first answer is the same for every seed and was checked above, so only the shuffled ones
    // are collected.
    seen.insert(got.begin() + 1, got.end());
  }
  EXPECT_FALSE(seen.count("5000毫米"));
  EXPECT_FALSE(seen.count("50分米"));
  // One text shifts the number and keeps the target's unit, the other keeps 500 and changes the
  // unit, so both kinds of mistake are reached.
  EXPECT_TRUE(seen.count("5000厘米"));
  EXPECT_TRUE(seen.count("500千米"));
}

TEST(UnitConversionWrongAnswersTest, MixedLengthCandidatesFromTheQuestion) {
  // 25米 -> 250分米: 2米5厘米, 25厘米 and (an even 2 halved) 1米1厘米 from the question's 25.
  ScriptedRandom r;
  auto got = W::GenerateLengthWeightWrongAnswers("250分米", "分米", "米", "25米", Type::Length, r);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0], "2米5厘米");
  EXPECT_EQ(got[1], "25厘米");
  EXPECT_EQ(got[2], "1米1厘米");
  // 46分米 -> 460厘米, with 毫米 below the target.
  ScriptedRandom r2;
  // The digits of 46 are split over the question's unit and 毫米, then 46 is kept whole, then the
  // even 4 is halved to 2 and used for both parts. The order matters to this comparison.
  got = W::GenerateLengthWeightWrongAnswers("460厘米", "厘米", "分米", "46分米", Type::Length, r2);
  EXPECT_EQ(got, (std::vector<std::string>{"4分米6毫米", "46毫米", "2分米2毫米"}));
}

TEST(UnitConversionWrongAnswersTest, NoListHoldsTheRightAnswerOrATextTwice) {
  struct Case {
    Type type;
    std::string correct, target, source, question;
  };
  for (const Case& c : {Case{Type::Length, "3分米", "分米", "厘米", "30厘米"},
                        Case{Type::Length, "9000米", "米", "千米", "9千米"},
                        Case{Type::Weight, "4千克", "千克", "克", "4000克"},
                        Case{Type::Weight, "6005克", "克", "千克", "6千克5克"},
                        Case{Type::Time, "2小时", "小时", "分钟", "120分钟"},
                        Case{Type::Time, "435秒", "秒", "分钟", "7分15秒"}}) {
    // Comparing amounts catches what comparing texts can't: for 3分米 the amount is 300, so 300毫米 is
    // barred as well, though it reads differently.
    auto right = UnitConversionUnits::AmountOf(c.correct, c.type);
    for (unsigned seed = 1; seed <= 50; ++seed) {
      ScriptedRandom r(seed);
      auto got = W::GenerateWrongAnswers(c.correct, c.target, c.source, c.question, c.type, r);
      // Fewer than three is allowed, since an answer may have too few candidates; the options then
      // fill up from the fallbacks.
      EXPECT_LE(got.size(), 3u);
      EXPECT_EQ(Set(got).size(), got.size());
      for (const auto& t : got) {
        EXPECT_NE(t, c.correct);
        EXPECT_NE(UnitConversionUnits::AmountOf(t, c.type), right) << t << " for " << c.correct;
      }
    }
  }
}

}  // namespace
