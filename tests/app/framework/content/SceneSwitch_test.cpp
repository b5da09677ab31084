// Switching scenes by name through the built content: lumi-pack builds the tree from content/,
// the stand-in server serves it, and every scene of the table loads in the host mode with the
// loading panel, orientation and canvas reference size of its entry; placeholders lead back.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/framework/config/GameStatic.h"
#include "app/framework/model/cache/TextureDataManager.h"
#include "app/framework/model/scenes/NativeSceneManager.h"
#include "app/framework/model/scenes/ScenePlaceholder.h"
#include "app/framework/tools/LocalPrefs.h"
#include "app/pages/LoginRegister/LoginRegistMgr.h"
#include "tests/support/BuildPaths.h"
#include "engine/core/Time.h"
#include "engine/media/AudioListener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/app/framework/content/ContentFixture.h"

namespace {
using contenttest::ContentFixture;

class SceneSwitchTest : public ContentFixture {
 public:
  void SetUp() override {
    ContentFixture::SetUp();
    ASSERT_EQ(RunPacker(engine::Application::ResourcePath()), 0) << "lumi-pack failed";
    // With the media the build serves beside the packages (covers, videos, sounds that pages
    // load as soon as they open), as the content server has them.
    namespace fs = std::filesystem;
    const fs::path served = buildpaths::BinaryDir() + "/packages";
    for (const auto& entry : fs::directory_iterator(served))
      if (entry.path().filename() != "Pakvelt")
        fs::copy(entry.path(), dir / "tree" / entry.path().filename(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  // Starts a switch and runs frames until it has ended.
  void SwitchTo(const std::string& scene, AssetPackageRequest::Action action = nullptr) {
    switcher->UpdatePackage(scene, std::move(action));
    ASSERT_TRUE(RunUntil([&] { return !switcher->IsSwitching(); }, 60)) << "switch to " << scene;
    Step();
  }
  std::string ActiveSource() const {
    engine::Scene* s = engine.ActiveScene();
    return s ? s->Source() : "";
  }
  static bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
  }
  engine::Canvas* AppCanvas() { return ctr->Owner()->GetComponent<engine::Canvas>(); }
  // Presses a button of the loaded scene by path, as a tap would.
  void Press(const std::string& path) {
    engine::GameObject* g = engine.Find(path);
    ASSERT_NE(g, nullptr) << path;
    auto* b = g->GetComponent<engine::Button>();
    ASSERT_NE(b, nullptr) << path;
    b->Press();
    ASSERT_TRUE(RunUntil([&] { return !switcher->IsSwitching(); }, 60));
    Step();
  }
};

TEST_F(SceneSwitchTest, EverySceneOfTheTableLoadsWithItsPanelOrientationAndCanvas) {
  const auto& table = NativeSceneManager::GetInstance().Configs();
  ASSERT_FALSE(table.empty());
  // As the web page's entry buttons leave it for a portrait page (with false the page turns the
  // screen itself on its first frame, whatever the table says).
  GameStatic::IsPortrait = true;
  // The served media that pages load on their first frame (the short-video covers), as the
  // content server holds them.
  std::filesystem::copy(buildpaths::BinaryDir() + "/packages/Resources", dir / "tree/Resources",
                        std::filesystem::copy_options::recursive |
                            std::filesystem::copy_options::overwrite_existing);
  for (const auto& c : table) {
    SCOPED_TRACE(c.SceneName);
    ClearRecords();
    std::vector<std::string> atCallback;
    bool called = false;
    SwitchTo(c.SceneName, [&] {
      called = true;
      atCallback = ctr->Requests;
    });
    ASSERT_TRUE(called) << "the switch did not finish";
    EXPECT_TRUE(EndsWith(ActiveSource(), c.SceneFilePath)) << ActiveSource();
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? std::string() : errors.front());
    // Loading panel on, reset, panel off, then the canvas size, all before the callback.
    std::vector<std::string> order;
    for (const auto& r : atCallback)
      if (r.rfind("LoadScenePanelSet", 0) == 0 || r == "InitGlobalConfig" ||
          r.rfind("HotUpdateCanvasPortrait", 0) == 0)
        order.push_back(r);
    std::string portrait = c.IsLandscapeLeft ? "0" : "1";
    EXPECT_EQ(order, (std::vector<std::string>{"LoadScenePanelSet:1", "InitGlobalConfig",
                                               "LoadScenePanelSet:0",
                                               "HotUpdateCanvasPortrait:" + portrait}));
    std::string version = engine::PackageSystem::TryGetPackage(c.PackageName)->GetPackageVersion();
    EXPECT_EQ(CountRequests("SetVersionProgressInfo:|" + c.ChinaSceneName + "," + version + "|"),
              1);
    EXPECT_EQ(engine::Screen::Orientation(), c.IsLandscapeLeft
                                                 ? engine::ScreenOrientation::LandscapeLeft
                                                 : engine::ScreenOrientation::Portrait);
    EXPECT_EQ(AppCanvas()->ReferenceResolution,
              c.IsLandscapeLeft ? engine::Vec2(2048, 1536) : engine::Vec2(1100, 1624));
    EXPECT_EQ(AppCanvas()->MatchWidthOrHeight, c.IsLandscapeLeft ? 1.0f : 0.0f);
    // The scene (or its placeholder) shows its name (in a title such as "远视量化训练").
    bool named = false;
    for (auto* t : engine.FindAll<engine::Text>(true))
      named = named || t->Value.find(c.ChinaSceneName) != std::string::npos;
    EXPECT_TRUE(named) << "no text reads " << c.ChinaSceneName;
  }
}

TEST_F(SceneSwitchTest, PlaceholdersLeadBackWhereTheirPageReturns) {
  struct Case {
    std::string From, Press, Expected;
  } cases[] = {
      {"VisualTest", "Canvas/Back", "EyeCare/EyeCare.scene.json"},
      {"UnitConversion", "Canvas/SelectPanel/Back", "LearnPractice/PracticePractice.scene.json"},
      {"CountAndCount", "Canvas/MainPanel/Back", "LearnPractice/PracticePractice.scene.json"},
      {"RecognizingTime", "Canvas/MainPanel/Back", "LearnPractice/LearnLearn.scene.json"},
      {"HomePage", "Canvas/HomePage/Entries/EyeCare", "EyeCare/EyeCare.scene.json"},
      {"StrabismusSelfTest", "Canvas/Back", "EyeCare/EyeCare.scene.json"},
      {"Webvora", "Canvas/Back", "Specialteam/Specialteam.scene.json"},
  };
  for (const auto& c : cases) {
    SwitchTo(c.From);
    Press(c.Press);
    EXPECT_TRUE(EndsWith(ActiveSource(), c.Expected)) << c.From << " -> " << ActiveSource();
  }
  LocalPrefs::SetString("BackScene", "EyeCare");
  SwitchTo("Webvora");
  Press("Canvas/Back");
  EXPECT_TRUE(EndsWith(ActiveSource(), "EyeCare/EyeCare.scene.json"))
      << "the web page returns to BackScene";
}

TEST_F(SceneSwitchTest, ASecondSwitchWhileOneRunsIsRefused) {
  switcher->UpdatePackage("HomePage");
  ASSERT_TRUE(switcher->IsSwitching());
  switcher->UpdatePackage("EyeCare");
  EXPECT_EQ(switcher->LastScene(), "HomePage");
  EXPECT_NE(std::find(warnings.begin(), warnings.end(),
                      std::string(AssetPackageRequest::BUSY_WARNING) + "EyeCare"),
            warnings.end());
  ASSERT_TRUE(RunUntil([&] { return !switcher->IsSwitching(); }, 60));
  EXPECT_TRUE(EndsWith(ActiveSource(), "HomePage/HomePage.scene.json"));
  SwitchTo("EyeCare");
  EXPECT_TRUE(EndsWith(ActiveSource(), "EyeCare/EyeCare.scene.json")) << "the next switch runs";
}

// Logging in, logging out and the login-expired panel's button switch scenes; asked for during
// another switch, that switch runs once the current one has ended, the last one asked for winning.
TEST_F(SceneSwitchTest, ASwitchAfterALoginChangeRunsOnceTheCurrentOneEnds) {
  const std::string login = R"({"code":200,"data":{"token":"tok-queued-1","phone":"13800000002"}})";
  struct Row {
    const char* name;
    std::vector<std::string> changes;  // "logout" or "login", in order, during the switch
    std::string expected;              // the scene file that ends active
  } rows[] = {
      {"logout", {"logout"}, "LoginRegister/LoginRegister.scene.json"},
      {"login", {"login"}, "HomePage/HomePage.scene.json"},
      {"logout then login: the last wins", {"logout", "login"}, "HomePage/HomePage.scene.json"},
      {"login then logout: the last wins",
       {"login", "logout"},
       "LoginRegister/LoginRegister.scene.json"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SwitchTo("EyeCare");
    switcher->UpdatePackage("ClassicCase");
    ASSERT_TRUE(switcher->IsSwitching());
    for (const auto& change : row.changes) {
      if (change == "login") {
        ASSERT_TRUE(LoginRegistMgr::GetInstance().InitLoginRegist(login));
      } else {
        LoginRegistMgr::GetInstance().DeleteMyUserInfoGameStatic();
      }
    }
    switcher->UpdatePackage("EyeCare");  // an ordinary repeat is still refused
    std::vector<std::string> seen;
    ASSERT_TRUE(RunUntil(
        [&] {
          std::string now = ActiveSource();
          if (seen.empty() || seen.back() != now) seen.push_back(now);
          return !switcher->IsSwitching() && EndsWith(now, row.expected);
        },
        60));
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_TRUE(EndsWith(ActiveSource(), row.expected)) << ActiveSource();
    EXPECT_FALSE(switcher->IsSwitching());
    // Only the current switch and the last one asked for have loaded a scene.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_LE(seen.size(), 3u);
    for (const auto& source : seen)
      EXPECT_FALSE(EndsWith(source, "EyeCare/EyeCare.scene.json") && &source != &seen.front())
          << "the refused repeat never ran";
  }
}

TEST_F(SceneSwitchTest, ACallbackMayStartTheNextSwitch) {
  SwitchTo("HomePage", [this] { switcher->UpdatePackage("EyeCare"); });
  ASSERT_TRUE(RunUntil([&] { return !switcher->IsSwitching(); }, 60));
  Step();
  EXPECT_TRUE(EndsWith(ActiveSource(), "EyeCare/EyeCare.scene.json"));
  EXPECT_TRUE(warnings.end() ==
              std::find_if(warnings.begin(), warnings.end(), [](const std::string& w) {
                return w.rfind(AssetPackageRequest::BUSY_WARNING, 0) == 0;
              }));
}

TEST_F(SceneSwitchTest, AnUnknownNameShowsTheTipAndChangesNothingButTheOrientation) {
  SwitchTo("CountAndCount");
  ASSERT_EQ(engine::Screen::Orientation(), engine::ScreenOrientation::LandscapeLeft);
  std::string before = ActiveSource();
  ClearRecords();
  switcher->UpdatePackage("countandcount");
  EXPECT_EQ(engine::Screen::Orientation(), engine::ScreenOrientation::Portrait) << "turned at once";
  EXPECT_FALSE(switcher->IsSwitching());
  EXPECT_EQ(ctr->Requests, (std::vector<std::string>{std::string("StatusBarTip:") +
                                                     NativeSceneManager::MISSING_SCENE_TIP}));
  switcher->RestUpdatePackage();
  EXPECT_EQ(CountRequests("StatusBarTip:"), 2) << "the reload repeats the unknown name";
  Step();
  EXPECT_EQ(ActiveSource(), before);
}

TEST_F(SceneSwitchTest, FirstStartWithoutNetworkThenReloadOnceItReturns) {
  server->Stop();
  bool called = false;
  SwitchTo("HomePage", [&] { called = true; });
  EXPECT_FALSE(called) << "never after a failed update";
  EXPECT_EQ(CountRequests("PackageLogError:"), 1);
  EXPECT_EQ(CountRequests("LoadScenePanelSet:1"), 1);
  EXPECT_EQ(CountRequests("LoadScenePanelSet:0"), 0)
      << "the loading panel stays under the error panel";
  ASSERT_TRUE(server->Restart()) << server->Error();
  switcher->RestUpdatePackage();
  ASSERT_TRUE(RunUntil([&] { return !switcher->IsSwitching(); }, 60));
  EXPECT_TRUE(called) << "the reload repeats the callback too";
  EXPECT_TRUE(EndsWith(ActiveSource(), "HomePage/HomePage.scene.json"));
}

TEST_F(SceneSwitchTest, TheGlobalResetRunsBeforeTheLoad) {
  SwitchTo("HomePage");
  engine::Time::SetTimeScale(0.25f);
  engine::AudioListener::SetVolume(0.3f);
  engine::Texture* tex = engine::Texture::Create(2, 2);
  engine::Handle<engine::Texture> handle(tex);
  TextureDataManager::GetInstance().AddTexture("http://x/a.png", tex);
  SwitchTo("EyeCare");
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_EQ(engine::AudioListener::Volume(), 1.0f);
  EXPECT_FALSE(TextureDataManager::GetInstance().ContainsKey("http://x/a.png"));
  EXPECT_FALSE(handle) << "cached textures are destroyed";
}

}  // namespace
