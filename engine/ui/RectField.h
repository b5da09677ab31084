// Scene data for Rect fields: [x, y, width, height].
#pragma once
#include "engine/reflect/FieldCodec.h"

namespace engine {

template <>
struct FieldCodec<Rect> {
  static std::string TypeText() { return "rect"; }
  static void Read(Rect& out, const nlohmann::json& j, LoadContext& ctx, GameObject*) {
    if (j.is_array() && j.size() == 4 && j[0].is_number() && j[1].is_number() && j[2].is_number() &&
        j[3].is_number()) {
      out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
      return;
    }
    ctx.Fail("expected [x, y, width, height], found " + j.dump());
  }
  static nlohmann::json Write(const Rect& v) {
    return nlohmann::json::array({v.x, v.y, v.width, v.height});
  }
  static void Copy(Rect& dst, const Rect& src, const RemapTable&) { dst = src; }
};

}  // namespace engine
