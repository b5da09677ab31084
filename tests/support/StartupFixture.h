// StartupFixture: the app fixture without a server (every endpoint refuses connections
// until a test points the settings at one) and with the app's real first scene
// (content/scenes/Init.scene.json) loaded. Press runs a button's bindings directly (the tests
// open panels over the splash, which a real tap could not reach); Tap is the real event path.
// LogLines keeps every log message of the test.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/framework/control/HotUpdateCtr.h"
#include "app/framework/control/HotUpdateGaming.h"
#include "app/framework/control/HotUpdatePackage.h"
#include "app/framework/control/HotUpdateSystem.h"
#include "app/framework/control/HotUpdateWarmTip.h"
#include "app/framework/model/request/SetActiveRequest.h"
#include "engine/core/GameObject.h"
#include "tests/support/AppFixture.h"

namespace startup {

// The first scene's file in the source tree.
std::string FirstScenePath();

class StartupFixture : public lumi::testing::AppFixture {
 protected:
  StartupFixture();
  ~StartupFixture() override;

  // Loads the first scene now; its creation hooks run, its first frame runs with the next Step.
  void LoadFirstScene();
  // An object by path in any loaded scene; fails the test when it is missing.
  engine::GameObject* Object(const std::string& path);
  bool Active(const std::string& path);
  std::string TextOf(const std::string& path);
  // Presses the button at `path` as a tap would (its OnClick bindings run), then runs a frame.
  void Press(const std::string& path);
  void PressBack();
  bool LogHas(const std::string& text) const;
  int LogCount(const std::string& text) const;

  std::filesystem::path dataDir;
  std::vector<std::string> logLines;
  HotUpdateCtr* ctr = nullptr;
  SetActiveRequest* stack = nullptr;

  static constexpr const char* CANVAS = "HotUpdateCanvas";
  static constexpr const char* QUIT = "HotUpdateCanvas/System/AndroidQuit";
  static constexpr const char* SPLASH = "HotUpdateCanvas/System/PowerOn";
  static constexpr const char* LOADING = "HotUpdateCanvas/Package/LoadSceneAsync";
  static constexpr const char* PACKAGE_ERROR = "HotUpdateCanvas/Package/PackageMessage";
  static constexpr const char* STATUS_BAR = "HotUpdateCanvas/WarmTip/StatusBar";
  static constexpr const char* STATUS_TEXT = "HotUpdateCanvas/WarmTip/StatusBar/Text";
  static constexpr const char* SCREEN_LOG = "HotUpdateCanvas/WarmTip/TextLogToScreen";
  static constexpr const char* NOT_REACHABLE = "HotUpdateCanvas/WarmTip/NotReachable";
  static constexpr const char* LOGIN_EXPIRED = "HotUpdateCanvas/System/LoginExpired";

 private:
  int _logHandler = 0;
};

}  // namespace startup
