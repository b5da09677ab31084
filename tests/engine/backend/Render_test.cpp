// The renderer on the software target: quad geometry, clips and the texture upload cache.
#include <gtest/gtest.h>

#include <cmath>

#include "BackendFixture.h"
#include "engine/backend/Renderer.h"
#include "engine/backend/headless/SoftwareTarget.h"
#include "engine/ui/TextRenderer.h"

namespace lumi_test {
namespace {

using namespace engine;

const Color kBg{0, 0, 0, 1};
const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1};

// Takes two opposite corners, not a position and a size. Without a texture the quad is plain
// colour; with one, the tint multiplies it, so white shows the texture as it is.
DrawQuad Box(float x0, float y0, float x1, float y1, Color c, Texture* t = nullptr) {
  DrawQuad q;
  q.Corners[0] = {x0, y1};  // lower-left on screen: larger y
  q.Corners[1] = {x0, y0};
  q.Corners[2] = {x1, y0};
  q.Corners[3] = {x1, y1};
  q.Tint = c;
  q.Tex = Handle<Texture>(t);
  return q;
}

// An opaque texture of one colour. The caller has to give it back with Texture::Destroy; a quad
// holds only a handle to it.
Texture* Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  Texture* t = Texture::Create(w, h, "test");
  for (int i = 0; i < w * h; ++i) {
    uint8_t* p = t->Pixels() + i * 4;
    p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
  }
  // Writing through Pixels() does not tell the renderer anything; MarkChanged does.
  t->MarkChanged();
  return t;
}

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto r = _fonts.Open();
    ASSERT_TRUE(r.Ok()) << r.ErrorText();
  }
  void Render(const DrawList& list) { ASSERT_TRUE(_target.Render(list, 200, 200, kBg).Ok()); }
  // Compares within 0.02, about 5 steps of 255, which leaves room for rounding in the blend. Alpha
  // is not looked at.
  bool Is(int x, int y, const Color& c) {
    Color p = _target.PixelAt(x, y);
    return std::fabs(p.r - c.r) < 0.02f && std::fabs(p.g - c.g) < 0.02f &&
           std::fabs(p.b - c.b) < 0.02f;
  }
  // The order of these members matters: the text renderer is built on the fonts and the target on
  // the text renderer, and they are destroyed the other way round.
  FontLibrary _fonts;
  TextRenderer _text{_fonts};
  SoftwareTarget _target{&_text};
};

TEST_F(RenderTest, RotatedQuadCoversTheDiamondOnly) {
  // A 100 x 100 square turned by 45 degrees about (100, 100).
  DrawQuad q;
  // Half the diagonal, about 70.7, so the tips lie near 29 and 171. The point (55, 55) is inside
  // that bounding box, but its distances from the centre, 45 + 45 = 90, exceed 70.7 and put it
  // outside the diamond.
  float h = 50 * std::sqrt(2.0f);
  q.Corners[0] = {100 - h, 100};
  q.Corners[1] = {100, 100 - h};
  q.Corners[2] = {100 + h, 100};
  q.Corners[3] = {100, 100 + h};
  q.Tint = kRed;
  DrawList list;
  list.Commands.emplace_back(q);
  Render(list);
  EXPECT_TRUE(Is(100, 100, kRed));
  EXPECT_TRUE(Is(100, 100 - static_cast<int>(h) + 3, kRed)) << "near the top tip";
  EXPECT_TRUE(Is(100 - static_cast<int>(h) + 3, 100, kRed)) << "near the left tip";
  EXPECT_TRUE(Is(100 - 45, 100 - 45, kBg)) << "the corner of the bounding box stays empty";
  EXPECT_TRUE(Is(100 + 45, 100 + 45, kBg));
}

