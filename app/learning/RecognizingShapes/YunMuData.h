// YunMuData: the shape lesson's data, one flat list of shapes. In a scene the field names a JSON
// data asset of the package (or holds the data inline):
//   {"YunMuList": [{"OutSideSprite": "...png", "InSideSprite": "...png",
//                   "Clips": ["button.wav", "detail.wav"]}]}
// Clip 0 is played from the shape's button, clip 1 from the detail panel; Clip(i) is null for a
// clip the data lacks, so a short list never reads past its end.
#pragma once
#include <vector>

#include "engine/media/AudioClip.h"
#include "engine/media/Sprite.h"
#include "engine/reflect/FieldCodec.h"

struct YunMu {
  static constexpr int BUTTON_CLIP = 0;
  static constexpr int DETAIL_CLIP = 1;

  engine::SpriteRef OutSideSprite;
  engine::SpriteRef InSideSprite;
  std::vector<engine::AudioClipRef> Clips;

  // Clip i, or null when the list is shorter or the entry is missing.
  engine::AudioClipRef Clip(int i) const {
    return i >= 0 && i < static_cast<int>(Clips.size()) ? Clips[i] : nullptr;
  }
  // Both clips the lesson plays are there.
  bool HasBothClips() const { return Clip(BUTTON_CLIP) && Clip(DETAIL_CLIP); }
};

struct YunMuData {
  std::vector<YunMu> YunMuList;
};

template <>
struct engine::FieldCodec<YunMuData> {
  static std::string TypeText() { return "shape lesson data"; }
  static void Read(YunMuData& out, const nlohmann::json& j, LoadContext& ctx, GameObject* self);
  static nlohmann::json Write(const YunMuData& v);
  static void Copy(YunMuData& dst, const YunMuData& src, const RemapTable&) { dst = src; }
};
