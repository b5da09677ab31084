// AppNetFixture: a headless engine with the app canvas controller in a scene, a persistent data
// folder of its own, fresh app state and short request time-outs. LogCapture keeps every log
// message of the test program, so that a test can check that no secret reached the log.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/framework/config/GameStatic.h"
#include "app/framework/config/HttpsConfig.h"
#include "app/framework/config/PathStatic.h"
#include "app/framework/control/HotUpdateCtr.h"
#include "app/framework/tools/HttpWeb.h"
#include "app/framework/tools/Singleton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/Reachability.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "engine/store/PrefStore.h"
#include "tests/engine/net/NetTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace appnet {

class LogCapture {
 public:
  static LogCapture& Instance() {
    static LogCapture capture;
    return capture;
  }
  const std::vector<std::string>& Lines() const { return _lines; }
  // Secrets that must never appear in any log line of this program.
  void AddSecret(const std::string& s) {
    if (!s.empty()) _secrets.push_back(s);
  }
  // Lines that contain a secret, "" when none.
  std::string Leaks() const {
    std::string out;
    for (const auto& line : _lines)
      for (const auto& s : _secrets)
        if (line.find(s) != std::string::npos) out += "[" + s + "] in: " + line + "\n";
    return out;
  }
  bool Contains(const std::string& text) const {
    for (const auto& line : _lines)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

 private:
  LogCapture() {
    engine::Log::AddHandler([this](const std::string& m, const std::string& st, engine::LogType) {
      _lines.push_back(m + (st.empty() ? "" : "\n" + st));
    });
  }
  std::vector<std::string> _lines;
  std::vector<std::string> _secrets;
};

class AppNetFixture : public engine::EngineFixture {
 protected:
  AppNetFixture() {
    LogCapture::Instance();
    dataDir = std::filesystem::temp_directory_path() /
              ("lumi-appnet-" + std::to_string(::getpid()) + "-" + std::to_string(++Counter()));
    std::filesystem::create_directories(dataDir);
    engine::Application::SetPersistentDataPath(dataDir.string());
    PathStatic::PersistentDataPath::Init(dataDir.string());
    GameStatic::ResetForTests();
    SingletonResets::ResetAllForTests();
    engine::Reachability::SetProvider(nullptr);
    HttpWeb::ConnectTimeoutSeconds = 2;
    HttpWeb::RequestTimeoutSeconds = 2;
    engine.LoadSceneNow(std::make_unique<engine::Scene>("Test"));
    ctr = engine.CreateObject("HotUpdateCanvas")->AddComponent<HotUpdateCtr>();
    Step();
  }
  ~AppNetFixture() override {
    engine::Reachability::SetProvider(nullptr);
    GameStatic::ResetForTests();
    SingletonResets::ResetAllForTests();
    engine::PrefStore::CloseShared();
    engine::Settings::Instance().Set("ca_file", "");
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }
  bool RunUntil(const std::function<bool()>& done, double seconds = 30) {
    return nettest::RunUntil(engine, *clock, done, seconds);
  }
  static int& Counter() {
    static int n = 0;
    return n;
  }

  std::filesystem::path dataDir;
  HotUpdateCtr* ctr = nullptr;
};

}  // namespace appnet
