// The rows of the app's portrait pages keep the 48 units of margin at both screen edges, laid out
// as the app lays them out at its reference size (one unit a pixel).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/LaidOutScene.h"

namespace {

constexpr float kMargin = 48;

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

using layouttest::BoxOf;
using PageMarginsTest = layouttest::LaidOutScene<Row>;

TEST_P(PageMarginsTest, TheRowKeepsTheScreenMarginOnBothSides) {
  const Row& row = GetParam();
  ASSERT_TRUE(Load(row.scene));
  engine::GameObject* left = driver.Find(row.left);
  engine::GameObject* right = driver.Find(row.right);
  ASSERT_TRUE(left && right);
  EXPECT_NEAR(BoxOf(*left).left, kMargin, 0.5f) << row.left;
  EXPECT_NEAR(kWidth - BoxOf(*right).right, kMargin, 0.5f) << row.right;
}

std::string RowName(const ::testing::TestParamInfo<Row>& info) {
  std::string s = std::string(info.param.scene);
  s = s.substr(0, s.find('/')) + "_" + std::to_string(info.index);
  return s;
}

INSTANTIATE_TEST_SUITE_P(PortraitPages, PageMarginsTest, ::testing::ValuesIn(kRows), RowName);

}  // namespace
