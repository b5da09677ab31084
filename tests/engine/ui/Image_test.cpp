// Images: the quads and texture coordinates of the four image types, mirrored and rotated
// drawing, native sizes; raw images.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/media/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Shadow.h"
#include "tests/support/UiTest.h"

using namespace engine;

namespace {

class ImageTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas();
    tex = Texture::Create(64, 32, "test");
  }
  void TearDown() override {
    Texture::Destroy(tex);
    UiTest::TearDown();
  }
  // A sprite over the texture's right half (pixels 32..64 of 64, all 32 rows).
  SpriteRef HalfSprite(SpriteBorder border = {}) {
    auto s = std::make_shared<Sprite>();
    s->Tex.Reset(tex);
    s->Region = {32, 0, 32, 32};
    s->Border = border;
    s->PixelsPerUnit = 100;
    return s;
  }
  Image* MakeImage(Vec2 size, SpriteRef sprite) {
    GameObject* g = MakeRect("Img", canvas, {0, 0}, size);
    auto* img = g->AddComponent<Image>();
    img->Sprite = std::move(sprite);
    return img;
  }
  std::vector<DrawQuad> Quads(Image* img) {
    Layout();
    DrawList list;
    img->Draw(list);
    std::vector<DrawQuad> out;
    for (auto& c : list.Commands)
      if (auto* q = std::get_if<DrawQuad>(&c)) out.push_back(*q);
    return out;
  }
  static float Area(const LocalQuad& q) {
    // Shoelace over the four corners (a triangle repeats its last one).
    float a = 0;
    for (int i = 0; i < 4; ++i) {
      Vec2 p = q.P[i], n = q.P[(i + 1) % 4];
      a += p.x * n.y - n.x * p.y;
    }
    return std::fabs(a) / 2;
  }
  GameObject* canvas = nullptr;
  Texture* tex = nullptr;
};

TEST_F(ImageTest, SimpleMapsTheSpriteRegionToTheCorners) {
  Image* img = MakeImage({200, 100}, HalfSprite());
  auto q = Quads(img);
  ASSERT_EQ(q.size(), 1u);
  EXPECT_TRUE(q[0].Tex);
  // Lower-left corner: u at the region's left, v (down) at the texture's bottom.
  EXPECT_NEAR(q[0].UV[0].x, 0.5f, 1e-5f);
  EXPECT_NEAR(q[0].UV[0].y, 1.0f, 1e-5f);
  EXPECT_NEAR(q[0].UV[2].x, 1.0f, 1e-5f);
  EXPECT_NEAR(q[0].UV[2].y, 0.0f, 1e-5f);
  EXPECT_NEAR(q[0].Corners[0].x, 450, 0.01f);
  EXPECT_NEAR(q[0].Corners[0].y, 862, 0.01f);
}

TEST_F(ImageTest, MirroredImageCarriesFlippedCoordinatesOnScreen) {
  Image* img = MakeImage({200, 100}, HalfSprite());
  img->Owner()->Rect.LocalScale = {-1, 1};
  auto q = Quads(img);
  ASSERT_EQ(q.size(), 1u);
  // The corner drawn at the screen's left now shows the region's right edge.
  int left = 0;
  for (int i = 1; i < 4; ++i)
    if (q[0].Corners[i].x < q[0].Corners[left].x - 0.5f) left = i;
  EXPECT_NEAR(q[0].Corners[left].x, 450, 0.01f);
  EXPECT_NEAR(q[0].UV[left].x, 1.0f, 1e-5f);
}

TEST_F(ImageTest, RotatedImageTurnsItsCorners) {
  Image* img = MakeImage({200, 100}, HalfSprite());
  img->Owner()->Rect.LocalRotation = 90;
  auto q = Quads(img);
  ASSERT_EQ(q.size(), 1u);
  // 90 degrees counter-clockwise about the centre: the lower-left corner goes to the lower right.
  EXPECT_NEAR(q[0].Corners[0].x, 600, 0.01f);
  EXPECT_NEAR(q[0].Corners[0].y, 912, 0.01f);
}

TEST_F(ImageTest, PreserveAspectCentresTheSprite) {
  Image* img = MakeImage({200, 100}, HalfSprite());
  img->PreserveAspect = true;
  auto local = img->LocalQuads();
  Layout();
  local = img->LocalQuads();
  ASSERT_EQ(local.size(), 1u);
  EXPECT_NEAR(local[0].P[0].x, -50, 0.01f);
  EXPECT_NEAR(local[0].P[2].x, 50, 0.01f);
  EXPECT_NEAR(local[0].P[2].y, 50, 0.01f);
}

