// CountScatter: where the count game puts its pictures. Positions are picture centres relative to
// the area's centre (x right, y up). Each picture gets a turn of -10..10 degrees, then up to 300
// tries of a position whose padded rectangle (margin 0.15 of the picture's smaller side) lies
// inside the area and overlaps no earlier one; when all fail, its cell of a grid of
// ceil(sqrt(n)) columns, jittered by -5..5 each way. A picture larger than the area on an axis
// sits at the centre on that axis: the range it would be drawn from is reversed.
#pragma once
#include <vector>

#include "app/learning/LevelMap/GameRandom.h"
#include "engine/core/Math.h"

struct ScatterPlacement {
  float Rotation = 0;  // degrees, about the axis facing the viewer
  engine::Vec2 Position;
  bool FromGrid = false;
};

namespace CountScatter {

constexpr int kTries = 300;

// Padded rectangle of a picture at `centre`: lower-left corner, width and height.
engine::Rect Padded(engine::Vec2 centre, engine::Vec2 item);
// Each one's left edge strictly left of the other's right edge, and each bottom strictly below
// the other's top: touching edges do not overlap.
bool Overlaps(const engine::Rect& a, const engine::Rect& b);
// The grid cell position of picture i of n, before jitter.
engine::Vec2 GridCell(int i, int n, engine::Vec2 area);

std::vector<ScatterPlacement> Place(int count, engine::Vec2 area, engine::Vec2 item,
                                    IRandomSource& random);

}  // namespace CountScatter
