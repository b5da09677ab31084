// The rows of the app's portrait pages keep the 48 units of margin at both screen edges, laid out
// as the app lays them out at its reference size (one unit a pixel).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/framework/config/GameStatic.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/testing/Driver.h"
#include "tests/support/BuildPaths.h"

namespace {

constexpr float kMargin = 48;
constexpr float kWidth = 1100;

struct Row {
  const char* scene;  // under content/packages
  const char* left;   // the row's leftmost object
  const char* right;  // and its rightmost one
};

const Row kRows[] = {
    {"ClassicCase/Native/Nat_0/ClassicCase/ClassicCase.scene.json", "Canvas/ClassicCase/Amblyopia",
     "Canvas/ClassicCase/Screening"},
    {"ClassicCase/Native/Nat_0/ClassicCase/ClassicCase.scene.json",
     "Canvas/ClassicCase/AmblyopiaList", "Canvas/ClassicCase/AmblyopiaList"},
    {"EyeCare/Native/Nat_0/EyeCare/EyeCare.scene.json", "Canvas/Banner", "Canvas/Banner"},
    {"EyeCare/Native/Nat_0/EyeCare/EyeCare.scene.json", "Canvas/Entries", "Canvas/Entries"},
    {"HomePage/Native/Nat_0/HomePage/HomePage.scene.json", "Canvas/HomePage/Entries",
     "Canvas/HomePage/Entries"},
    {"Specialteam/Native/Nat_0/Specialteam/Specialteam.scene.json", "Canvas/Specialteam/Entries",
     "Canvas/Specialteam/Entries"},
    {"PersonalCenter/Native/Nat_0/PersonalCenter/PersonalCenter.scene.json",
     "Canvas/PersonalCenter/Menu/Password", "Canvas/PersonalCenter/Menu/Password"},
};

float Left(const engine::GameObject& g) {
  float x = g.Rect.WorldCorners[0].x;
  for (const auto& c : g.Rect.WorldCorners) x = std::min(x, c.x);
  return x;
}
float Right(const engine::GameObject& g) {
  float x = g.Rect.WorldCorners[0].x;
  for (const auto& c : g.Rect.WorldCorners) x = std::max(x, c.x);
  return x;
}

class PageMarginsTest : public ::testing::TestWithParam<Row> {
 protected:
  PageMarginsTest() {
    engine::Screen::Reset();
    engine::Screen::SetResolution(static_cast<int>(kWidth), 1624);
    GameStatic::ResetForTests();
  }
  ~PageMarginsTest() override {
    GameStatic::ResetForTests();
    engine::Screen::Reset();
  }
  engine::Driver driver;
};

TEST_P(PageMarginsTest, TheRowKeepsTheScreenMarginOnBothSides) {
  const Row& row = GetParam();
  auto r = driver.LoadScene(buildpaths::SourceDir() + "/content/packages/" + row.scene);
  ASSERT_TRUE(r) << r.ErrorText();
  driver.RunFrames(2);
  engine::GameObject* left = driver.Find(row.left);
  engine::GameObject* right = driver.Find(row.right);
  ASSERT_TRUE(left && right);
  EXPECT_NEAR(Left(*left), kMargin, 0.5f) << row.left;
  EXPECT_NEAR(kWidth - Right(*right), kMargin, 0.5f) << row.right;
}

std::string RowName(const ::testing::TestParamInfo<Row>& info) {
  std::string s = std::string(info.param.scene);
  s = s.substr(0, s.find('/')) + "_" + std::to_string(info.index);
  return s;
}

INSTANTIATE_TEST_SUITE_P(PortraitPages, PageMarginsTest, ::testing::ValuesIn(kRows), RowName);

}  // namespace
