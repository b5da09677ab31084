// StartupFixture: a headless engine on a virtual clock with the app's real first scene
// (content/scenes/Init.scene.json) loaded, a persistent data folder of its own and the app state
// of a fresh process. Buttons are pressed through their scene bindings; LogLines keeps every log
// message of the test.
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
#include "tests/support/EngineFixture.h"

namespace startup {

// The first scene's file in the source tree.
std::string FirstScenePath();

class StartupFixture : public engine::EngineFixture {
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
  // Runs frames (with short real sleeps, for sockets) until `done` holds; false after `seconds`
  // of real time.
  bool RunUntil(const std::function<bool()>& done, double seconds = 20);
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
