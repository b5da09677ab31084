/*
 * Reads the lesson's JSON into nested vectors, clocks outside and their picture buttons inside,
 * keeping the order of the file. List positions serve as page indexes elsewhere, so an incomplete
 * entry keeps its place.
 */
#include "app/learning/RecognizingTime/RecognizingTimeData.h"

#include "app/learning/LessonBrowser/LessonDataFile.h"
#include "engine/media/AudioClipField.h"
#include "engine/media/SpriteField.h"

void engine::FieldCodec<RecognizingTimeData>::Read(RecognizingTimeData& out,
                                                   const nlohmann::json& j, LoadContext& ctx,
                                                   GameObject* self) {
  nlohmann::json data = LessonDataFile::Read(j, ctx);
  // Cleared before the array check, so a reload without a usable array leaves an empty list and
  // not the old one.
  out.ItemDataArray.clear();
  const nlohmann::json& items = LessonDataFile::Member(data, "ItemDataArray");
  if (!items.is_array()) return;
  out.ItemDataArray.resize(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    ItemData& item = out.ItemDataArray[i];
    LessonDataFile::ReadMember(item.OutSprite, items[i], "OutSprite", ctx, self);
    const nlohmann::json& audio = LessonDataFile::Member(items[i], "AudioItems");
    // A clock without an AudioItems array stays in the list with its picture and no buttons, so
    // later clocks keep their indexes.
    if (!audio.is_array()) continue;
    item.AudioItems.resize(audio.size());
    for (size_t k = 0; k < audio.size(); ++k) {
      AudioItem& a = item.AudioItems[k];
      LessonDataFile::ReadMember(a.Layout, audio[k], "Layout", ctx, self);
      LessonDataFile::ReadMember(a.ItemSprite, audio[k], "ItemSprite", ctx, self);
      LessonDataFile::ReadMember(a.Clip, audio[k], "Clip", ctx, self);
    }
  }
}

// Writes a summary: AudioItems becomes a count, which Read would pass over because it is not an
// array.
nlohmann::json engine::FieldCodec<RecognizingTimeData>::Write(const RecognizingTimeData& v) {
  nlohmann::json items = nlohmann::json::array();
  for (const ItemData& d : v.ItemDataArray)
    items.push_back({{"OutSprite", FieldCodec<SpriteRef>::Write(d.OutSprite)},
                     {"AudioItems", d.AudioItems.size()}});
  return {{"ItemDataArray", items}};
}
