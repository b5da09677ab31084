// QH_Optotype: the code-drawn optotypes of the drill, pure black on white at the exact pixel
// size of the rect: a ring (the C table) or a square ring (the concave table), five details
// across, its stroke and its gap one detail wide. Direction d opens the gap at d x 45 degrees
// counter-clockwise from the right (the square ring has the four sides: even d only).
#pragma once
#include "engine/ui/PixelImage.h"

class QH_Optotype : public engine::PixelImage {
 public:
  enum Kind { Ring = 0, SquareRing = 1 };
  int Shape = Ring;
  int Direction = 0;

  void Set(int shape, int direction);
  void Paint(uint8_t* rgba, int width, int height) const override;
  // Whether the pixel (x, y) of a side x side picture is black.
  static bool Black(int shape, int direction, int x, int y, int side);
};
