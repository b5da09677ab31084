// DataAssets: built-in data assets, JSON or plain-text files under the built-in resources folder
// (Application::ResourcePath()), addressed by path without extension: "DataAsset/NativeSceneConfig"
// is the file <resources>/DataAsset/NativeSceneConfig.json, "DataAsset/RasterList" may be
// <resources>/DataAsset/RasterList.txt (text lists). They ship with the app and are small, so they
// are read when asked for.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"

namespace engine {

class DataAssets {
 public:
  static constexpr const char* Extension = ".json";
  static constexpr const char* TextExtension = ".txt";

  // The JSON file behind an asset path, "" when the path is not a safe relative path.
  static std::string FileOf(const std::string& path);
  // The text file behind an asset path, "" when the path is not a safe relative path.
  static std::string TextFileOf(const std::string& path);
  // A JSON or a text asset exists at the path.
  static bool Exists(const std::string& path);
  static bool IsText(const std::string& path);
  // The parsed JSON asset (ordered, as written).
  static Result<nlohmann::ordered_json> Load(const std::string& path);
  // The text asset's bytes.
  static Result<std::string> LoadText(const std::string& path);
  // Asset paths of the data assets (JSON and text) directly in a folder ("DataAsset" ->
  // "DataAsset/X", ...), sorted, each once.
  static std::vector<std::string> List(const std::string& folder);
};

}  // namespace engine
