// TextAsset and DataAsset: text and JSON files that scene fields name by path, like pictures and
// sounds: "Names": "Native/Nat_0/Page/names.txt" is read from the scene's package first, then from
// the built-in content folder (Application::ResourcePath()). They are read when the scene is read
// (they are small) and shared by every field that holds them; null clears a field. Written back as
// the path they were named by.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"
#include "engine/reflect/FieldCodec.h"

namespace engine {

struct TextAsset {
  std::string Name;  // the path the scene named
  std::string Text;  // the file's bytes, UTF-8

  // The text's lines without their line ends ("\n" or "\r\n"); a last empty line is dropped.
  std::vector<std::string> Lines() const;
  static Result<std::shared_ptr<const TextAsset>> Load(
      const std::string& path, const std::vector<std::string>& packageRoots = {});
};
using TextAssetRef = std::shared_ptr<const TextAsset>;

struct DataAsset {
  std::string Name;
  nlohmann::ordered_json Data;
  // Fails when the file is not valid JSON.
  static Result<std::shared_ptr<const DataAsset>> Load(
      const std::string& path, const std::vector<std::string>& packageRoots = {});
};
using DataAssetRef = std::shared_ptr<const DataAsset>;

template <>
struct FieldCodec<TextAssetRef> {
  static std::string TypeText() { return "text asset"; }
  static void Read(TextAssetRef& out, const nlohmann::json& j, LoadContext& ctx, GameObject* self);
  static nlohmann::json Write(const TextAssetRef& v) {
    if (!v) return nullptr;
    return v->Name;
  }
  static void Copy(TextAssetRef& dst, const TextAssetRef& src, const RemapTable&) { dst = src; }
};

template <>
struct FieldCodec<DataAssetRef> {
  static std::string TypeText() { return "data asset"; }
  static void Read(DataAssetRef& out, const nlohmann::json& j, LoadContext& ctx, GameObject* self);
  static nlohmann::json Write(const DataAssetRef& v) {
    if (!v) return nullptr;
    return v->Name;
  }
  static void Copy(DataAssetRef& dst, const DataAssetRef& src, const RemapTable&) { dst = src; }
};

}  // namespace engine
