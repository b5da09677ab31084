// ContentFixture: the app's content path against the stand-in server: the app fixture with
// its server serving a package tree in a temporary folder, the persistent app canvas (canvas
// controller and scene switcher), the host play mode, every error log line of the test, and a
// recording IUpdater.
#pragma once
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include "tests/support/BuildPaths.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/framework/config/GameStatic.h"
#include "app/framework/config/HttpsConfig.h"
#include "app/framework/config/PathStatic.h"
#include "app/framework/control/HotUpdateCtr.h"
#include "app/framework/model/request/AssetPackageRequest.h"
#include "app/framework/model/scenes/IUpdater.h"
#include "app/framework/tools/AssetPackageTool.h"
#include "app/framework/tools/PlatformUtility.h"
#include "app/framework/tools/Singleton.h"
#include "engine/assets/PackageBuilder.h"
#include "engine/assets/PackageSystem.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Settings.h"
#include "engine/store/PrefStore.h"
#include "engine/task/Scheduler.h"
#include "engine/ui/Canvas.h"
#include "tests/support/AppFixture.h"
#include "tests/support/AssetTestSupport.h"
#include "tests/support/DevServer.h"

extern char** environ;

namespace contenttest {

// What an update reported, one line a call: "msg:...", "progress:0.33", "version:...", "finish:1".
class RecordingUpdater : public IUpdater {
 public:
  std::vector<std::string> Calls;
  bool Finished = false;
  void OnMessage(const std::string& msg) override { Calls.push_back("msg:" + msg); }
  void OnProgress(float progress) override {
    char b[32];
    std::snprintf(b, sizeof b, "progress:%.2f", progress);
    Calls.push_back(b);
  }
  void OnVersion(const std::string& ver) override { Calls.push_back("version:" + ver); }
  void OnUpdateFinish(bool result, const std::optional<std::string>&) override {
    Calls.push_back(std::string("finish:") + (result ? "1" : "0"));
    Finished = result;
  }
  bool Has(const std::string& call) const {
    return std::find(Calls.begin(), Calls.end(), call) != Calls.end();
  }
};

// The served folders outlive the fixture's server and engine (first base).
struct TreeBox {
  assettest::TempDir dir{"content"};
  TreeBox() { std::filesystem::create_directories(dir / "tree"); }
};

class ContentFixture : public TreeBox, public lumi::testing::AppFixture {
 public:
  ContentFixture() : AppFixture(lumi::testing::AppOptions{true, dir / "tree", {}}) {}
  void SetUp() override {
    AppFixture::SetUp();
    if (HasFatalFailure()) return;
    server = &Server();
    dataDir = DataDir();
    for (const auto* folder :
         {&PathStatic::PersistentDataPath::TEXTUREFILE, &PathStatic::PersistentDataPath::AUDIOFILE,
          &PathStatic::PersistentDataPath::VIDEOFILE, &PathStatic::PersistentDataPath::TEXTFILE,
          &PathStatic::PersistentDataPath::BUNDLEFILE})
      std::filesystem::create_directories(*folder);
    GameStatic::UpdateMode = UpdateMode::HostPlayMode;
    _logHandler = engine::Log::AddHandler(
        [this](const std::string& m, const std::string&, engine::LogType t) {
          if (t == engine::LogType::Error || t == engine::LogType::Exception) errors.push_back(m);
          if (t == engine::LogType::Warning) warnings.push_back(m);
        });
    engine.LoadSceneNow(std::make_unique<engine::Scene>("Init"));
    engine::GameObject* canvas = engine.CreateObject("AppCanvas");
    canvas->AddComponent<engine::Canvas>();
    ctr = canvas->AddComponent<HotUpdateCtr>();
    switcher = canvas->AddComponent<AssetPackageRequest>();
    Step();
  }
  void TearDown() override {
    engine::Log::RemoveHandler(_logHandler);
    engine::Settings::Instance().Set("package_dir", "");
    AppFixture::TearDown();
  }

  // The package's folder in the served tree.
  std::string TreeFolder(const std::string& package) const {
    return dir /
           ("tree/Pakvelt/Android/" + UtilityTool::PlatformUtility::GetVersion() + "/" + package);
  }
  std::string ServedPath(const std::string& package, const std::string& file) const {
    return "/QelShuXue/Pakvelt/Android/" + UtilityTool::PlatformUtility::GetVersion() + "/" +
           package + "/" + file;
  }
  std::string CacheFolder(const std::string& package) const {
    return PathStatic::PersistentDataPath::PACKAGECACHE + "/" + package;
  }
  // Publishes a package source (name -> bytes) into the served tree; returns its version.
  std::string Publish(const std::string& package, const std::map<std::string, std::string>& files,
                      const std::string& version = "") {
    std::string src = dir / ("src/" + package);
    std::filesystem::remove_all(src);
    assettest::WritePackageSource(src, files);
    auto m = engine::PackageBuilder::Publish(src, package, TreeFolder(package), version);
    EXPECT_TRUE(m) << m.ErrorText();
    return m ? m.Value().Version : "";
  }
  // Runs lumi-pack over a content folder into the served tree.
  int RunPacker(const std::string& contentDir) {
    std::string exe = buildpaths::BinaryDir() + "/tools/lumi-pack/lumi-pack";
    // With the package media that the build made (pictures the scenes name).
    std::vector<std::string> args = {exe,     "--content",  contentDir, "--out",
                                     dir / "tree", "--media", buildpaths::BinaryDir() + "/media/package",
                                     "--quiet"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Runs AssetPackageTool.UpdatePackage to its end in a sequence of the canvas controller.
  void Update(const std::string& package, IUpdater* updater) {
    auto ended = std::make_shared<bool>(false);
    ctr->StartCoroutine([](std::string p, IUpdater* u, std::shared_ptr<bool> e) -> engine::Task {
      co_await AssetPackageTool::UpdatePackage(p, u);
      *e = true;
    }(package, updater, ended));
    ASSERT_TRUE(RunUntil([&] { return *ended; }, 60)) << "the update did not end";
  }
  // Error log lines that start with one of `prefixes`, in order of appearance.
  std::vector<std::string> ErrorsStartingWith(const std::vector<std::string>& prefixes) const {
    std::vector<std::string> out;
    for (const auto& e : errors)
      for (const auto& p : prefixes)
        if (e.rfind(p, 0) == 0) {
          out.push_back(p);
          break;
        }
    return out;
  }
  int CountRequests(const std::string& prefix) const {
    int n = 0;
    for (const auto& r : ctr->Requests)
      if (r.rfind(prefix, 0) == 0) ++n;
    return n;
  }
  void ClearRecords() {
    errors.clear();
    warnings.clear();
    ctr->Requests.clear();
  }

  lumi::testing::DevServer* server = nullptr;
  std::string dataDir;
  HotUpdateCtr* ctr = nullptr;
  AssetPackageRequest* switcher = nullptr;
  std::vector<std::string> errors, warnings;

 private:
  int _logHandler = 0;
};

}  // namespace contenttest
