// LessonDataFile: a lesson's data field in a scene names a JSON data asset of its package (or
// holds the data inline). Read gives the JSON; a missing or broken file fails the scene read.
#pragma once
#include <nlohmann/json.hpp>

#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/LoadContext.h"

class LessonDataFile {
 public:
  static nlohmann::json Read(const nlohmann::json& j, engine::LoadContext& ctx);
  // j[key] when j is an object that has it, else null.
  static const nlohmann::json& Member(const nlohmann::json& j, const char* key);
  // Reads j[key] into `out` with the field's own codec; an absent or null member leaves it as is.
  template <typename F>
  static void ReadMember(F& out, const nlohmann::json& j, const char* key, engine::LoadContext& ctx,
                         engine::GameObject* self) {
    const nlohmann::json& v = Member(j, key);
    if (!v.is_null()) engine::FieldCodec<F>::Read(out, v, ctx, self);
  }
};
