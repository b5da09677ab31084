// Bundle fields of scenes: a zip named by its path in the package, read with the scene, opened
// afresh for each use.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/BundleAsset.h"
#include "engine/media/Texture.h"
#include "engine/reflect/LoadContext.h"
#include "tests/support/AssetTestSupport.h"

namespace {

// These tests write a small zip of two pictures into a temporary package folder and read it
// through BundleAsset in two ways: loaded directly by package path, and read as a scene field
// through FieldCodec. Loading yields an asset that keeps the path as its name, while Open produces
// the bundle that holds the pictures. The fixture's root folder serves as the single package root,
// and it is removed after each test.
class BundleAssetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl =
        (std::filesystem::temp_directory_path() / "lumi-bundleasset-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the template must be a writable string, and
    // _root is copied from it afterwards.
    ASSERT_TRUE(mkdtemp(tmpl.data()));
    _root = tmpl;
    std::filesystem::create_directories(_root + "/Other/Sets");
    std::ofstream(_root + "/Other/Sets/shapes.zip", std::ios::binary) << assettest::ZipBytes(
        {{"circle.png", assettest::PngBytes(3, 3)}, {"square.png", assettest::PngBytes(5, 4)}});
  }
  void TearDown() override {
    // The error_code overload reports a failed removal instead of throwing out of TearDown.
    std::error_code ec;
    std::filesystem::remove_all(_root, ec);
  }
  std::string _root;
};

TEST_F(BundleAssetTest, OpensAgainAfterAnUnloadedUse) {
  auto asset = engine::BundleAsset::Load("Other/Sets/shapes.zip", {_root});
  ASSERT_TRUE(asset) << asset.ErrorText();
  EXPECT_EQ(asset.Value()->Name, "Other/Sets/shapes.zip");
  auto first = asset.Value()->Open("shapes");
  ASSERT_TRUE(first) << first.ErrorText();
  EXPECT_EQ(first.Value()->Name(), "shapes");
  auto sprites = first.Value()->LoadAllSprites();
  ASSERT_EQ(sprites.size(), 2u);
  engine::Handle<engine::Texture> tex = sprites[0]->Tex;
  // Unloading the first bundle with its objects destroys the texture, so the handle taken before
  // tests false. The asset itself must stay usable for the next Open.
  first.Value()->Unload(true);
  EXPECT_FALSE(tex);
  // Without a name, Open gives the bundle the asset's own path as its name.
  auto second = asset.Value()->Open();
  ASSERT_TRUE(second) << second.ErrorText();
  EXPECT_EQ(second.Value()->Name(), "Other/Sets/shapes.zip");
  auto again = second.Value()->LoadSprite("square");
  ASSERT_TRUE(again) << again.ErrorText();
  EXPECT_EQ(again.Value()->Size().x, 5);
}

TEST_F(BundleAssetTest, SceneFieldsNameBundlesByPackagePath) {
  struct Case {
    nlohmann::json value;
    bool reads;
    bool set;
  } cases[] = {{"Other/Sets/shapes.zip", true, true},
               {nullptr, true, false},
               {"Other/Sets/missing.zip", false, false},
               {"../shapes.zip", false, false},
               {"/etc/passwd", false, false},
               {7, false, false}};
  for (const Case& c : cases) {
    engine::LoadContext ctx;
    ctx.PackageRoots = {_root};
    // The field starts out set, so the null case proves that Read clears it rather than leaving it
    // alone.
    engine::BundleAssetRef field = std::make_shared<engine::BundleAsset>();
    engine::FieldCodec<engine::BundleAssetRef>::Read(field, c.value, ctx, nullptr);
    EXPECT_EQ(ctx.Errors.empty(), c.reads) << c.value.dump();
    if (c.reads) EXPECT_EQ(static_cast<bool>(field), c.set) << c.value.dump();
  }
  // A file that is there but holds no archive reads, and opening it fails.
  std::ofstream(_root + "/Other/Sets/broken.zip") << "not a zip";
  auto broken = engine::BundleAsset::Load("Other/Sets/broken.zip", {_root});
  ASSERT_TRUE(broken);
  EXPECT_FALSE(broken.Value()->Open());
}

}  // namespace
