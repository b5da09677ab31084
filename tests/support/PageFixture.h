// PageFixture: the real app in process (first scene, persistent canvas, scene switcher) on a
// virtual clock against one stand-in server per suite, which serves the built package tree with
// the served media of the recipes (agreement texts, pictures). StartApp loads the first scene and
// runs the app until a scene has opened; pages are driven through their own objects.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>
#include "tests/support/BuildPaths.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/framework/config/HttpsConfig.h"
#include "app/framework/model/request/AssetPackageRequest.h"
#include "app/framework/tools/LocalPrefs.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "tests/support/DevServer.h"
#include "tests/support/StartupFixture.h"

namespace pagetest {

namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class PageFixture : public startup::StartupFixture {
 public:
  static void SetUpTestSuite() {
    lumi::testing::DevServer::Config config;
    config.contentDir = buildpaths::BinaryDir() + "/packages";
    config.args = {"--code-interval", "0"};
    server = new lumi::testing::DevServer(config);
    ASSERT_TRUE(server->Start()) << server->Error();
  }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }

 protected:
  // Points the app at the server, loads the first scene and runs until `scene` has opened.
  void StartApp(const std::string& scene) {
    if (!server->Running()) {
      ASSERT_TRUE(server->Restart()) << server->Error();
    }
    server->ClearFaults();
    server->ApplyToSettings();
    HttpsConfig::ApplySettings();
    LoadFirstScene();
    ASSERT_TRUE(RunUntil([&] { return OnScene(scene); }, 60)) << scene << " never opened";
  }
  // Saves a login of a fresh token for the phone, as an earlier run would have.
  void SaveLogin(const std::string& phone) {
    std::string token = server->CreateUser(phone);
    ASSERT_FALSE(token.empty());
    LocalPrefs::SetString("MyUserAutomaticLogin",
                          R"({"Token":")" + token + R"(","Phone":")" + phone + R"("})");
    LocalPrefs::SetInt("MyUserStatement", 1);
  }
  bool OnScene(const std::string& name) {
    auto* scene = engine.ActiveScene();
    auto* loading = engine.Find(LOADING);
    auto* switcher = AssetPackageRequest::Instance.Get();
    return scene && scene->Name() == name && !(loading && loading->ActiveInHierarchy()) &&
           !(switcher && switcher->IsSwitching());
  }
  // Presses the button and runs until the scene it opens is there.
  bool PressAndOpen(const std::string& path, const std::string& scene) {
    Press(path);
    return RunUntil([&] { return OnScene(scene); }, 60);
  }
  engine::InputField* Field(const std::string& path) {
    auto* g = Object(path);
    return g ? g->GetComponent<engine::InputField>() : nullptr;
  }
  void Fill(const std::string& path, const std::string& text) {
    auto* f = Field(path);
    ASSERT_TRUE(f) << path;
    f->SetText(text);
  }
  std::string Typed(const std::string& path) {
    auto* f = Field(path);
    return f ? f->GetText() : "";
  }
  engine::Toggle* ToggleAt(const std::string& path) {
    auto* g = Object(path);
    return g ? g->GetComponent<engine::Toggle>() : nullptr;
  }
  // The status-bar tips asked for since the last ClearTips, in order.
  std::vector<std::string> Tips() const {
    std::vector<std::string> out;
    for (const auto& r : ctr->Requests)
      if (r.rfind("StatusBarTip:", 0) == 0) out.push_back(r.substr(13));
    return out;
  }
  void ClearTips() { ctr->Requests.clear(); }
  bool Requested(const std::string& line) const {
    return std::find(ctr->Requests.begin(), ctr->Requests.end(), line) != ctr->Requests.end();
  }

  static lumi::testing::DevServer* server;
};
inline lumi::testing::DevServer* PageFixture::server = nullptr;

}  // namespace pagetest
