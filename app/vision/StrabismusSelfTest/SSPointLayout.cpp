/*
 * Computes where the test points lie for a clock position, by stepping evenly along one of six
 * lines through the view.
 */
#include "app/vision/StrabismusSelfTest/SSPointLayout.h"

std::vector<engine::Vec2> SSPointLayout::TimeOrNum(int num) const {
  // The two divisors must be positive; otherwise, or for a position outside the clock, no points
  // are returned.
  if (num < 1 || num > 12 || PosDuan <= 0 || BianDuan <= 0) return {};
  const auto& P = LevelPos;
  const float W = PointSize.x, H = PointSize.y;
  const float D = static_cast<float>(PosDuan), B = static_cast<float>(BianDuan),
              Q = static_cast<float>(QuBianDuan);
  const float a = (P[7].x + P[3].x) / B;  // a fifth of the width
  const float b = (P[7].y - P[3].y) / B;  // a fifth of the height
  // Opposite positions differ by 6 and so share a remainder: 3 and 9 both give 2.
  const int line = (num - 1) % 6;         // 1 and 7 share a line, ... 6 and 12
  auto point = [&](float n) -> engine::Vec2 {
    switch (line) {
      case 0:
        return {a + P[5].x + n * a * Q / D, P[5].y + H / 2 + n * (P[7].y - P[3].y - H) / D};
      case 1:
        return {P[5].x + W / 2 + n * (P[7].x + P[3].x - W) / D, P[5].y + b + n * b * Q / D};
      case 2:
        return {P[6].x + W / 2 + n * (P[6].x + P[2].x - W) / D, P[6].y};
      case 3:
        return {P[7].x + W / 2 + n * (P[7].x + P[3].x - W) / D, P[7].y - b - n * b * Q / D};
      case 4:
        return {a + n * a * Q / D, P[7].y - H / 2 - n * (P[7].y - P[3].y - H) / D};
      default:
        return {P[0].x, P[0].y - H / 2 - n * (P[0].y - P[4].y - H) / D};
    }
  };
  std::vector<engine::Vec2> out;
  out.reserve(static_cast<size_t>(PosDuan) + 1);
  // The second half of the clock walks the same line backwards. With PosDuan 12, position 3 takes
  // n from 0 to 12 and position 9 from 12 to 0, 13 points each.
  const bool forward = num <= 6;
  for (int k = 0; k <= PosDuan; ++k)
    out.push_back(point(static_cast<float>(forward ? k : PosDuan - k)));
  return out;
}