TEST_F(RenderTest, MirroredQuadsFlipTheirTexture) {
  // A 4 x 4 texture in quadrants: top red, green; bottom blue, white. (SDL's software
  // triangles sample a texture only two texels wide wrongly, so the quadrants are 2 x 2 each.)
  Texture* t = Texture::Create(4, 4, "quadrants");
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      uint8_t* p = t->Pixels() + (y * 4 + x) * 4;
      bool right = x >= 2, bottom = y >= 2;
      // Red is on in the top-left and bottom-right quadrants, green in the top-right and
      // bottom-right, blue in the whole bottom half; bottom-right has all three and is white.
      p[0] = (!bottom && !right) || (bottom && right) ? 255 : 0;
      p[1] = (!bottom && right) || (bottom && right) ? 255 : 0;
      p[2] = bottom ? 255 : 0;
      p[3] = 255;
    }
  t->MarkChanged();
  struct Case {
    const char* name;
    bool flipX, flipY, quarterTurn;
    Color topLeft, bottomRight;
  } cases[] = {
      {"as drawn", false, false, false, kRed, kWhite},
      {"mirrored left to right", true, false, false, kGreen, kBlue},
      {"upside down", false, true, false, kBlue, kGreen},
      {"both (a half turn)", true, true, false, kWhite, kRed},
      {"a quarter turn clockwise", false, false, true, kBlue, kGreen},
  };
  for (const Case& c : cases) {
    // The texture coordinates stay with their corner index, so moving the corners about is what
    // mirrors or turns the picture.
    DrawQuad q = Box(20, 20, 180, 180, kWhite, t);
    if (c.flipX) {
      std::swap(q.Corners[0], q.Corners[3]);
      std::swap(q.Corners[1], q.Corners[2]);
    }
    if (c.flipY) {
      std::swap(q.Corners[0], q.Corners[1]);
      std::swap(q.Corners[2], q.Corners[3]);
    }
    if (c.quarterTurn) {  // the texture's top-left corner goes to the screen's top-right
      Vec2 tl{20, 20}, tr{180, 20}, br{180, 180}, bl{20, 180};
      // Index 0 is the texture's lower-left corner and index 2 its upper-right. They land at the
      // screen's top-left and bottom-right, which gives blue and green there.
      q.Corners[0] = tl;
      q.Corners[1] = tr;
      q.Corners[2] = br;
      q.Corners[3] = bl;
    }
    DrawList list;
    list.Commands.emplace_back(q);
    Render(list);
    // The box spans 20..180 and its quadrants meet at 100, so 40 and 160 are well inside two
    // opposite ones.
    EXPECT_TRUE(Is(40, 40, c.topLeft)) << c.name;
    EXPECT_TRUE(Is(160, 160, c.bottomRight)) << c.name;
  }
  Texture::Destroy(t);
}

TEST_F(RenderTest, ClipsIntersectAndPopBack) {
  DrawList list;
  auto full = [&] { list.Commands.emplace_back(Box(0, 0, 200, 200, kWhite)); };
  list.Commands.emplace_back(PushClip{{10, 20, 100, 100}});  // x 10..110, y 20..120
  list.Commands.emplace_back(PushClip{{50, 0, 200, 60}});    // with it: x 50..110, y 20..60
  full();
  // Back to the outer clip as it was, x 10..110 and y 20..120, not to the whole target.
  list.Commands.emplace_back(PopClip{});
  list.Commands.emplace_back(Box(0, 0, 200, 200, kRed));     // in the outer clip only
  // Pushed even though nothing can show through it, because each pop below takes off one push;
  // without it the last pop would have no clip to remove.
  list.Commands.emplace_back(PushClip{{150, 150, 10, 10}});  // no overlap with the outer clip
  list.Commands.emplace_back(Box(0, 0, 200, 200, kGreen));
  list.Commands.emplace_back(PopClip{});
  list.Commands.emplace_back(PopClip{});
  list.Commands.emplace_back(Box(180, 180, 200, 200, kBlue));  // unclipped again
  Render(list);
  EXPECT_TRUE(Is(5, 5, kBg)) << "outside every clip";
  EXPECT_TRUE(Is(15, 25, kRed)) << "outer clip: red drawn over nothing";
  EXPECT_TRUE(Is(60, 30, kRed)) << "red covers the white of the inner clip";
  EXPECT_TRUE(Is(115, 50, kBg)) << "right of the outer clip";
  EXPECT_TRUE(Is(155, 155, kBg)) << "a clip outside its parent clip shows nothing";
  EXPECT_TRUE(Is(190, 190, kBlue));
  // The green box is the one to be culled: its clip is empty, so there is nothing to draw.
  EXPECT_GE(_target.GetRenderer().Stats().QuadsCulled, 1u);
}

