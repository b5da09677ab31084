// Scene files name built-in sprites by resource path: "Sprite": "ui/button_primary.png" loads the
// sprite through SpriteLibrary; null clears the field. Written back as the sprite's path.
#pragma once
#include "engine/media/Sprite.h"
#include "engine/reflect/FieldCodec.h"

namespace engine {

template <>
struct FieldCodec<SpriteRef> {
  static std::string TypeText() { return "sprite"; }
  // Loads through SpriteLibrary (defined in SpriteLibrary.cpp).
  static void Read(SpriteRef& out, const nlohmann::json& j, LoadContext& ctx, GameObject* self);
  static nlohmann::json Write(const SpriteRef& v) {
    if (!v) return nullptr;
    return v->Name;
  }
  static void Copy(SpriteRef& dst, const SpriteRef& src, const RemapTable&) { dst = src; }
};

}  // namespace engine
