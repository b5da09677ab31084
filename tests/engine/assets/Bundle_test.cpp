// Content bundles: zip archives of named assets, pictures owned by the bundle.
#include <gtest/gtest.h>

#include "engine/assets/Bundle.h"
#include "engine/media/Texture.h"
#include "tests/support/AssetTestSupport.h"

namespace {

// Bundles are opened from zip bytes in memory, and their assets are looked up, decoded and
// unloaded. A lookup accepts the full entry path, its last segment or that segment without its
// extension. Pictures belong to the bundle, so Unload(true) takes them away from holders too, and
// later reads fail. Bytes that form no complete archive give a failed result instead of an empty
// bundle.
TEST(Bundle, FindsAssetsByEntryLastSegmentOrStem) {
  auto bundle = engine::Bundle::OpenMemory(
      assettest::ZipBytes({{"assets/raster/Raster01.png", assettest::PngBytes(4, 2)},
                           {"assets/text/readme.txt", "hi"}}),
      "Raster01");
  ASSERT_TRUE(bundle) << bundle.ErrorText();
  auto& b = *bundle.Value();
  EXPECT_EQ(b.AssetNames().size(), 2u);
  EXPECT_NE(b.FindAsset("assets/text/readme.txt"), nullptr);
  EXPECT_NE(b.FindAsset("readme.txt"), nullptr);
  EXPECT_NE(b.FindAsset("Raster01"), nullptr);
  EXPECT_EQ(b.FindAsset("Raster02"), nullptr);
  auto text = b.LoadText("readme");
  ASSERT_TRUE(text);
  EXPECT_EQ(text.Value(), "hi");
  auto sprite = b.LoadSprite("Raster01");
  ASSERT_TRUE(sprite) << sprite.ErrorText();
  EXPECT_EQ(sprite.Value()->Size().x, 4);
  EXPECT_EQ(sprite.Value()->Size().y, 2);
  // Both calls must return the same sprite, not an equal copy, so a repeated load decodes nothing
  // anew.
  EXPECT_EQ(b.LoadSprite("Raster01").Value(), sprite.Value()) << "decoded once";
  EXPECT_FALSE(b.LoadSprite("readme")) << "text is no picture";
}

TEST(Bundle, UnloadWithObjectsDestroysItsPictures) {
  auto bundle =
      engine::Bundle::OpenMemory(assettest::ZipBytes({{"a.png", assettest::PngBytes(2, 2)}}));
  ASSERT_TRUE(bundle);
  auto sprite = bundle.Value()->LoadSprite("a");
  ASSERT_TRUE(sprite);
  // The handle is taken before Unload and checked to be live, since a handle that was empty from
  // the start would prove nothing.
  engine::Handle<engine::Texture> tex = sprite.Value()->Tex;
  ASSERT_TRUE(tex);
  bundle.Value()->Unload(true);
  EXPECT_FALSE(tex) << "pictures taken from the bundle disappear";
  EXPECT_FALSE(bundle.Value()->IsLoaded());
  EXPECT_FALSE(bundle.Value()->ReadBytes("a.png"));
}

TEST(Bundle, RejectsWhatIsNoArchive) {
  EXPECT_FALSE(engine::Bundle::OpenMemory("this is not a zip file"));
  EXPECT_FALSE(engine::Bundle::OpenMemory(""));
  std::string zip = assettest::ZipBytes({{"a.png", assettest::PngBytes(2, 2)}});
  // The directory of a zip stands at its end, so the first half of the bytes lacks it.
  EXPECT_FALSE(engine::Bundle::OpenMemory(zip.substr(0, zip.size() / 2))) << "a cut download";
  EXPECT_FALSE(engine::Bundle::OpenFile("/nonexistent/bundle.zip"));
}

}  // namespace
