// Scene data for Rect fields: [x, y, width, height].
#pragma once
#include "engine/reflect/FieldCodec.h"

namespace engine {

template <>
struct FieldCodec<Rect> {
  static std::string TypeText() { return "rect"; }
  static void Read(Rect& out, const nlohmann::json& j, LoadContext& ctx, GameObject*) {
    // Read into a local first, so a bad value, such as an array of three numbers, reports a
    // failure and leaves the field as it was.
    Rect r;
    if (j.is_array() && j.size() == 4 && SceneFloat(j[0], r.x) && SceneFloat(j[1], r.y) &&
        SceneFloat(j[2], r.width) && SceneFloat(j[3], r.height)) {
      out = r;
      return;
    }
    ctx.Fail("expected [x, y, width, height], found " + SceneValueText(j));
  }
  // Keeps the order that Read expects, so written data reads back.
  static nlohmann::json Write(const Rect& v) {
    return nlohmann::json::array({v.x, v.y, v.width, v.height});
  }
  // A Rect refers to no objects, so there is nothing to remap.
  static void Copy(Rect& dst, const Rect& src, const RemapTable&) { dst = src; }
};

}  // namespace engine
