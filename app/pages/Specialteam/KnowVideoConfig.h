// KnowVideoConfig: the short-video library's data: categories, each with its display name, kind
// and video paths (no extension) in display order. In a scene the field names a JSON data asset
// of the package: {"Configs": [{"ChinaTypeName": "...", "Type": 0, "VideoPaths": ["..."]}]}.
#pragma once
#include <string>
#include <vector>

#include "engine/reflect/FieldCodec.h"

struct KnowVideoConfig {
  enum class Type { Recommended = 0, Grating = 1, Train = 2, Encyclopedia = 3, Cases = 4 };
  struct Config {
    std::string ChinaTypeName;
    KnowVideoConfig::Type Type = Type::Recommended;
    std::vector<std::string> VideoPaths;
  };
  std::vector<Config> Configs;

  // Reads the asset's JSON; entries of the wrong shape are left out.
  static KnowVideoConfig FromJson(const nlohmann::json& j);
};

template <>
struct engine::FieldCodec<KnowVideoConfig> {
  static std::string TypeText() { return "short-video library data"; }
  static void Read(KnowVideoConfig& out, const nlohmann::json& j, LoadContext& ctx,
                   GameObject* self);
  static nlohmann::json Write(const KnowVideoConfig& v);
  static void Copy(KnowVideoConfig& dst, const KnowVideoConfig& src, const RemapTable&) {
    dst = src;
  }
};
