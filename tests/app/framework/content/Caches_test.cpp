// The memory caches: who owns what they hold, what a second entry for an address does, and what
// emptying them destroys; the bundle cache's file loads.
#include <gtest/gtest.h>

#include "app/framework/config/PathStatic.h"
#include "app/framework/model/cache/AudioDataManager.h"
#include "app/framework/model/cache/BundleManager.h"
#include "app/framework/model/cache/LocalDataManager.h"
#include "app/framework/model/cache/ResourcesManager.h"
#include "app/framework/model/cache/TextureDataManager.h"
#include "app/framework/tools/Singleton.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "tests/support/AssetTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace {

// A text list asset (one name a line) that can also be written as a JSON list.
struct NameList {
  std::vector<std::string> Names;
  // Splits at line feeds and skips blank lines. The line feed added to the text ends a last line
  // that has none of its own; for "小熊\n小兔\n" it only makes one more blank line, so two names come
  // out.
  static engine::Result<NameList> FromText(const std::string& text) {
    NameList l;
    std::string line;
    for (char c : text + "\n")
      if (c == '\n') {
        if (!line.empty()) l.Names.push_back(line);
        line.clear();
      } else {
        line += c;
      }
    // An empty list counts as a failure, which is how an empty text file drops out of LoadAll
    // below.
    if (l.Names.empty()) return engine::Result<NameList>::Fail("no names");
    return l;
  }
  static engine::Result<NameList> FromJson(const nlohmann::ordered_json& j) {
    if (!j.is_array()) return engine::Result<NameList>::Fail("not a list");
    return NameList{j.get<std::vector<std::string>>()};
  }
};
using P = PathStatic::PersistentDataPath;

// Gives each test fresh singletons, cache folders in a temporary directory of its own, and a
// record of the log lines.
class CacheTest : public engine::EngineFixture {
 protected:
  void SetUp() override {
    SingletonResets::ResetAllForTests();
    P::Init(dir.Path());
    // Lines are kept as "Type:message", for instance "Info:...", so one comparison checks both the
    // severity and the text.
    _handler = engine::Log::AddHandler(
        [this](const std::string& m, const std::string&, engine::LogType t) {
          logs.push_back(std::string(engine::LogTypeName(t)) + ":" + m);
        });
  }
  // The handler captures this test object, so it must be gone before the object is; a later log
  // line would otherwise write into a destroyed vector.
  void TearDown() override {
    engine::Log::RemoveHandler(_handler);
    SingletonResets::ResetAllForTests();
  }
  assettest::TempDir dir{"caches"};
  std::vector<std::string> logs;
  int _handler = 0;
};

TEST_F(CacheTest, TexturesKeepTheFirstEntryAndAreDestroyedWhenDropped) {
  auto& cache = TextureDataManager::GetInstance();
  cache.ClearTexture();
  EXPECT_EQ(cache.Count(), 0u);
  engine::Texture* first = engine::Texture::Create(1, 1);
  engine::Texture* second = engine::Texture::Create(1, 1);
  cache.AddTexture("http://c/a.png", first);
  cache.AddTexture("http://c/a.png", second);
  EXPECT_EQ(cache.GetTexture("http://c/a.png"), first);
  EXPECT_EQ(logs.back(), "Info:已检查出相同图片地址:\nhttp://c/a.png");
  // Handles turn false once their texture is destroyed, which the raw pointers cannot show. They
  // are taken while both textures are still alive.
  engine::Handle<engine::Texture> kept(first), offered(second);
  cache.AddTexture("http://c/b.png", engine::Texture::Create(1, 1));
  cache.ClearTexture("http://c/a.png");
  EXPECT_FALSE(kept);
  EXPECT_FALSE(cache.ContainsKey("http://c/a.png"));
  EXPECT_TRUE(cache.ContainsKey("http://c/b.png"));
  cache.ClearTexture();
  EXPECT_FALSE(cache.ContainsKey("http://c/b.png"));
  EXPECT_TRUE(offered) << "a texture the cache never took is not its to destroy";
  // The cache refused this one as a duplicate, so it still belongs to the test.
  engine::Texture::Destroy(second);
}

TEST_F(CacheTest, SoundsAreSharedAndKeepTheFirstEntry) {
  auto& cache = AudioDataManager::GetInstance();
  auto a = engine::AudioClip::FromSamples(std::vector<int16_t>(20, 0), "a");
  auto b = engine::AudioClip::FromSamples(std::vector<int16_t>(20, 0), "b");
  cache.AddAudio("u", a);
  cache.AddAudio("u", b);
  // The sound cache's getter is called GetTexture too; it returns the clip.
  EXPECT_EQ(cache.GetTexture("u"), a);
  cache.ClearAudio();
  EXPECT_FALSE(cache.ContainsKey("u"));
  // Clearing drops the cache's reference only; the test still holds its own.
  EXPECT_EQ(a->Name(), "a") << "clips stay usable";
}

