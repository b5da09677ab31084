// TrainDataAsset: the number lesson's data, groups of items with their pictures and clips. In a
// scene the field names a JSON data asset of the package:
//   {"trainGroups": [{"GroupTitleImage": "...png", "items": [{"ImageOutSide": "...png",
//     "ImageInside": "...png", "AnalysisTemplate": "Canvas/Templates/X", "PronounceOutside":
//     "...wav", "PronounceInside": ["...wav", null]}]}]}
// Pictures and clips may be absent (null or left out); AnalysisTemplate is a scene object path.
#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/media/AudioClip.h"
#include "engine/media/Sprite.h"
#include "engine/reflect/FieldCodec.h"

struct TrainData {
  engine::SpriteRef ImageOutSide;
  engine::Handle<engine::GameObject> AnalysisTemplate;
  engine::SpriteRef ImageInside;
  engine::AudioClipRef PronounceOutside;
  std::vector<engine::AudioClipRef> PronounceInside;
};

struct TrainGroup {
  engine::SpriteRef GroupTitleImage;
  std::vector<TrainData> items;
};

struct TrainDataAsset {
  std::vector<TrainGroup> trainGroups;

  // Every group's items in order, the browser's global order.
  std::vector<TrainData> GetAllItems() const;
};

template <>
struct engine::FieldCodec<TrainDataAsset> {
  static std::string TypeText() { return "number lesson data"; }
  static void Read(TrainDataAsset& out, const nlohmann::json& j, LoadContext& ctx,
                   GameObject* self);
  static nlohmann::json Write(const TrainDataAsset& v);
  static void Copy(TrainDataAsset& dst, const TrainDataAsset& src, const RemapTable&) {
    dst = src;
  }
};