TEST_F(RenderTest, TexturesUploadOnceAndAgainWhenTheirVersionChanges) {
  Texture* t = Solid(4, 4, 255, 0, 0);
  DrawList list;
  // It starts at x 300 on a target 200 wide.
  list.Commands.emplace_back(Box(300, 0, 400, 100, kWhite, t));  // off the target
  Render(list);
  // A reference, so each Stats() call below sees the counts after the latest Render.
  Renderer& r = _target.GetRenderer();
  EXPECT_EQ(r.Stats().Uploads, 0u) << "nothing visible, nothing uploaded";
  list.Commands[0] = Box(0, 0, 100, 100, kWhite, t);
  Render(list);
  EXPECT_TRUE(Is(50, 50, kRed));
  EXPECT_EQ(r.Stats().Uploads, 1u);
  Render(list);
  EXPECT_EQ(r.Stats().Uploads, 1u) << "an unchanged texture is not uploaded again";

  // All 16 texels go from red to blue; green and alpha keep their values.
  for (int i = 0; i < 16; ++i) {
    t->Pixels()[i * 4] = 0;
    t->Pixels()[i * 4 + 2] = 255;
  }
  t->MarkChanged();
  Render(list);
  EXPECT_TRUE(Is(50, 50, kBlue)) << "new pixels after MarkChanged";
  EXPECT_EQ(r.Stats().Uploads, 2u);

  // Still 16 texels, but of another shape, so the old upload cannot be reused. There is no
  // MarkChanged here: the resize alone has to lead to the third upload.
  t->Resize(8, 2);  // a new size: a new target texture (transparent pixels)
  Render(list);
  EXPECT_TRUE(Is(50, 50, kBg));
  EXPECT_EQ(r.Stats().Uploads, 3u);
  Texture::Destroy(t);
}

TEST_F(RenderTest, DestroyedTextureDrawsNothingAndIsFreed) {
  Texture* t = Solid(4, 4, 0, 255, 0);
  DrawList list;
  list.Commands.emplace_back(Box(0, 0, 100, 100, kWhite, t));
  Render(list);
  EXPECT_TRUE(Is(50, 50, kGreen));
  EXPECT_EQ(_target.GetRenderer().Stats().LiveTextures, 1u);
  Texture::Destroy(t);
  // The quad is still tinted white, and a quad without a texture is drawn as plain colour. The
  // renderer therefore has to tell a texture that is gone from one that was never set. This pass
  // also frees the uploaded copy, as the count below shows.
  Render(list);  // the list still names the texture through its handle
  EXPECT_TRUE(Is(50, 50, kBg)) << "not drawn as a plain white box";
  EXPECT_EQ(_target.GetRenderer().Stats().LiveTextures, 0u);
}

TEST_F(RenderTest, TintAndTransparencyBlend) {
  DrawList list;
  list.Commands.emplace_back(Box(0, 0, 200, 200, kWhite));
  // Black at half alpha over white leaves 0.5 on each channel in the left half.
  list.Commands.emplace_back(Box(0, 0, 100, 200, {0, 0, 0, 0.5f}));
  list.Commands.emplace_back(Box(100, 0, 200, 200, {1, 0, 0, 0}));  // invisible: skipped
  Render(list);
  Color half = _target.PixelAt(50, 50);
  EXPECT_NEAR(half.r, 0.5f, 0.03f);
  EXPECT_TRUE(Is(150, 50, kWhite));
}

