// The built-in nickname list: how its text splits, and that a draw never gives an empty name.
#include <gtest/gtest.h>

#include <set>

#include "app/pages/PersonalCenter/NickNameList.h"
#include "engine/core/Random.h"

namespace {

// Splits sample texts and draws from a list built by FromText, whose result is tested before its
// value is used.
TEST(NickNameList, SplitsAtCommasAndDropsEmptyPieces) {
  struct Case {
    std::string text;
    std::vector<std::string> want;
  } cases[] = {
      {"小星星,彩虹糖", {"小星星", "彩虹糖"}},
      {"小星星,彩虹糖,", {"小星星", "彩虹糖"}},
      {"小星星,,彩虹糖\n", {"小星星", "彩虹糖"}},
      {" 小星星 ,\t彩虹糖\r\n", {"小星星", "彩虹糖"}},
      {",", {}},
      {"", {}},
      {"一个名字", {"一个名字"}},
  };
  for (const auto& c : cases) EXPECT_EQ(NickNameList::Split(c.text), c.want) << c.text;
}

TEST(NickNameList, DrawsEveryNameAndNeverAnEmptyOne) {
  auto list = NickNameList::FromText("甲,乙,丙,");
  ASSERT_TRUE(list);
  // The fixed seed makes the draws repeatable, and 200 of them leave practically no chance of
  // missing one of three names.
  engine::Random::Seed(7);
  std::set<std::string> drawn;
  for (int i = 0; i < 200; ++i) {
    auto name = list.Value().Pick();
    ASSERT_TRUE(name);
    ASSERT_FALSE(name->empty());
    drawn.insert(*name);
  }
  EXPECT_EQ(drawn, (std::set<std::string>{"甲", "乙", "丙"}));
  // A list without names has nothing to draw, so Pick returns an empty result.
  EXPECT_FALSE(NickNameList{}.Pick());
}

}  // namespace
