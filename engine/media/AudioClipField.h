// Scene files name built-in sounds by resource path: "Clip": "sounds/right.wav" loads the clip
// through AudioLibrary; null clears the field. Written back as the clip's name (its path).
#pragma once
#include "engine/media/AudioClip.h"
#include "engine/reflect/FieldCodec.h"

namespace engine {

template <>
struct FieldCodec<AudioClipRef> {
  static std::string TypeText() { return "sound"; }
  // Loads through AudioLibrary (defined in AudioLibrary.cpp).
  static void Read(AudioClipRef& out, const nlohmann::json& j, LoadContext& ctx, GameObject* self);
  static nlohmann::json Write(const AudioClipRef& v) {
    if (!v) return nullptr;
    return v->Name();
  }
  static void Copy(AudioClipRef& dst, const AudioClipRef& src, const RemapTable&) { dst = src; }
};

}  // namespace engine
