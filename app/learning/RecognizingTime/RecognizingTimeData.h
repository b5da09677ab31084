// RecognizingTimeData: the clock lesson's data, one entry per clock of the list, each with the
// picture buttons of its detail page in display and play order. In a scene the field names a
// JSON data asset of the package (or holds the data inline):
//   {"ItemDataArray": [{"OutSprite": "...png", "AudioItems": [
//       {"Layout": "Grid", "ItemSprite": "...png", "Clip": "...wav"}]}]}
// Layout is "Vertical" (the default) or "Grid"; a Clip may be absent.
#pragma once
#include <vector>

#include "engine/media/AudioClip.h"
#include "engine/media/Sprite.h"
#include "engine/reflect/FieldCodec.h"

enum class Layout { Vertical = 0, Grid = 1 };

struct AudioItem {
  ::Layout Layout = ::Layout::Vertical;
  engine::SpriteRef ItemSprite;
  engine::AudioClipRef Clip;
};

struct ItemData {
  engine::SpriteRef OutSprite;
  std::vector<AudioItem> AudioItems;
};

struct RecognizingTimeData {
  std::vector<ItemData> ItemDataArray;
};

LUMI_ENUM_NAMES(Layout, {{"Vertical", Layout::Vertical}, {"Grid", Layout::Grid}});

template <>
struct engine::FieldCodec<RecognizingTimeData> {
  static std::string TypeText() { return "clock lesson data"; }
  static void Read(RecognizingTimeData& out, const nlohmann::json& j, LoadContext& ctx,
                   GameObject* self);
  static nlohmann::json Write(const RecognizingTimeData& v);
  static void Copy(RecognizingTimeData& dst, const RecognizingTimeData& src, const RemapTable&) {
    dst = src;
  }
};
