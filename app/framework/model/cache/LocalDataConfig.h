// LocalDataConfig: a built-in data asset (DataAsset/LocalDataConfig.json) listing skins and
// background music: {"UniversalSkins": [{"Name": "...", "FileName": "..."}], "BGMConfigs":
// ["..."]}.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"

class LocalDataConfig {
 public:
  struct SkinConfig {
    std::string Name;
    std::string FileName;
  };
  std::vector<SkinConfig> UniversalSkins;
  std::vector<std::string> BGMConfigs;

  static engine::Result<LocalDataConfig> FromJson(const nlohmann::ordered_json& json);
};
