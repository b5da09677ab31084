// NativeSceneManager: the scene table, read once through ResourcesManager when the manager is
// first used and kept for the run; looks scene names up and builds the location of a scene in its
// package.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/framework/model/scenes/NativeSceneConfig.h"
#include "app/framework/tools/Singleton.h"

class NativeSceneManager : public Singleton<NativeSceneManager> {
 public:
  static constexpr const char* MISSING_SCENE_TIP = "检查该版本没有此课程\n请应用市场下载最新版本";

  NativeSceneManager();

  // The first entry, in table order, whose SceneName is exactly `scene`; none: the tip and absent.
  std::optional<NativeSceneConfig::Config> UpdateNativeScene(const std::string& scene) const;
  // "Assets/HotUpdate/<type>/" [+ sub-folder + "/"] + SceneFilePath; logged as a warning.
  std::string GetScenePath(const NativeSceneConfig::Config& config) const;

  const std::vector<NativeSceneConfig::Config>& Configs() const { return _nativeSceneConfigs; }

 private:
  std::vector<NativeSceneConfig::Config> _nativeSceneConfigs;
};