TEST_F(ImageTest, SlicedKeepsTheBordersAndShrinksThemWhenTooWide) {
  // Borders of 8 pixels on a 32-pixel sprite.
  Image* img = MakeImage({200, 100}, HalfSprite({8, 8, 8, 8}));
  img->Type = ImageType::Sliced;
  Layout();
  auto local = img->LocalQuads();
  ASSERT_EQ(local.size(), 9u);
  EXPECT_NEAR(local[0].P[2].x - local[0].P[0].x, 8, 0.01f);  // corner piece keeps its size
  EXPECT_NEAR(local[0].ST[2].x, 0.25f, 1e-5f);
  EXPECT_NEAR(local[4].P[2].x - local[4].P[0].x, 184, 0.01f);  // the centre stretches
  img->FillCenter = false;
  EXPECT_EQ(img->LocalQuads().size(), 8u);
  // Twice the canvas's units per pixel doubles the border.
  img->PixelsPerUnitMultiplier = 0.5f;
  EXPECT_NEAR(img->LocalQuads()[0].P[2].x - img->LocalQuads()[0].P[0].x, 16, 0.01f);
  img->Owner()->Rect.SizeDelta = {10, 100};
  Layout();
  auto narrow = img->LocalQuads();
  float left = narrow[0].P[2].x - narrow[0].P[0].x;
  EXPECT_NEAR(left, 5, 0.01f);
}

TEST_F(ImageTest, TiledLaysWholeTilesFromTheLowerLeftAndCutsTheLast) {
  Image* img = MakeImage({80, 40}, HalfSprite());  // 32 x 32 tiles
  img->Type = ImageType::Tiled;
  Layout();
  auto local = img->LocalQuads();
  ASSERT_EQ(local.size(), 6u);  // 3 columns (32, 32, 16) by 2 rows (32, 8)
  EXPECT_NEAR(local[0].P[0].x, -40, 0.01f);
  EXPECT_NEAR(local[0].P[0].y, -20, 0.01f);
  const LocalQuad& last = local.back();
  EXPECT_NEAR(last.P[2].x - last.P[0].x, 16, 0.01f);
  EXPECT_NEAR(last.ST[2].x, 0.5f, 1e-5f);
  EXPECT_NEAR(last.ST[2].y, 0.25f, 1e-5f);
  // The canvas's reference pixels per unit scales the pattern.
  canvas->GetComponent<Canvas>()->ReferencePixelsPerUnit = 200;
  EXPECT_EQ(img->LocalQuads().size(), 2u);  // 64 x 64 tiles: 2 columns, 1 row
}

TEST_F(ImageTest, TiledOnAHugeRectDrawsOnlyWhatIsOnScreen) {
  Image* img = MakeImage({100000, 100000}, HalfSprite());
  img->Type = ImageType::Tiled;
  Layout();
  auto local = img->LocalQuads();
  // The screen is 1100 x 1624: about 35 x 51 tiles of 32.
  EXPECT_GT(local.size(), 1500u);
  EXPECT_LT(local.size(), 2000u);
}

struct FillCase {
  const char* name;
  FillMethod method;
  int origin;
  bool clockwise;
  float amount;
  float coverage;  // share of the rect's area
};

