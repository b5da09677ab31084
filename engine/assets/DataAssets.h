// DataAssets: built-in data assets, JSON files under the built-in resources folder
// (Application::ResourcePath()), addressed by path without extension: "DataAsset/NativeSceneConfig"
// is the file <resources>/DataAsset/NativeSceneConfig.json. They ship with the app and are small,
// so they are read when asked for.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"

namespace engine {

class DataAssets {
 public:
  static constexpr const char* Extension = ".json";

  // The file behind an asset path, "" when the path is not a safe relative path.
  static std::string FileOf(const std::string& path);
  static bool Exists(const std::string& path);
  // The parsed asset (ordered, as written).
  static Result<nlohmann::ordered_json> Load(const std::string& path);
  // Asset paths of the data assets directly in a folder ("DataAsset" -> "DataAsset/X", ...),
  // sorted.
  static std::vector<std::string> List(const std::string& folder);
};

}  // namespace engine
