/*
 * Draws the ring shapes pixel by pixel: Set stores shape and direction and asks for a repaint, and
 * Paint asks Black about each pixel of a centred square. Pixels outside that square are white and
 * opaque.
 */
#include "app/vision/QuantitativeHyperopia/QH_Optotype.h"

#include <cmath>
#include <numbers>

#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(QH_Optotype) {
  t.Base<engine::PixelImage>();
  t.Field("Shape", &QH_Optotype::Shape);
  t.Field("Direction", &QH_Optotype::Direction);
}

void QH_Optotype::Set(int shape, int direction) {
  if (shape == Shape && direction == Direction) return;
  Shape = shape;
  Direction = direction;
  Repaint();
}

bool QH_Optotype::Black(int shape, int direction, int x, int y, int side) {
  double unit = side / 5.0;
  double h = side / 2.0;
  // Pixel centre, y upwards, turned so that the gap lies along +u.
  double px = x + 0.5 - h, py = h - (y + 0.5);
  double a = -direction * std::numbers::pi / 4;
  // For direction 2 this gives u = py, so the gap points up.
  double u = px * std::cos(a) - py * std::sin(a);
  double v = px * std::sin(a) + py * std::cos(a);
  // With side 5, pixel (4, 2) has u = 2, v = 0 and is white; u > 0 keeps the opposite pixel (0, 2)
  // black.
  bool inGap = u > 0 && std::fabs(v) < unit / 2;
  if (shape == SquareRing) {
    // Uses the unturned coordinates, so only the gap turns and the square stays upright.
    double m = std::max(std::fabs(px), std::fabs(py));
    return m <= h && m >= h - unit && !inGap;
  }
  double r = std::sqrt(px * px + py * py);
  return r <= h && r >= h - unit && !inGap;
}

void QH_Optotype::Paint(uint8_t* rgba, int width, int height) const {
  int side = std::min(width, height);
  int ox = (width - side) / 2, oy = (height - side) / 2;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      bool inside = x >= ox && x < ox + side && y >= oy && y < oy + side;
      uint8_t c = inside && Black(Shape, Direction, x - ox, y - oy, side) ? 0 : 255;
      uint8_t* p = rgba + (static_cast<size_t>(y) * width + x) * 4;
      p[0] = p[1] = p[2] = c;
      p[3] = 255;
    }
}
