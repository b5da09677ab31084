// Helpers of the tools tests: a temporary folder per test and a log recorder.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/framework/config/GameStatic.h"
#include "app/framework/config/PathStatic.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/store/PrefStore.h"
#include "tests/support/EngineFixture.h"

namespace tools_test {

class TempFolder {
 public:
  TempFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "lumi-tools-XXXXXX").string();
    if (mkdtemp(tmpl.data())) _path = tmpl;
  }
  ~TempFolder() {
    std::error_code ec;
    // Tests may leave read-only folders behind; open them up so the folder can go.
    for (auto it = std::filesystem::recursive_directory_iterator(_path, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(_path, ec);
  }
  const std::string& Path() const { return _path; }
  std::string operator/(const std::string& rel) const { return _path + "/" + rel; }

 private:
  std::string _path;
};

struct LogLine {
  engine::LogType Type;
  std::string Message;
};

class LogRecorder {
 public:
  LogRecorder() {
    _id = engine::Log::AddHandler(
        [this](const std::string& m, const std::string&, engine::LogType t) {
          Lines.push_back({t, m});
        });
  }
  ~LogRecorder() { engine::Log::RemoveHandler(_id); }
  std::vector<std::string> Of(engine::LogType type) const {
    std::vector<std::string> out;
    for (auto& l : Lines)
      if (l.Type == type) out.push_back(l.Message);
    return out;
  }
  std::vector<LogLine> Lines;

 private:
  int _id;
};

// A headless engine with its own persistent data folder (and so its own preference store) per
// test, in a loaded scene named "Test".
class AppToolsFixture : public engine::EngineFixture {
 protected:
  AppToolsFixture() {
    engine::Application::SetPersistentDataPath(data.Path());
    PathStatic::PersistentDataPath::Init(data.Path());
    GameStatic::ResetForTests();
    engine::PrefStore::CloseShared();
    engine.LoadSceneNow(std::make_unique<engine::Scene>("Test"));
  }
  ~AppToolsFixture() override {
    engine::PrefStore::CloseShared();
    GameStatic::ResetForTests();
    engine::Application::SetPersistentDataPath("");
    PathStatic::PersistentDataPath::Init("");
  }
  TempFolder data;
};

}  // namespace tools_test
