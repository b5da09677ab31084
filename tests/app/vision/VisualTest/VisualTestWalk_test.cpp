// The level walk of the acuity test as answer sequences: which optotypes (level, row) are shown,
// where the run ends and what it reports; and the level table's data rules.
#include <gtest/gtest.h>
#include "tests/support/BuildPaths.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/vision/Calibration/VisionRecords.h"
#include "app/vision/VisualTest/VisualTestData.h"
#include "app/vision/VisualTest/VisualTestResult.h"
#include "app/vision/VisualTest/VisualTestWalk.h"

namespace {

using Shown = std::vector<std::pair<int, int>>;  // (level, row) of each optotype drawn

struct Outcome {
  Shown shown;
  int passed = -2;  // the last level passed (-1: below the first level)
};

// Runs a sequence of answers: 'R' right, 'W' wrong, 'C' cannot see. Each answer goes to the E
// on screen (direction 2 here; a wrong answer names direction 0).
Outcome Walk(const std::string& answers, int levels) {
  VisualTestWalk w;
  Outcome o;
  o.shown.push_back({0, 0});
  for (char a : answers) {
    int dir = a == 'R' ? 2 : a == 'W' ? 0 : VisualTestWalk::CannotSee;
    VisualTestWalk::Step step = w.Answer(dir, 2, levels);
    if (step == VisualTestWalk::Step::Over) {
      o.passed = w.PassedLevel();
      return o;
    }
    o.shown.push_back({w.currentIndex, w.rowIndex});
  }
  return o;
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(VisualTestWalkTest, AnswerSequencesToOptotypesAndResult) {
  const int n = 14;
  struct Case {
    std::string name, answers;
    Shown shown;  // empty: not checked
    int passed;
  } cases[] = {
      {"right-right at every level", Repeat("RR", n), {}, n - 1},
      {"wrong-wrong at the first level", "WW", {{0, 0}, {0, 1}}, -1},
      {"cannot see at level 0", "C", {{0, 0}}, -1},
      {"right-wrong-wrong at level 3",
       Repeat("RR", 3) + "RWW",
       {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 0}, {3, 1}, {3, 2}},
       2},
      {"wrong-right-right at level 3 passes it", Repeat("RR", 3) + "WRR" + "WW", {}, 3},
      {"right-wrong-right passes",
       "RWR"
       "WW",
       {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}},
       0},
      {"cannot see at level 5", Repeat("RR", 5) + "C", {}, 4},
      {"cannot see after a wrong answer", "WC", {{0, 0}, {0, 1}}, -1},
  };
  for (const Case& c : cases) {
    Outcome o = Walk(c.answers, n);
    EXPECT_EQ(o.passed, c.passed) << c.name;
    if (!c.shown.empty()) {
      EXPECT_EQ(o.shown, c.shown) << c.name;
    }
  }
}

TEST(VisualTestWalkTest, EveryLevelShowsTwoOptotypesWhenAllAreRight) {
  Outcome o = Walk(Repeat("RR", 14), 14);
  ASSERT_EQ(o.shown.size(), 28u);
  for (int level = 0; level < 14; ++level) {
    EXPECT_EQ(o.shown[level * 2], std::make_pair(level, 0));
    EXPECT_EQ(o.shown[level * 2 + 1], std::make_pair(level, 1));
  }
}

TEST(VisualTestWalkTest, ResultValueTextAndKey) {
  // What the result page shows and stores for a run: below the first level keeps the float key
  // format with the value 0.
  struct Case {
    float value;
    const char* text;
  } cases[] = {{VisualTestResult::BelowFirstLevel, "低于4"},
               {4.0f, "4"},
               {4.3f, "4.3"},
               {5.3f, "5.3"},
               {3.9f, "低于4"}};
  for (const Case& c : cases) EXPECT_EQ(VisualTestResult::MarkText(c.value, 4.0f), c.text);
  EXPECT_EQ(VisualTestResult::Key(0), "0VisualTestLastIndex");
  EXPECT_EQ(VisualTestResult::Key(1), "1VisualTestLastIndex");
}

TEST(VisualTestDataTest, LevelTableRules) {
  auto ok = VisualTestData::FromJson(nlohmann::ordered_json::parse(
      R"({"VisualTestDataList": [{"Value": 4.0, "Multiple": [72.72]},
                                 {"Value": 4.1, "Multiple": [60, 58, 56]}]})"));
  ASSERT_TRUE(ok.Ok()) << ok.ErrorText();
  const VisualTestData& d = ok.Value();
  EXPECT_EQ(d.Count(), 2);
  // One multiple serves every row; beyond the list the last one holds.
  for (int row = 0; row < 3; ++row) EXPECT_FLOAT_EQ(d.GetMultiple(0, row), 72.72f);
  EXPECT_FLOAT_EQ(d.GetMultiple(1, 1), 58);
  EXPECT_FLOAT_EQ(d.GetMultiple(1, 5), 56);
  EXPECT_EQ(d.GetMultiple(2, 0), 0);

  const char* refused[] = {R"({"VisualTestDataList": []})",
                           R"({})",
                           R"([])",
                           R"({"VisualTestDataList": [{"Value": 4.0, "Multiple": []}]})",
                           R"({"VisualTestDataList": [{"Value": 4.0}]})",
                           R"({"VisualTestDataList": [{"Value": 4.0, "Multiple": [0]}]})",
                           R"({"VisualTestDataList": [{"Multiple": [3]}]})"};
  for (const char* text : refused)
    EXPECT_FALSE(VisualTestData::FromJson(nlohmann::ordered_json::parse(text)).Ok()) << text;
}

TEST(VisualTestDataTest, ShippedTableIsTheLogarithmicChart) {
  auto data = VisualTestData::Load(
      "VisualTestData",
      buildpaths::TestDir() +
          "/../content/packages/VisualTest/Other/Othe_0/VisualTest/VisualTest.scene.json");
  ASSERT_TRUE(data.Ok()) << data.ErrorText();
  ASSERT_EQ(data.Value().Count(), 14);
  for (int i = 0; i < 14; ++i) {
    const VisualTestDat& level = data.Value().VisualTestDataList[i];
    EXPECT_NEAR(level.Value, 4.0 + i * 0.1, 1e-4);
    // 7.27 mm at 5 m for decimal 1.0 (5.0), a factor 10^0.1 per row, largest first.
    EXPECT_NEAR(level.Multiple[0], 7.272 * std::pow(10.0, (50 - (40 + i)) / 10.0),
                level.Multiple[0] * 0.001);
  }
}

TEST(VisualTestRecordTest, YearIndexIsClampedToTheOptions) {
  struct Case {
    int year, options, index;
  } cases[] = {{2025, 6, 0}, {2027, 6, 2}, {2030, 6, 5}, {2031, 6, 5},
               {2024, 6, 0}, {2026, 1, 0}, {2026, 0, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(VisionRecords::YearIndex(c.year, c.options), c.index) << c.year << "/" << c.options;
}

}  // namespace
