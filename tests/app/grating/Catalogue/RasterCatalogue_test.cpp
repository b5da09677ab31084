// The grating catalogue: the list text as it parses (line ends, extra fields, malformed lines),
// lookups by name with the default grating as the answer for a name no line has, random draws,
// and the catalogue asset's groups and glow-ball sets.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/framework/tools/Singleton.h"
#include "app/grating/RasterAllManager.h"
#include "app/grating/RasterListText.h"
#include "app/grating/RasterTypeConfig.h"
#include "engine/core/Random.h"
#include "tests/app/grating/Catalogue/LogLines.h"

namespace gratingtest {
namespace {

// Covers the way from list text to gratings: parsing, lookup by name, random draws, stored
// descriptions and the JSON catalogue. This struct holds the expected fields of one parsed line,
// and ExpectLines compares a whole result with a list of them. Parser tests call Parse directly;
// manager tests load their own short text through InitOldAllRaster, with singletons reset around
// each test. Malformed input is judged by what is kept and by the number of warnings.
struct Line {
  std::string CNName, Name;
  int Type;
  float Speed;
};

void ExpectLines(const std::vector<RasterReceiveData>& got, const std::vector<Line>& want) {
  // The sizes must match before the loop indexes both lists. A failed ASSERT leaves only this
  // helper, so the calling test goes on with its next check.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].RasterCNName, want[i].CNName);
    EXPECT_EQ(got[i].RasterName, want[i].Name);
    EXPECT_EQ(got[i].RasterTypeID, want[i].Type);
    EXPECT_FLOAT_EQ(got[i].RasterSpeed, want[i].Speed);
  }
}

// Bad lines are dropped one by one and the rest keep their order. Text after the last line feed
// counts as a line even when empty, so a trailing line feed and a wholly empty text each cost one
// warning. Fields past the fourth are ignored silently: 1,2,5 reads as type 1 and speed 2, with
// the 5 left over and no warning.
TEST(RasterListText, ParsesEveryWellFormedLineAndLeavesOutTheRestWithAWarning) {
  struct Case {
    const char* What;
    std::string Text;
    std::vector<Line> Want;
    size_t Warnings;
  };
  const std::vector<Case> cases = {
      {"plain lines", "甲,a,0,100\n乙,b,5,30.5", {{"甲", "a", 0, 100}, {"乙", "b", 5, 30.5f}}, 0},
      {"CR LF line ends",
       "甲,a,0,100\r\n乙,b,4,2.5\r\n丙,c,1,7",
       {{"甲", "a", 0, 100}, {"乙", "b", 4, 2.5f}, {"丙", "c", 1, 7}},
       0},
      {"fields after the fourth", "甲,a,2,100,extra,more\r", {{"甲", "a", 2, 100}}, 0},
      {"white space around numbers", "甲,a, 3 ,\t250 ", {{"甲", "a", 3, 250}}, 0},
      {"a trailing line feed", "甲,a,0,100\n", {{"甲", "a", 0, 100}}, 1},
      {"an empty line inside",
       "甲,a,0,100\n\n乙,b,1,5",
       {{"甲", "a", 0, 100}, {"乙", "b", 1, 5}},
       1},
      {"three fields", "甲,a,0\n乙,b,1,5", {{"乙", "b", 1, 5}}, 1},
      {"a type that is no number", "甲,a,left,100\n乙,b,1,5", {{"乙", "b", 1, 5}}, 1},
      {"a type with a fraction", "甲,a,1.5,100", {}, 1},
      {"a speed with a comma for the point", "甲,a,1,2,5", {{"甲", "a", 1, 2}}, 0},
      {"a speed that is no number", "甲,a,1,fast", {}, 1},
      {"a speed with trailing letters", "甲,a,1,100px", {}, 1},
      {"an empty type", "甲,a,,100", {}, 1},
      {"an empty name", ",a,1,100\n甲,,1,100", {}, 2},
      {"nothing at all", "", {}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    // A new recorder for each case, so the count belongs to this text alone.
    LogLines log;
    ExpectLines(RasterListText::Parse(c.Text), c.Want);
    EXPECT_EQ(log.Warnings.size(), c.Warnings);
  }
}

TEST(RasterListText, AWarningNamesTheLineItLeavesOut) {
  LogLines log;
  RasterListText::Parse("甲,a,0,100\n乙,b,x,5");
  ASSERT_EQ(log.Warnings.size(), 1u);
  EXPECT_NE(log.Warnings[0].find("line 2"), std::string::npos) << log.Warnings[0];
}

class RasterAllManagerTest : public ::testing::Test {
 protected:
  // The manager is shared by the whole process; without the reset, a list or description from one
  // test would still be there in the next.
  void SetUp() override { SingletonResets::ResetAllForTests(); }
  void TearDown() override { SingletonResets::ResetAllForTests(); }
  RasterAllManager& M() { return RasterAllManager::GetInstance(); }
};

// Names are compared exactly: no trimming, no prefix match and no change of case. Of the two lines
// with the same name the first wins, so its picture is first and not second. A miss is not an
// error but gives the default grating.
TEST_F(RasterAllManagerTest, LookupsTakeTheFirstExactNameAndElseTheDefaultGrating) {
  M().InitOldAllRaster("光栅甲,first,0,100\n光栅乙,b,1,5\n光栅甲,second,2,250");
  struct Case {
    const char* Name;
    const char* Picture;
  };
  const Case cases[] = {
      {"光栅甲", "first"},
      {"光栅乙", "b"},
      {"光栅甲 ", "minuteness_outerglowball_whiteandredandblue"},
      {" 光栅乙", "minuteness_outerglowball_whiteandredandblue"},
      {"光栅", "minuteness_outerglowball_whiteandredandblue"},
      {"", "minuteness_outerglowball_whiteandredandblue"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(M().FindCNNameRaster(c.Name).RasterName, c.Picture);
  }
  // The other fields of the fallback: a caller that asks for an unknown name gets a complete
  // grating with type and speed.
  RasterReceiveData d = M().FindCNNameRaster("nobody");
  EXPECT_EQ(d.RasterCNName, "超细光球白底红蓝球光栅向左运动慢");
  EXPECT_EQ(d.RasterTypeID, 2);
  EXPECT_FLOAT_EQ(d.RasterSpeed, 100);
  M().InitOldAllRaster("Latin,lower,0,1");
  EXPECT_EQ(M().FindCNNameRaster("latin").RasterName,
            "minuteness_outerglowball_whiteandredandblue");
  EXPECT_EQ(M().FindCNNameRaster("Latin").RasterName, "lower");
}

TEST_F(RasterAllManagerTest, ASecondParseReplacesTheList) {
  M().InitOldAllRaster("甲,a,0,100\n乙,b,1,5");
  M().InitOldAllRaster("丙,c,2,7");
  ASSERT_EQ(M().RasterReceiveDatas().size(), 1u);
  EXPECT_EQ(M().RasterReceiveDatas()[0].RasterCNName, "丙");
  EXPECT_EQ(M().FindCNNameRaster("甲").RasterName, "minuteness_outerglowball_whiteandredandblue");
  // An empty text is also a parse: it clears the list instead of keeping the old one.
  M().InitOldAllRaster("");
  EXPECT_FALSE(M().IsOldAllRaster());
}

TEST_F(RasterAllManagerTest, RandomDrawsCoverTheListAndAnEmptyListGivesFreshDefaults) {
  RasterReceiveData a = M().RandomRaster();
  // With no list loaded, a draw gives the default grating. Changing the one received must not show
  // in the next draw.
  a.RasterName = "changed";
  EXPECT_EQ(M().RandomRaster().RasterName, "minuteness_outerglowball_whiteandredandblue");

  M().InitOldAllRaster("甲,a,0,100\n乙,b,1,5\n丙,c,2,7");
  // The fixed seed makes the draws repeatable. With even odds, the chance that 200 draws miss a
  // given one of three gratings is (2/3)^200, practically zero.
  engine::Random::Seed(7);
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) seen.insert(M().RandomRaster().RasterName);
  EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c"}));

  std::set<std::string> names;
  // These names come from a fixed set of five, not from the loaded list, which holds only three
  // other names.
  for (int i = 0; i < 200; ++i) names.insert(RasterAllManager::RandomRasterCNName());
  EXPECT_EQ(names, (std::set<std::string>{"螺旋黑白光栅顺时运动慢", "蚊香红黑光栅逆时运动慢",
                                          "蚊香红绿光栅逆时运动慢", "波纹红蓝光栅顺时运动慢",
                                          "波纹红白蓝光栅顺时运动慢"}));
}

TEST_F(RasterAllManagerTest, DescriptionsAreHeldUnderTheCurrentGratingName) {
  GameStatic::RasterCNName = "甲";
  EXPECT_FALSE(M().IsRasterJson());
  M().AddRasterJson("{\"a\":1}");
  // value_or keeps a missing description a plain failed comparison instead of a read of an empty
  // optional.
  EXPECT_EQ(M().IsRasterJson().value_or(""), "{\"a\":1}");
  GameStatic::RasterCNName = "乙";
  EXPECT_FALSE(M().IsRasterJson());
  M().InitOldAllRaster("甲,a,0,100");
  // The name goes back to the one that had a description, and a list was loaded just before;
  // otherwise both checks after ClearRaster would hold even if it did nothing.
  GameStatic::RasterCNName = "甲";
  M().ClearRaster();
  EXPECT_FALSE(M().IsRasterJson());
  EXPECT_FALSE(M().IsOldAllRaster());
  // The current name is static state that this test changed, so it is reset for the tests that
  // follow.
  GameStatic::ResetForTests();
}

// A bad grating costs only itself, but a group without a text name is dropped whole, and so is a
// glow-ball set with one bad picture name. A group with an empty list is kept.
TEST(RasterTypeConfig, MalformedEntriesAreLeftOutAndTheRestIsKept) {
  auto json = nlohmann::ordered_json::parse(R"({
    "OldRasterOrderConfigs": [
      {"Name": "甲光栅组合", "OldRasterConfigs": [
        {"Name": "ok", "RasterName": "a", "Type": 2, "Speed": 100, "Timer": 5},
        {"Name": "no picture", "Type": 2, "Speed": 100, "Timer": 5},
        {"Name": "bad type", "RasterName": "b", "Type": 9, "Speed": 100, "Timer": 5},
        {"Name": "text type", "RasterName": "b", "Type": "Left", "Speed": 100, "Timer": 5},
        {"Name": "no timer", "RasterName": "c", "Type": 1, "Speed": 100}
      ]},
      {"Name": 3, "OldRasterConfigs": []},
      {"Name": "乙光栅组合", "OldRasterConfigs": []}
    ],
    "OutergBallConfigs": [
      {"Name": "outerglowball_x", "RasterNames": ["p", "q"]},
      {"Name": "outerglowball_y", "RasterNames": ["p", 4]},
      {"RasterNames": ["p"]}
    ]
  })");
  LogLines log;
  auto c = RasterTypeConfig::FromJson(json);
  ASSERT_TRUE(c.Ok()) << c.ErrorText();
  ASSERT_EQ(c.Value().OldRasterOrderConfigs.size(), 2u);
  // The group with the numeric name is gone, so the third group in the text is now at index 1.
  const auto& first = c.Value().OldRasterOrderConfigs[0];
  ASSERT_EQ(first.OldRasterConfigs.size(), 1u);
  EXPECT_EQ(first.OldRasterConfigs[0].RasterName, "a");
  EXPECT_EQ(first.OldRasterConfigs[0].Type, SportsType::Left);
  EXPECT_FLOAT_EQ(first.OldRasterConfigs[0].Timer, 5);
  EXPECT_TRUE(c.Value().OldRasterOrderConfigs[1].OldRasterConfigs.empty());
  ASSERT_EQ(c.Value().OutergBallConfigs.size(), 1u);
  EXPECT_EQ(c.Value().OutergBallConfigs[0].RasterNames, (std::vector<std::string>{"p", "q"}));
  // Four gratings, one group and two glow-ball sets are left out, with one warning each: 4 + 1 + 2
  // = 7.
  EXPECT_EQ(log.Warnings.size(), 7u);
  // Only a wrong top level, here an array, makes the whole catalogue fail.
  EXPECT_FALSE(RasterTypeConfig::FromJson(nlohmann::ordered_json::array()).Ok());
}

}  // namespace
}  // namespace gratingtest