TEST_F(RenderTest, SlicesAtFractionalPixelsMeetWithoutSeams) {
  // Three slices of one texture, as a sliced image at a screen scale that is no whole number:
  // top and bottom rows of the texture, and a centre of no height that stretches the line
  // between them.
  Texture* t = Solid(8, 8, 255, 0, 0);
  DrawList list;
  // Sets the part of the texture between v0 and v1 on the rows y0 to y1; the lower corners, 0 and
  // 3, take v1. Neighbouring slices are given the very same edge value, 33.77 or 41.2, so a gap
  // can only come from how the renderer rounds it.
  auto slice = [&](float y0, float y1, float v0, float v1) {
    DrawQuad q = Box(10.3f, y0, 90.7f, y1, kWhite, t);
    q.UV[0] = {0, v1};
    q.UV[1] = {0, v0};
    q.UV[2] = {1, v0};
    q.UV[3] = {1, v1};
    list.Commands.emplace_back(q);
  };
  slice(10.4f, 33.77f, 0, 0.5f);
  slice(33.77f, 41.2f, 0.5f, 0.5f);
  slice(41.2f, 64.6f, 0.5f, 1);
  Render(list);
  // Rows 10 and 64 are only partly covered by the outer edges at 10.4 and 64.6 and are left out;
  // every row between them has to be full red, with no background showing at the joins.
  for (int y = 11; y < 64; ++y) EXPECT_TRUE(Is(50, y, kRed)) << "row " << y;
  Texture::Destroy(t);
}

TEST_F(RenderTest, OpaqueAndTransparentTexturesBlendAsTheyShould) {
  Texture* opaque = Solid(4, 4, 0, 0, 255);
  Texture* holed = Solid(4, 4, 0, 0, 255);
  // Byte 3 is the alpha of the first texel; its colour stays blue, so only blending can make it
  // vanish.
  holed->Pixels()[3] = 0;  // top-left texel transparent
  holed->MarkChanged();
  DrawList list;
  list.Commands.emplace_back(Box(0, 0, 200, 200, kRed));
  list.Commands.emplace_back(Box(0, 0, 100, 100, kWhite, opaque));
  // The texture has no transparency of its own, but the tint does: half blue over red gives 0.5 in
  // both channels. Choosing the blend by the texture alone would show solid blue.
  list.Commands.emplace_back(Box(100, 0, 200, 100, {1, 1, 1, 0.5f}, opaque));
  list.Commands.emplace_back(Box(0, 100, 100, 200, kWhite, holed));
  Render(list);
  EXPECT_TRUE(Is(50, 50, kBlue));
  Color half = _target.PixelAt(150, 50);
  EXPECT_NEAR(half.r, 0.5f, 0.03f) << "a faded opaque texture still blends";
  EXPECT_NEAR(half.b, 0.5f, 0.03f);
  // Each texel covers 25 x 25 pixels here, so the transparent one takes x 0..25 and y 100..125,
  // and (5, 105) lies in it.
  EXPECT_TRUE(Is(5, 105, kRed)) << "a transparent texel shows what is below";
  EXPECT_TRUE(Is(80, 180, kBlue));
  Texture::Destroy(opaque);
  Texture::Destroy(holed);
}

TEST_F(RenderTest, OutputTransformScalesAndOffsets) {
  // The test draws on the renderer itself, not through Render, so the target has to be given its
  // size first.
  ASSERT_TRUE(_target.Ensure(200, 200).Ok());
  Renderer& r = _target.GetRenderer();
  // A point goes to offset + 0.5 * point: the offset is in output pixels and is not scaled. Clips
  // have to go through the same mapping as quads.
  r.SetOutput(200, 200, 0.5f, {20, 10});
  DrawList list;
  list.Commands.emplace_back(Box(0, 0, 100, 100, kRed));  // lands at x 20..70, y 10..60
  list.Commands.emplace_back(PushClip{{0, 0, 40, 40}});   // x 20..40, y 10..30
  // Scaled, it would still reach past the target on the right and below, so the clip is all that
  // keeps green away from (45, 35).
  list.Commands.emplace_back(Box(0, 0, 400, 400, kGreen));
  list.Commands.emplace_back(PopClip{});
  r.Draw(list, kBg);
  EXPECT_TRUE(Is(60, 50, kRed));
  EXPECT_TRUE(Is(75, 50, kBg));
  EXPECT_TRUE(Is(25, 15, kGreen));
  EXPECT_TRUE(Is(45, 35, kRed)) << "outside the scaled clip";
}

}  // namespace
}  // namespace lumi_test
