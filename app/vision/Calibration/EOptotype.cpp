/*
 * Fills an RGBA buffer with a black E on white by testing each pixel against edges at fifths of
 * the rect.
 */
#include "app/vision/Calibration/EOptotype.h"

#include <cmath>
#include <cstring>

#include "engine/core/Random.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(EOptotype) {
  t.Base<engine::PixelImage>();
}

void EOptotype::Paint(uint8_t* rgba, int width, int height) const {
  // Band and spine edges on whole pixels, so the E's outer size is exactly the rect's.
  auto edge = [](int i, int size) { return static_cast<int>(std::lround(i * size / 5.0)); };
  // At 10 by 10 pixels the spine covers columns 0 and 1, and the gaps are rows 2 to 3 and 6 to 7.
  int spine = edge(1, width);
  for (int y = 0; y < height; ++y) {
    bool gapRow = (y >= edge(1, height) && y < edge(2, height)) ||
                  (y >= edge(3, height) && y < edge(4, height));
    for (int x = 0; x < width; ++x) {
      uint8_t v = gapRow && x >= spine ? 255 : 0;
      // Widening y first keeps the offset arithmetic out of int range limits.
      uint8_t* p = rgba + (static_cast<size_t>(y) * width + x) * 4;
      p[0] = p[1] = p[2] = v;
      p[3] = 255;
    }
  }
}

int EOptotype::RandomDir() {
  return engine::Random::Range(0, 4);
}
