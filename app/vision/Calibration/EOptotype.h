// EOptotype: the letter E of the vision tests, pure black on white at the exact pixel size of its
// rect: five equal bands from top to bottom (bar, gap, bar, gap, bar) joined by a spine on the
// left, so the unturned E opens to the right. Turning the rect by k quarter turns
// (counter-clockwise) turns the E with it, pixel for pixel.
#pragma once
#include "engine/ui/PixelImage.h"

class EOptotype : public engine::PixelImage {
 public:
  void Paint(uint8_t* rgba, int width, int height) const override;
  // A direction code drawn uniformly from 0 to 3 (consecutive draws may repeat).
  static int RandomDir();
};
