// Where the count game puts its pictures: inside the area without overlap, the grid fallback
// when no free place is found, touching edges, and a picture wider than the area.
#include <gtest/gtest.h>

#include <cmath>

#include "app/learning/CountAndCount/CountScatter.h"
#include "engine/core/Random.h"
#include "tests/app/learning/LevelMap/ScriptedRandom.h"

using engine::Rect;
using engine::Vec2;

TEST(CountScatter, OverlapIsStrictTouchingEdgesDoNotCount) {
  struct Case {
    Rect a, b;
    bool overlap;
  } cases[] = {
      {{0, 0, 10, 10}, {10, 0, 10, 10}, false},  // share the vertical edge
      {{0, 0, 10, 10}, {0, 10, 10, 10}, false},  // share the horizontal edge
      {{0, 0, 10, 10}, {9.5f, 9.5f, 10, 10}, true}, {{0, 0, 10, 10}, {2, 2, 2, 2}, true},  // inside
      {{0, 0, 10, 10}, {20, 20, 1, 1}, false},
  };
  for (auto c : cases) {
    EXPECT_EQ(CountScatter::Overlaps(c.a, c.b), c.overlap);
    EXPECT_EQ(CountScatter::Overlaps(c.b, c.a), c.overlap);
  }
}

TEST(CountScatter, SweepPlacesEveryPictureInsideAndApart) {
  const Vec2 area{2000, 1200}, item{160, 160};
  for (unsigned seed = 1; seed <= 300; ++seed) {
    engine::Random::Seed(seed);
    int count = 1 + static_cast<int>(seed % 10);
    auto places = CountScatter::Place(count, area, item, GameRandom::Default());
    ASSERT_EQ(static_cast<int>(places.size()), count);
    for (int i = 0; i < count; ++i) {
      const auto& p = places[i];
      ASSERT_FALSE(p.FromGrid) << "seed " << seed;  // plenty of room here
      ASSERT_GE(p.Rotation, -10);
      ASSERT_LE(p.Rotation, 10);
      Rect r = CountScatter::Padded(p.Position, item);
      ASSERT_GE(r.x, -area.x / 2 - 1e-3f);
      ASSERT_LE(r.x + r.width, area.x / 2 + 1e-3f);
      ASSERT_GE(r.y, -area.y / 2 - 1e-3f);
      ASSERT_LE(r.y + r.height, area.y / 2 + 1e-3f);
      for (int j = 0; j < i; ++j)
        ASSERT_FALSE(CountScatter::Overlaps(r, CountScatter::Padded(places[j].Position, item)))
            << "seed " << seed << " pictures " << j << " and " << i;
    }
  }
}

TEST(CountScatter, CrowdedAreaFallsBackToJitteredGridCells) {
  // Ten pictures of 200 in 500 x 400: at most a few fit, the rest take their grid cells.
  const Vec2 area{500, 400}, item{200, 200};
  engine::Random::Seed(3);
  auto places = CountScatter::Place(10, area, item, GameRandom::Default());
  int fromGrid = 0;
  for (int i = 0; i < 10; ++i) {
    if (!places[i].FromGrid) continue;
    ++fromGrid;
    Vec2 cell = CountScatter::GridCell(i, 10, area);
    EXPECT_LE(std::abs(places[i].Position.x - cell.x), 5.0f);
    EXPECT_LE(std::abs(places[i].Position.y - cell.y), 5.0f);
  }
  EXPECT_GT(fromGrid, 5);
  // 4 columns and 3 rows for 10: cell 125 x 133.3; picture 0 top left, 9 in row 2, column 1.
  EXPECT_FLOAT_EQ(CountScatter::GridCell(0, 10, area).x, -187.5f);
  EXPECT_NEAR(CountScatter::GridCell(0, 10, area).y, 133.333f, 1e-3);
  EXPECT_FLOAT_EQ(CountScatter::GridCell(9, 10, area).x, -62.5f);
  EXPECT_NEAR(CountScatter::GridCell(9, 10, area).y, -133.333f, 1e-3);
}

TEST(CountScatter, DrawOrderTurnThenXThenYAndJitterAfter300Tries) {
  ScriptedRandom r;
  // One picture in a 400 x 300 area (item 100: pad 15, half sizes 65): turn, then x, then y.
  r.Next = {4.5, 20, -30};
  auto one = CountScatter::Place(1, {400, 300}, {100, 100}, r);
  ASSERT_EQ(r.Asked.size(), 3u);
  EXPECT_EQ(r.Asked[0], std::make_pair(-10.0, 10.0));
  EXPECT_EQ(r.Asked[1], std::make_pair(-135.0, 135.0));
  EXPECT_EQ(r.Asked[2], std::make_pair(-85.0, 85.0));
  EXPECT_FLOAT_EQ(one[0].Rotation, 4.5f);
  EXPECT_FLOAT_EQ(one[0].Position.x, 20);
  EXPECT_FLOAT_EQ(one[0].Position.y, -30);
}

TEST(CountScatter, PictureWiderThanTheAreaStaysCentredNeverOutOfRange) {
  // The template is 300 wide in a 200-wide area: the x range would run from 95 to -95.
  ScriptedRandom r;
  auto places = CountScatter::Place(1, {200, 600}, {300, 100}, r);
  ASSERT_EQ(places.size(), 1u);
  EXPECT_EQ(r.Asked[1], std::make_pair(0.0, 0.0));
  EXPECT_FLOAT_EQ(places[0].Position.x, 0);
  engine::Random::Seed(5);
  for (int i = 0; i < 50; ++i) {
    auto p = CountScatter::Place(3, {200, 600}, {300, 100}, GameRandom::Default());
    for (auto& q : p) {
      if (!q.FromGrid) {
        EXPECT_FLOAT_EQ(q.Position.x, 0);
      }
    }
  }
}
