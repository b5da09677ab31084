// MathClassNameData: the maths lessons' names, a data asset: {"NameArray": [{"Name": "..."}]},
// each name the lesson's file name on the content server without its extension, in display
// order. A scene field names the asset by path (the package's, else the built-in one) or holds
// the data inline; a file that is missing or not of this shape fails the scene read.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"
#include "engine/reflect/FieldCodec.h"

struct NameData {
  std::string Name;
};

struct MathClassNameData {
  std::string AssetName;  // the path the scene named, "" for inline data
  std::vector<NameData> NameArray;

  static engine::Result<MathClassNameData> FromJson(const nlohmann::ordered_json& json);
};

template <>
struct engine::FieldCodec<MathClassNameData> {
  static std::string TypeText() { return "maths lesson names"; }
  static void Read(MathClassNameData& out, const nlohmann::json& j, LoadContext& ctx,
                   GameObject* self);
  static nlohmann::json Write(const MathClassNameData& v);
  static void Copy(MathClassNameData& dst, const MathClassNameData& src, const RemapTable&) {
    dst = src;
  }
};
