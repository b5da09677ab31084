// SSPointLayout: where the 13 points of the degree phase lie for a clock position. Positions
// have their origin at the lower-left corner of the view (y up). The eight anchors lie on the
// view's edges clockwise from the top: 0 top middle, 1 upper right (unused), 2 right middle,
// 3 lower-right corner, 4 bottom middle, 5 lower-left corner, 6 left middle, 7 upper-left corner.
// TimeOrNum gives PosDuan + 1 points that start on the side opposite the clock position and end at
// it; a value outside 1 to 12 gives none.
#pragma once
#include <array>
#include <vector>

#include "engine/core/Math.h"

struct SSPointLayout {
  std::array<engine::Vec2, 8> LevelPos{};  // the anchors, bottom-left origin
  engine::Vec2 PointSize{0, 0};            // W, H of one point
  int PosDuan = 12;                        // steps between the first and the last point
  int BianDuan = 5;                        // parts into which an edge is divided
  int QuBianDuan = 3;                      // parts of those that a slanted line spans

  std::vector<engine::Vec2> TimeOrNum(int num) const;
};
