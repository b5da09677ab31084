// Content that a broken or hostile content server sends: a scene the reader refuses (packed
// anyway, or cached), and a main server that answers 200 with an HTML page or an error envelope
// in place of the version file or the manifest. The app shows the package error panel, never
// crashes, never loads a refused cached scene again, and takes the fallback for the junk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/framework/model/scenes/NativeSceneManager.h"
#include "tests/app/framework/content/ContentFixture.h"

namespace {
namespace fs = std::filesystem;
using contenttest::ContentFixture;

const std::string kScene = "Native/Nat_0/HomePage/HomePage.scene.json";

// A scene whose children nest 10,000 levels deep.
std::string DeepScene() {
  std::string text = R"({"scene": "HomePage", "objects": [)";
  for (int i = 0; i < 10000; ++i) text += R"({"name": "C", "children": [)";
  for (int i = 0; i < 10000; ++i) text += "]}";
  return text + "]}";
}

class HostileContentTest : public ContentFixture {
 public:
  void SwitchHome() {
    switcher->UpdatePackage("HomePage", nullptr);
    ASSERT_TRUE(RunUntil([&] { return !switcher->IsSwitching(); }, 60));
    Step();
  }
  void Reload() {
    switcher->RestUpdatePackage();
    ASSERT_TRUE(RunUntil([&] { return !switcher->IsSwitching(); }, 60));
    Step();
  }
  std::string ActiveSource() const {
    engine::Scene* s = engine.ActiveScene();
    return s ? s->Source() : "";
  }
  bool HomeLoaded() const {
    std::string s = ActiveSource();
    return s.size() >= kScene.size() && s.compare(s.size() - kScene.size(), kScene.size(), kScene) == 0;
  }
  std::string Good() const { return assettest::SceneJson("HomePage", "HomeRoot"); }
};

TEST_F(HostileContentTest, ADeepScenePackageIsRefusedByThePackerAndServedAnywayShowsTheErrorPanel) {
  fs::path content = dir / "bad-content";
  assettest::WritePackageSource((content / "packages/HomePage").string(), {{kScene, DeepScene()}});
  EXPECT_NE(RunPacker(content.string()), 0) << "the packer refuses a scene the app cannot load";
  EXPECT_FALSE(fs::exists(TreeFolder("HomePage") + "/HomePage.version"));

  Publish("HomePage", {{kScene, DeepScene()}});
  std::string before = ActiveSource();
  SwitchHome();
  EXPECT_EQ(CountRequests("PackageLogError:"), 1) << "the package error panel";
  EXPECT_EQ(ActiveSource(), before) << "the current scene stays";

  Publish("HomePage", {{kScene, Good()}});
  Reload();
  EXPECT_TRUE(HomeLoaded()) << ActiveSource();
  EXPECT_EQ(CountRequests("PackageLogError:"), 1);
}

TEST_F(HostileContentTest, ACachedSceneThatFailedToLoadIsNeverLoadedFromTheCacheAgain) {
  // A scene with a NUL and garbage after it: it downloads (size and digest match) but never loads.
  std::string broken = Good() + std::string("\0garbage", 8);
  Publish("HomePage", {{kScene, broken}}, "v1");
  SwitchHome();
  ASSERT_EQ(CountRequests("PackageLogError:"), 1);
  auto loadFailures = [&] {
    int n = 0;
    for (const auto& e : errors) n += e.rfind("场景加载失败:", 0) == 0;
    return n;
  };
  ASSERT_EQ(loadFailures(), 1);

  // Offline, the start does not load the refused cached scene again: the error panel at once.
  server->Stop();
  Reload();
  EXPECT_EQ(CountRequests("PackageLogError:"), 2);
  EXPECT_EQ(loadFailures(), 1) << "the refused scene was loaded from the cache again";

  // The server mends the package under the same version: it is fetched again and loads.
  ASSERT_TRUE(server->Restart()) << server->Error();
  Publish("HomePage", {{kScene, Good()}}, "v1");
  Reload();
  EXPECT_TRUE(HomeLoaded()) << ActiveSource();
}

TEST_F(HostileContentTest, JunkWithStatus200FromTheMainServerGoesToTheFallback) {
  std::string version = Publish("HomePage", {{kScene, Good()}});
  struct Case {
    const char* what;
    std::string path;
    const char* kind;
    std::optional<long long> value;
  };
  const Case cases[] = {
      {"HTML for the version file", ServedPath("HomePage", "HomePage.version"), "html", {}},
      {"an error envelope for the version file", ServedPath("HomePage", "HomePage.version"),
       "code", 500},
      {"HTML for the manifest", ServedPath("HomePage", "HomePage_" + version + ".manifest.json"),
       "html", {}},
      {"an error envelope for the manifest",
       ServedPath("HomePage", "HomePage_" + version + ".manifest.json"), "code", 500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearRecords();
    fs::remove_all(CacheFolder("HomePage") + "/manifests");
    ASSERT_TRUE(server->ClearFaults());
    ASSERT_TRUE(server->SetFault(c.path, c.kind, c.value));
    SwitchHome();
    EXPECT_EQ(CountRequests("PackageLogError:"), 0) << (errors.empty() ? "" : errors.front());
    EXPECT_TRUE(HomeLoaded()) << ActiveSource();
    EXPECT_GE(server->Hits("/fallback" + c.path), 1) << "the fallback was asked";
  }
}

// What the content-package system and the HTTP client report, as the error panel names it.
TEST(PackageFailureCause, EachReportedFailureGetsItsLine) {
  struct Case {
    const char* error;
    const char* cause;
  } cases[] = {
      {"Error (SSL peer certificate or SSH remote key was not OK) from https://x/a.version",
       AssetPackageTool::CAUSE_CERTIFICATE},
      {"Error (SSL certificate problem: unable to get local issuer certificate) from https://x",
       AssetPackageTool::CAUSE_CERTIFICATE},
      {"package HomePage is not initialised: cannot clear /d/packages/x: Read-only file system",
       AssetPackageTool::CAUSE_DISK},
      {"Native/a.png: cannot write /d/packages/HomePage/staging/v1/a.png.part-1-2",
       AssetPackageTool::CAUSE_DISK},
      {"manifest: not a JSON object from https://x/m.json", AssetPackageTool::CAUSE_CONTENT},
      {"the version file does not hold a valid version from https://x/a.version",
       AssetPackageTool::CAUSE_CONTENT},
      {"Native/a.png: SHA-256 does not match the manifest", AssetPackageTool::CAUSE_CONTENT},
      {"Error (Couldn't connect to server) from http://127.0.0.1:1/a.version",
       AssetPackageTool::CAUSE_NETWORK},
      {"HTTP 503 from https://x/a.version", AssetPackageTool::CAUSE_NETWORK},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AssetPackageTool::FailureCause(c.error), c.cause) << c.error;
}

}  // namespace
