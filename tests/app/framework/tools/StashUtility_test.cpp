// The two shuffles: what callers rely on (who ends last, what happens to the input) and that the
// other positions are really drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "app/framework/tools/StashUtility.h"
#include "engine/core/Random.h"

namespace {
using St = UtilityTool::StashUtility;

std::vector<int> Iota(int n) {
  std::vector<int> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = i;
  return v;
}

TEST(StashUtility, RandomSortAKeepsTheLastItemLastAndEmptiesItsInput) {
  engine::Random::Seed(7);
  for (int n : {3, 5, 9}) {
    std::set<std::vector<int>> seen;
    for (int round = 0; round < 400; ++round) {
      std::vector<int> input = Iota(n);
      auto out = St::RandomSortA(input);
      EXPECT_TRUE(input.empty());
      ASSERT_EQ(out.size(), static_cast<size_t>(n));
      EXPECT_EQ(out.back(), n - 1);
      EXPECT_TRUE(std::is_permutation(out.begin(), out.end(), Iota(n).begin()));
      seen.insert(out);
    }
    // The items before the last are really shuffled: for three items both orders of 0 and 1.
    EXPECT_GE(seen.size(), n == 3 ? 2u : 20u) << n;
  }
}

TEST(StashUtility, RandomSortASmallLists) {
  std::vector<std::string> none;
  EXPECT_TRUE(St::RandomSortA(none).empty());
  std::vector<std::string> one = {"only"};
  EXPECT_EQ(St::RandomSortA(one), std::vector<std::string>{"only"});
  EXPECT_TRUE(one.empty());
  for (int i = 0; i < 50; ++i) {
    std::vector<std::string> two = {"first", "second"};
    EXPECT_EQ(St::RandomSortA(two), (std::vector<std::string>{"first", "second"}));
  }
}

TEST(StashUtility, RandomSortAFinishesWithEqualItems) {
  engine::Random::Seed(3);
  std::vector<std::string> pictures = {"e.png", "e.png", "c.png", "e.png", "last.png"};
  auto out = St::RandomSortA(pictures);
  ASSERT_EQ(out.size(), 5u);
  EXPECT_EQ(std::count(out.begin(), out.end(), "e.png"), 3);
  EXPECT_EQ(out.back(), "last.png");
  std::vector<int> same(6, 4);
  EXPECT_EQ(St::RandomSortA(same), std::vector<int>(6, 4));
}

TEST(StashUtility, RandomSortBPutsTheFirstItemLastAndLeavesItsInput) {
  engine::Random::Seed(11);
  const std::vector<int> input = Iota(4);
  std::map<std::vector<int>, int> counts;
  for (int round = 0; round < 1200; ++round) {
    auto out = St::RandomSortB(input);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out.back(), 0);
    EXPECT_TRUE(std::is_permutation(out.begin(), out.end(), input.begin()));
    ++counts[out];
  }
  EXPECT_EQ(input, Iota(4));
  // Items 1, 2 and 3 take each of their 6 orders, each about a sixth of the time.
  ASSERT_EQ(counts.size(), 6u);
  for (auto& [order, n] : counts) EXPECT_GT(n, 120) << "an order drawn too rarely";
  EXPECT_TRUE(St::RandomSortB(std::vector<int>{}).empty());
  EXPECT_EQ(St::RandomSortB(std::vector<int>{5}), std::vector<int>{5});
}

}  // namespace
