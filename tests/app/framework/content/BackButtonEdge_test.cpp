// The shared back button on the grounds it stands on: a white grating around a lesson's video
// and the warm paper of the pages. Its edge must stand out from either, its face stay white.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/Image.h"
#include "tests/app/vision/VisualTest/VisualTestFixture.h"
#include "tests/support/BuildPaths.h"

namespace {

using namespace visual_test;

double Luminance(int r, int g, int b) {
  auto channel = [](int v) {
    double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
}

double Contrast(double a, double b) {
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

class BackButtonEdgeTest : public SceneFixture {};

TEST_F(BackButtonEdgeTest, TheEdgeStandsOutOnWhiteAndOnPaper) {
  auto r = D().LoadScene(buildpaths::TestDir() +
                         "/app/framework/content/back_button_grounds.scene.json");
  ASSERT_TRUE(r.Ok()) << r.ErrorText();
  D().RunFrames(2);
  const engine::Vec2* c = D().Find("Canvas/Back")->Rect.WorldCorners;
  const int x0 = static_cast<int>(std::min(c[0].x, c[1].x)), y0 = static_cast<int>(c[1].y);
  const int x1 = static_cast<int>(c[2].x), y1 = static_cast<int>(c[0].y);
  const int midX = (x0 + x1) / 2, midY = (y0 + y1) / 2;
  struct Ground {
    const char* name;
    int rgb;
  };
  for (const Ground& ground : {Ground{"white grating", 0xFFFFFF}, Ground{"paper", 0xFFF8EC}}) {
    SCOPED_TRACE(ground.name);
    auto* image = D().Find("Canvas/Ground")->GetComponent<engine::Image>();
    image->Tint = engine::Color::Rgb(static_cast<uint32_t>(ground.rgb));
    D().RunFrames(1);
    engine::Texture* shot = Shot("back.png");
    ASSERT_TRUE(shot);
    const double groundL = Luminance(ground.rgb >> 16, (ground.rgb >> 8) & 255, ground.rgb & 255);
    auto at = [&](int x, int y) {
      const uint8_t* p = shot->Pixels() + (static_cast<size_t>(y) * shot->Width() + x) * 4;
      return Luminance(p[0], p[1], p[2]);
    };
    // Across each side of the button, from the ground into its face: the strongest contrast.
    struct Side {
      const char* name;
      int x, y, dx, dy;
    };
    for (const Side& side :
         {Side{"left", x0 - 8, midY, 1, 0}, Side{"right", x1 + 8, midY, -1, 0},
          Side{"top", midX, y0 - 8, 0, 1}, Side{"bottom", midX, y1 + 8, 0, -1}}) {
      double best = 1;
      for (int i = 0; i <= 16; ++i)
        best = std::max(best, Contrast(at(side.x + side.dx * i, side.y + side.dy * i), groundL));
      EXPECT_GE(best, 2.5) << side.name << " edge";
    }
    // The face beside the arrow stays white.
    EXPECT_NEAR(at(x0 + 16, midY), 1.0, 0.01);
    engine::Texture::Destroy(shot);
  }
}

}  // namespace
