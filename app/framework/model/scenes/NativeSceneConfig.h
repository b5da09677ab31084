// NativeSceneConfig: the scene table, a built-in data asset (DataAsset/NativeSceneConfig.json):
// for every scene name a caller may pass, its display name, content package, group, sub-folder,
// path and orientation, in table order.
//   {"Configs": [{"ChinaSceneName": "首页", "SceneName": "HomePage", "PackageName": "HomePage",
//     "SceneFilePath": "HomePage/HomePage.scene.json", "SubcontractingName": "Nat_0",
//     "type": "Native", "IsPlayGameMusic": false, "IsHandleIn": false, "IsLandscapeLeft": false}]}
// "type" is the group's name (or its number).
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"

class NativeSceneConfig {
 public:
  enum class Type { Native = 0, Study = 1, Train = 2, Other = 3 };

  struct Config {
    std::string ChinaSceneName;
    std::string SceneName;
    std::string PackageName;
    std::string SceneFilePath;
    std::string SubcontractingName;
    NativeSceneConfig::Type type = Type::Native;
    bool IsPlayGameMusic = false;
    bool IsHandleIn = false;
    bool IsLandscapeLeft = false;
  };

  std::vector<Config> Configs;

  // The table from its JSON; any malformed entry fails the whole table, naming the entry.
  static engine::Result<NativeSceneConfig> FromJson(const nlohmann::ordered_json& json);
  static const char* TypeName(Type type);
};
