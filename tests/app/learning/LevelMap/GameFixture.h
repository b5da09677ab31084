// GameFixture: a practice game scene played headless through the test driver, on a landscape
// screen, with its own data folder (and so its own preference store) and the family statics
// cleared, as on a first start of the app.
#pragma once
#include <gtest/gtest.h>
#include "tests/support/BuildPaths.h"

#include <string>

#include "app/framework/config/GameStatic.h"
#include "app/framework/config/PathStatic.h"
#include "app/framework/tools/LocalPrefs.h"
#include "app/learning/LevelMap/LevelMapManager.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/store/PrefStore.h"
#include "engine/testing/Driver.h"
#include "tests/app/framework/tools/ToolsTestSupport.h"

namespace games_test {

inline std::string ScenePath(const std::string& scene) {
  return buildpaths::SourceDir() + "/content/packages/" + scene + "/Train/Tra_0/" + scene +
         "/" + scene + ".scene.json";
}

class GameFixture : public ::testing::Test {
 protected:
  GameFixture() {
    engine::Screen::Reset();
    engine::Screen::SetResolution(2048, 1536);
    engine::Application::SetPersistentDataPath(data.Path());
    PathStatic::PersistentDataPath::Init(data.Path());
    GameStatic::ResetForTests();
    engine::PrefStore::CloseShared();
  }
  ~GameFixture() override {
    engine::PrefStore::CloseShared();
    GameStatic::ResetForTests();
    engine::Application::SetPersistentDataPath("");
    PathStatic::PersistentDataPath::Init("");
    engine::Screen::Reset();
  }

  void Load(const std::string& file) {
    auto r = driver.LoadScene(file);
    ASSERT_TRUE(r) << r.ErrorText();
    driver.RunFrames(2);
  }
  void Tap(const std::string& path) {
    auto r = driver.Tap(path);
    ASSERT_TRUE(r) << r.ErrorText();
  }
  std::string TextAt(const std::string& path) {
    auto r = driver.ReadText(path);
    return r ? r.Value() : "<" + r.ErrorText() + ">";
  }
  bool Active(const std::string& path) {
    auto* g = driver.Find(path);
    return g && g->ActiveInHierarchy();
  }
  template <typename T>
  T* Get(const std::string& path) {
    auto* g = driver.Find(path);
    return g ? g->GetComponent<T>() : nullptr;
  }
  LevelMapManager* Manager() { return LevelMapManager::Instance.Get(); }
  // Runs the frame in which a queued reload happens, and the new scene's first frames.
  void Reloaded() { driver.RunFrames(3); }

  tools_test::TempFolder data;
  engine::Driver driver;
};

}  // namespace games_test
