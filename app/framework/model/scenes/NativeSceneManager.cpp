#include "app/framework/model/scenes/NativeSceneManager.h"

#include "app/framework/config/PathStatic.h"
#include "app/framework/model/cache/ResourcesManager.h"
#include "app/framework/tools/OtherTool.h"
#include "engine/core/Log.h"

NativeSceneManager::NativeSceneManager() {
  auto table = ResourcesManager::GetInstance().Load<NativeSceneConfig>(
      PathStatic::Resources::NATIVESCENECONFIG);
  if (table)
    _nativeSceneConfigs = table->Configs;
  else
    engine::Log::Error("scene table " + PathStatic::Resources::NATIVESCENECONFIG + " is missing");
}

std::optional<NativeSceneConfig::Config> NativeSceneManager::UpdateNativeScene(
    const std::string& scene) const {
  for (const auto& c : _nativeSceneConfigs)
    if (c.SceneName == scene) return c;
  OtherTool::TipWarning(MISSING_SCENE_TIP);
  return std::nullopt;
}

std::string NativeSceneManager::GetScenePath(const NativeSceneConfig::Config& config) const {
  std::string path =
      std::string("Assets/HotUpdate/") + NativeSceneConfig::TypeName(config.type) + "/";
  if (!config.SubcontractingName.empty()) path += config.SubcontractingName + "/";
  path += config.SceneFilePath;
  engine::Log::Warning(config.ChinaSceneName + "场景加载路径:" + path);
  return path;
}