class FillTest : public ImageTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, CoversTheFilledShare) {
  const FillCase& c = GetParam();
  Image* img = MakeImage({200, 100}, HalfSprite());
  img->Type = ImageType::Filled;
  img->Method = c.method;
  img->FillOrigin = c.origin;
  img->FillClockwise = c.clockwise;
  img->FillAmount = c.amount;
  Layout();
  float area = 0;
  for (auto& q : img->LocalQuads()) area += Area(q);
  EXPECT_NEAR(area / (200 * 100), c.coverage, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Fill, FillTest,
    ::testing::Values(FillCase{"horizontal_0_3", FillMethod::Horizontal, 0, true, 0.3f, 0.3f},
                      FillCase{"vertical_from_top", FillMethod::Vertical, 1, true, 0.6f, 0.6f},
                      FillCase{"radial360_half", FillMethod::Radial360, 0, true, 0.5f, 0.5f},
                      FillCase{"radial360_quarter_ccw", FillMethod::Radial360, 2, false, 0.25f,
                               0.25f},
                      FillCase{"radial360_full", FillMethod::Radial360, 1, true, 1.0f, 1.0f},
                      FillCase{"radial180_half", FillMethod::Radial180, 0, true, 0.5f, 0.5f},
                      FillCase{"radial90_full", FillMethod::Radial90, 3, false, 1.0f, 1.0f},
                      FillCase{"empty", FillMethod::Radial360, 0, true, 0.0f, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImageTest, RadialFillStartsAtItsOriginAndTurnsClockwise) {
  Image* img = MakeImage({200, 200}, HalfSprite());
  img->Type = ImageType::Filled;
  img->Method = FillMethod::Radial360;
  img->FillOrigin = 0;  // bottom
  img->FillAmount = 0.25f;
  img->FillClockwise = true;
  Layout();
  // From the bottom, clockwise: the lower-left quarter only.
  for (auto& q : img->LocalQuads())
    for (Vec2 p : q.P) {
      EXPECT_LE(p.x, 0.01f);
      EXPECT_LE(p.y, 0.01f);
    }
}

TEST_F(ImageTest, NativeSizeFollowsPixelsPerUnit) {
  auto sprite = std::make_shared<Sprite>(*HalfSprite());
  sprite->PixelsPerUnit = 50;  // twice the canvas units per pixel
  Image* img = MakeImage({10, 10}, sprite);
  img->SetNativeSize();
  EXPECT_EQ(img->Owner()->Rect.SizeDelta, (Vec2{64, 64}));
  EXPECT_EQ(img->PreferredSize(), (Vec2{64, 64}));
}

TEST_F(ImageTest, MaskWithoutItsGraphicDrawsNothingButStillClips) {
  Image* img = MakeImage({200, 100}, nullptr);
  auto* mask = img->Owner()->AddComponent<Mask>();
  mask->ShowMaskGraphic = false;
  EXPECT_TRUE(Quads(img).empty());
  mask->ShowMaskGraphic = true;
  ASSERT_EQ(Quads(img).size(), 1u);
  EXPECT_FALSE(Quads(img)[0].Tex);  // no sprite: a plain colour
}

TEST_F(ImageTest, SpriteWhoseTextureIsGoneDrawsNothing) {
  Image* img = MakeImage({200, 100}, HalfSprite());
  Texture::Destroy(tex);
  tex = nullptr;
  EXPECT_TRUE(Quads(img).empty());
}

TEST_F(ImageTest, RawImageDrawsItsUvRect) {
  GameObject* g = MakeRect("Raw", canvas, {0, 0}, {100, 100});
  auto* raw = g->AddComponent<RawImage>();
  DrawList list;
  Layout();
  raw->Draw(list);
  EXPECT_TRUE(list.Commands.empty());  // no texture yet
  raw->SetTexture(tex);
  raw->UVRect = {0.25f, 0.5f, 0.5f, 0.5f};
  raw->Draw(list);
  ASSERT_EQ(list.Commands.size(), 1u);
  auto& q = std::get<DrawQuad>(list.Commands[0]);
  EXPECT_NEAR(q.UV[0].x, 0.25f, 1e-5f);
  EXPECT_NEAR(q.UV[0].y, 0.5f, 1e-5f);
  EXPECT_NEAR(q.UV[2].x, 0.75f, 1e-5f);
  EXPECT_NEAR(q.UV[2].y, 0.0f, 1e-5f);
  raw->SetNativeSize();
  EXPECT_EQ(g->Rect.SizeDelta, (Vec2{32, 16}));
}

}  // namespace

namespace {

class EffectTest : public uitest::UiTest {};

TEST_F(EffectTest, ShadowDrawsTheGraphicOffsetUnderneath) {
  Screen::SetResolution(550, 812);  // canvas scale 0.5
  GameObject* canvas = MakeCanvas();
  GameObject* g = MakeRect("Card", canvas, {0, 0}, {200, 100});
  auto* shadow = g->AddComponent<Shadow>();
  shadow->EffectDistance = {8, -8};
  auto* img = g->AddComponent<Image>();
  img->Tint = {1, 1, 1, 0.5f};
  Layout();
  DrawList list;
  shadow->Draw(list);
  img->Draw(list);
  ASSERT_EQ(list.Commands.size(), 2u);
  auto& s = std::get<DrawQuad>(list.Commands[0]);
  auto& i = std::get<DrawQuad>(list.Commands[1]);
  // 8 units right and down: 4 screen pixels each way.
  EXPECT_NEAR(s.Corners[0].x - i.Corners[0].x, 4, 1e-4f);
  EXPECT_NEAR(s.Corners[0].y - i.Corners[0].y, 4, 1e-4f);
  EXPECT_EQ(s.Tint.r, 0);
  EXPECT_NEAR(s.Tint.a, 0.25f, 1e-6f);  // its 0.5 times the image's 0.5
  EXPECT_FALSE(shadow->HitTest(g->Rect.ScreenCenter()));
  auto* outline = g->AddComponent<Outline>();
  DrawList more;
  outline->Draw(more);
  EXPECT_EQ(more.Commands.size(), 4u);  // the outline copies only the image, not the shadow
}

}  // namespace