TEST_F(CacheTest, BundlesLoadFromTheirCacheFileAndUnloadWithTheirPictures) {
  auto& cache = BundleManager::GetInstance();
  assettest::WriteFile(
      P::BUNDLEFILE + "/Raster01",
      assettest::ZipBytes({{"pics/Raster01.png", assettest::PngBytes(3, 3)}, {"pics/b.txt", "b"}}));
  // This is more than a query: it opens the file and puts the bundle into BundleDic, from which
  // the calls below are served.
  ASSERT_TRUE(cache.IsBundleFile("Raster01"));
  EXPECT_TRUE(cache.BundleDic().count("Raster01"));
  auto names = cache.GetBundleAllFileNames("Raster01");
  ASSERT_TRUE(names);
  // Names lose their folder but keep their extension: "pics/b.txt" is listed as "b.txt".
  EXPECT_EQ(*names, (std::vector<std::string>{"Raster01.png", "b.txt"}));
  // Without an asset name the bundle's own name is used, so "Raster01" finds pics/Raster01.png.
  // LoadAssets below takes the name without its extension, so "b" finds pics/b.txt.
  auto sprite = cache.SingLoadBundle<engine::SpriteRef>("Raster01");
  ASSERT_TRUE(sprite && *sprite);
  auto text = cache.LoadAssets<std::string>("Raster01", "b");
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "b");
  engine::Handle<engine::Texture> tex = (*sprite)->Tex;
  cache.UnloadBundles();
  // The texture goes although the test still holds the sprite: unloading a bundle does not wait
  // for those who use its pictures.
  EXPECT_FALSE(tex);
  EXPECT_TRUE(cache.BundleDic().empty());
}

TEST_F(CacheTest, AnUnloadableBundleFileIsRefusedAndDeleted) {
  auto& cache = BundleManager::GetInstance();
  assettest::WriteFile(P::BUNDLEFILE + "/Bad", "no zip");
  EXPECT_FALSE(cache.IsBundleFile("Bad"));
  EXPECT_FALSE(cache.BundleDic().count("Bad")) << "nothing is cached";
  // The deletion need not be done when IsBundleFile returns, so the engine is run until the file
  // is gone.
  EXPECT_TRUE(assettest::RunUntil(engine, *clock,
                                  [&] { return !assettest::Exists(P::BUNDLEFILE + "/Bad"); }));
  EXPECT_FALSE(cache.LoadAssets<engine::SpriteRef>("Bad", "x"));
  EXPECT_EQ(logs.back(), "Error:AssetPak资源包加载出错；检查是Android平台；加载包名:Bad");
  EXPECT_FALSE(cache.IsBundleFile("../assetpak/Bad")) << "a name never leaves the bundle folder";
  // A null entry stands for a load that failed, unlike a missing key, which stands for a bundle
  // not tried yet.
  cache.BundleDic()["Failed"] = nullptr;
  EXPECT_FALSE(cache.IsBundleFile("Failed")) << "a failed name stays failed in this scene";
}

TEST_F(CacheTest, LocalDataListsSkinsAndMusic) {
  assettest::TempDir res("localdata");
  // The resource folder is a process-wide setting, so the old value is kept and put back at the
  // end of the test.
  std::string before = engine::Application::ResourcePath();
  assettest::WriteFile(
      res / "DataAsset/LocalDataConfig.json",
      R"({"UniversalSkins": [{"Name": "蓝", "FileName": "blue"}, {"Name": "绿", "FileName": "green"}],
                           "BGMConfigs": ["song"]})");
  engine::Settings::Instance().Set("resource_dir", res.Path());
  auto& data = LocalDataManager::GetInstance();
  EXPECT_EQ(data.SkinListNames(), (std::vector<std::string>{"蓝", "绿"}));
  EXPECT_EQ(data.SkinConfigFileName(1), "green");
  // Indexes start at 0, so with two skins index 2 is just past the end and gives an empty name.
  EXPECT_EQ(data.SkinConfigFileName(2), "");
  EXPECT_EQ(data.BgmListNames(), (std::vector<std::string>{"song"}));
  engine::Settings::Instance().Set("resource_dir", before);
}

TEST_F(CacheTest, TextListsLoadAsDataAssetsBesideJsonOnes) {
  assettest::TempDir res("textassets");
  std::string before = engine::Application::ResourcePath();
  assettest::WriteFile(res / "DataAsset/Nicknames.txt", "小熊\n小兔\n");
  assettest::WriteFile(res / "DataAsset/Colours.json", R"(["红", "蓝"])");
  assettest::WriteFile(res / "DataAsset/Empty.txt", "");
  engine::Settings::Instance().Set("resource_dir", res.Path());
  auto& resources = ResourcesManager::GetInstance();
  // The path carries no extension. The file found decides the parser: FromText for Nicknames.txt,
  // FromJson for Colours.json.
  auto names = resources.Load<NameList>("DataAsset/Nicknames");
  ASSERT_TRUE(names);
  EXPECT_EQ(names->Names, (std::vector<std::string>{"小熊", "小兔"}));
  auto colours = resources.Load<NameList>("DataAsset/Colours");
  ASSERT_TRUE(colours);
  EXPECT_EQ(colours->Names, (std::vector<std::string>{"红", "蓝"}));
  // The folder holds three files; the one that fails is left out and does not spoil the other two.
  EXPECT_EQ(resources.LoadAll<NameList>("DataAsset").size(), 2u) << "the empty list fails";
  EXPECT_FALSE(resources.Load<NameList>("DataAsset/Empty"));
  engine::Settings::Instance().Set("resource_dir", before);
}

}  // namespace
