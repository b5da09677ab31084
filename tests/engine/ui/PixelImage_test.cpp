// PixelImage: painted at the exact screen-pixel size of its rect on any canvas scale, snapped to
// whole pixels, and turned by quarter turns in its pixels rather than resampled.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/DrawList.h"
#include "engine/ui/PixelImage.h"
#include "tests/support/UiTest.h"

using namespace engine;

namespace {

// Paints its top-left pixel red and the rest white, and counts its paints.
class Marker : public PixelImage {
 public:
  void Paint(uint8_t* rgba, int w, int h) const override {
    ++paints;
    for (int i = 0; i < w * h; ++i) {
      uint8_t* p = rgba + i * 4;
      p[0] = 255;
      p[1] = p[2] = i == 0 ? 0 : 255;
      p[3] = 255;
    }
  }
  mutable int paints = 0;
};

class PixelImageTest : public uitest::UiTest {
 protected:
  Marker* Make(Vec2 size, float rotation = 0) {
    GameObject* canvas = MakeCanvas();
    GameObject* g = MakeRect("E", canvas, {0.3f, 0}, size);
    g->Rect.LocalRotation = rotation;
    return g->AddComponent<Marker>();
  }
  DrawQuad DrawOnce(Marker* m) {
    Layout();
    DrawList list;
    m->Draw(list);
    EXPECT_EQ(list.Commands.size(), 1u);
    return std::get<DrawQuad>(list.Commands.at(0));
  }
  // Where the red pixel ended up: 0 top-left, 1 bottom-left, 2 bottom-right, 3 top-right.
  static int RedCorner(const Texture& t) {
    auto red = [&](int x, int y) { return t.Pixels()[(y * t.Width() + x) * 4 + 1] == 0; };
    int w = t.Width() - 1, h = t.Height() - 1;
    if (red(0, 0)) return 0;
    if (red(0, h)) return 1;
    if (red(w, h)) return 2;
    if (red(w, 0)) return 3;
    return -1;
  }
};

TEST_F(PixelImageTest, TextureHasTheRectsScreenPixelsOnAnyScale) {
  struct Case {
    int screenW, screenH;
    Vec2 size;
    int w, h;
  } cases[] = {{1100, 1624, {77.6f, 77.6f}, 78, 78},
               {550, 812, {77.6f, 40}, 39, 20},  // half the pixels per unit
               {2200, 3248, {3.3f, 3.3f}, 7, 7}};
  for (const Case& c : cases) {
    Screen::SetResolution(c.screenW, c.screenH);
    Marker* m = Make(c.size);
    DrawQuad q = DrawOnce(m);
    ASSERT_NE(m->PaintedTexture(), nullptr);
    EXPECT_EQ(m->PaintedTexture()->Width(), c.w);
    EXPECT_EQ(m->PaintedTexture()->Height(), c.h);
    // An unscaled copy on whole pixels.
    EXPECT_EQ(q.Corners[2].x - q.Corners[1].x, c.w);
    EXPECT_EQ(q.Corners[0].y - q.Corners[1].y, c.h);
    for (const Vec2& p : q.Corners) {
      EXPECT_EQ(p.x, std::round(p.x));
      EXPECT_EQ(p.y, std::round(p.y));
    }
    Engine::Destroy(m->Owner()->Parent());
    Frames(1);
  }
}

TEST_F(PixelImageTest, QuarterTurnsTurnThePixels) {
  // Counter-clockwise: the top-left corner goes to the bottom-left, bottom-right, top-right.
  for (int k = 0; k < 4; ++k) {
    Marker* m = Make({60, 30}, k * 90.0f);
    DrawQuad q = DrawOnce(m);
    EXPECT_EQ(m->QuarterTurns(), k);
    const Texture* t = m->PaintedTexture();
    EXPECT_EQ(t->Width(), k % 2 ? 30 : 60);
    EXPECT_EQ(t->Height(), k % 2 ? 60 : 30);
    EXPECT_EQ(RedCorner(*t), k) << k;
    EXPECT_EQ(q.Corners[1].y, q.Corners[2].y);  // the quad itself stays upright
    Engine::Destroy(m->Owner()->Parent());
    Frames(1);
  }
}

TEST_F(PixelImageTest, PaintsAgainOnlyWhenSizeTurnOrPictureChange) {
  Marker* m = Make({50, 50});
  DrawOnce(m);
  DrawOnce(m);
  EXPECT_EQ(m->paints, 1);
  m->Owner()->Rect.SizeDelta = {51, 51};
  DrawOnce(m);
  EXPECT_EQ(m->paints, 2);
  m->Owner()->Rect.LocalRotation = 270;
  DrawOnce(m);
  EXPECT_EQ(m->paints, 3);
  m->Repaint();
  DrawOnce(m);
  EXPECT_EQ(m->paints, 4);
}

}  // namespace
