// A down-scaled tiled image over a large landscape screen, as a grating canvas draws one: its
// last, partial column of tiles (a region of no whole number of texels) shows in every row.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/media/Sprite.h"
#include "engine/media/Texture.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "tests/support/AppFixture.h"
#include "tests/support/BuildPaths.h"

namespace {

using namespace engine;

class TiledShotTest : public lumi::testing::AppFixture {
 public:
  TiledShotTest() : AppFixture(lumi::testing::AppOptions{false, "", {}, true}) {}
};

TEST_F(TiledShotTest, ThePartialLastColumnOfTilesShowsInEveryRow) {
  Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
  Screen::SetResolution(2048, 1536);
  engine.LoadSceneNow(std::make_unique<Scene>("Tiles"));
  GameObject* root = engine.CreateObject("Canvas");
  auto* canvas = root->AddComponent<Canvas>();
  canvas->ReferenceResolution = {2048, 1536};
  canvas->MatchWidthOrHeight = 1;
  // 128 texels a tile at a fifth of their size; the rect starts 401.3 units left of the screen,
  // so the last tile at the right edge holds 118.5 texels.
  GameObject* area = engine.CreateObject("Area", root);
  area->Rect.AnchorMin = {0, 0};
  area->Rect.AnchorMax = {1, 1};
  area->Rect.SetOffsetMin({48, 48});
  area->Rect.SetOffsetMax({-48, -216});
  area->AddComponent<Canvas>()->ReferencePixelsPerUnit = 20;
  GameObject* tiles = engine.CreateObject("Tiles", area);
  tiles->Rect.AnchorMin = {0, 0};
  tiles->Rect.AnchorMax = {1, 1};
  tiles->Rect.SizeDelta = {0, 0};
  tiles->Rect.SetOffsetMin({-401.3f, 0});
  Texture* t = Texture::Create(128, 128, "blue");
  for (int i = 0; i < 128 * 128; ++i) {
    uint8_t* p = t->Pixels() + i * 4;
    p[0] = 0, p[1] = 0, p[2] = 255, p[3] = 255;
  }
  t->MarkChanged();
  auto* image = tiles->AddComponent<Image>();
  image->Type = ImageType::Tiled;
  image->SetSprite(Sprite::FromTexture(t));
  Frames(2);
  std::string path = (DataDir() / "tiles.png").string();
  ASSERT_TRUE(Shot(path));
  auto shot = Texture::FromFile(path);
  ASSERT_TRUE(shot.Ok()) << shot.ErrorText();
  int missing = 0;
  for (int y = 217; y < 1487; ++y) {
    const uint8_t* p = shot.Value()->Pixels() + (static_cast<size_t>(y) * 2048 + 1996) * 4;
    missing += p[0] == 0 && p[1] == 0 && p[2] == 255 ? 0 : 1;
  }
  EXPECT_EQ(missing, 0) << "rows without the last tile, of 1270";
  Texture::Destroy(shot.Value());
  Texture::Destroy(t);
}

}  // namespace
