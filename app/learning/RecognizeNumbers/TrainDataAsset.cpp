/*
 * Turns the number lesson's JSON into nested lists of groups and items, and flattens them for
 * browsing. Read sizes both levels of lists in a first pass and fills the members in a second,
 * because pending object references point into the list elements. GetAllItems then copies the
 * items out in group order, and Write gives a short description of the loaded data.
 */
#include "app/learning/RecognizeNumbers/TrainDataAsset.h"

#include "app/learning/LessonBrowser/LessonDataFile.h"
#include "engine/media/AudioClipField.h"
#include "engine/media/SpriteField.h"

// The result is a separate copy, so an item's global index is its place after all earlier groups:
// with groups of 3 and 2 items, the second group's first item has index 3.
std::vector<TrainData> TrainDataAsset::GetAllItems() const {
  std::vector<TrainData> all;
  for (const TrainGroup& g : trainGroups) all.insert(all.end(), g.items.begin(), g.items.end());
  return all;
}

void engine::FieldCodec<TrainDataAsset>::Read(TrainDataAsset& out, const nlohmann::json& j,
                                              LoadContext& ctx, GameObject* self) {
  nlohmann::json data = LessonDataFile::Read(j, ctx);
  out.trainGroups.clear();
  const nlohmann::json& groups = LessonDataFile::Member(data, "trainGroups");
  if (!groups.is_array()) return;
  // Object references resolve after the tree is built, through pointers into these lists, so
  // every list gets its final size before any member is read.
  out.trainGroups.resize(groups.size());
  for (size_t g = 0; g < groups.size(); ++g) {
    const nlohmann::json& items = LessonDataFile::Member(groups[g], "items");
    // A group whose "items" is absent or not an array keeps an empty list but still holds its
    // place among the groups.
    if (items.is_array()) out.trainGroups[g].items.resize(items.size());
  }
  for (size_t g = 0; g < groups.size(); ++g) {
    TrainGroup& group = out.trainGroups[g];
    LessonDataFile::ReadMember(group.GroupTitleImage, groups[g], "GroupTitleImage", ctx, self);
    const nlohmann::json& items = LessonDataFile::Member(groups[g], "items");
    // Bounded by the list sized above rather than by the JSON, so a group without an item array
    // never indexes into it.
    for (size_t i = 0; i < group.items.size(); ++i) {
      TrainData& item = group.items[i];
      LessonDataFile::ReadMember(item.ImageOutSide, items[i], "ImageOutSide", ctx, self);
      LessonDataFile::ReadMember(item.AnalysisTemplate, items[i], "AnalysisTemplate", ctx, self);
      LessonDataFile::ReadMember(item.ImageInside, items[i], "ImageInside", ctx, self);
      LessonDataFile::ReadMember(item.PronounceOutside, items[i], "PronounceOutside", ctx, self);
      LessonDataFile::ReadMember(item.PronounceInside, items[i], "PronounceInside", ctx, self);
    }
  }
}

// The inside clips are represented by their number, so three clips are written as 3.
nlohmann::json engine::FieldCodec<TrainDataAsset>::Write(const TrainDataAsset& v) {
  nlohmann::json groups = nlohmann::json::array();
  for (const TrainGroup& g : v.trainGroups) {
    nlohmann::json items = nlohmann::json::array();
    for (const TrainData& d : g.items)
      items.push_back({{"ImageOutSide", FieldCodec<SpriteRef>::Write(d.ImageOutSide)},
                       {"ImageInside", FieldCodec<SpriteRef>::Write(d.ImageInside)},
                       {"PronounceInside", d.PronounceInside.size()}});
    groups.push_back({{"items", items}});
  }
  return {{"trainGroups", groups}};
}
