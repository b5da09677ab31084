/*
 * Places pictures by trial: Place draws a centre, tests its padded rectangle against those already
 * taken, and falls back on GridCell when kTries draws have failed. Accepted and fallback
 * rectangles go into one list, so later pictures are tested against both. Randomness comes only
 * from the source passed in, so the same sequence of draws gives the same layout.
 */
#include "app/learning/CountAndCount/CountScatter.h"

#include <algorithm>
#include <cmath>

namespace CountScatter {

namespace {
float Pad(engine::Vec2 item) {
  // For a 100 by 80 picture the margin is 12, which makes its padded rectangle 124 by 104.
  return 0.15f * std::min(item.x, item.y);
}
}  // namespace

engine::Rect Padded(engine::Vec2 centre, engine::Vec2 item) {
  float pad = Pad(item);
  float hx = item.x / 2 + pad, hy = item.y / 2 + pad;
  return {centre.x - hx, centre.y - hy, item.x + 2 * pad, item.y + 2 * pad};
}

bool Overlaps(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

engine::Vec2 GridCell(int i, int n, engine::Vec2 area) {
  // Both counts round up so that the grid has a cell for each picture: n = 7 gives 3 columns and 3
  // rows. The lower limits of 1 keep the divisions valid when n is 0.
  int cols = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  if (cols < 1) cols = 1;
  int rows = (n + cols - 1) / cols;
  if (rows < 1) rows = 1;
  float cw = area.x / cols, ch = area.y / rows;
  int column = i % cols, row = i / cols;
  // Rows fill from the top because y points up. With 7 pictures in a 300 by 300 area, picture 0
  // lands at (-100, 100) and picture 4 at (0, 0).
  return {cw * column + cw / 2 - area.x / 2, area.y / 2 - ch * row - ch / 2};
}

std::vector<ScatterPlacement> Place(int count, engine::Vec2 area, engine::Vec2 item,
                                    IRandomSource& random) {
  std::vector<ScatterPlacement> out;
  std::vector<engine::Rect> placed;
  float pad = Pad(item);
  float hx = item.x / 2 + pad, hy = item.y / 2 + pad;
  // The centre may move this far from the area's centre; none when the picture is too large.
  float maxX = std::max(0.0f, area.x / 2 - hx);
  float maxY = std::max(0.0f, area.y / 2 - hy);
  for (int i = 0; i < count; ++i) {
    ScatterPlacement p;
    // The turn plays no part in the overlap test, which works on upright rectangles.
    p.Rotation = random.RangeReal(-10, 10);
    bool found = false;
    for (int t = 0; t < kTries && !found; ++t) {
      engine::Vec2 c{random.RangeReal(-maxX, maxX), 0};
      c.y = random.RangeReal(-maxY, maxY);
      engine::Rect r = Padded(c, item);
      // With nothing placed yet none_of is true, so the first picture keeps its first draw.
      found = std::none_of(placed.begin(), placed.end(),
                           [&](const engine::Rect& o) { return Overlaps(r, o); });
      if (found) p.Position = c;
    }
    if (!found) {
      // A fallback place is not tested for overlap; FromGrid lets the caller tell it from a drawn
      // one.
      engine::Vec2 cell = GridCell(i, count, area);
      float jx = random.RangeReal(-5, 5);
      float jy = random.RangeReal(-5, 5);
      p.Position = {cell.x + jx, cell.y + jy};
      p.FromGrid = true;
    }
    placed.push_back(Padded(p.Position, item));
    out.push_back(p);
  }
  return out;
}

}  // namespace CountScatter
