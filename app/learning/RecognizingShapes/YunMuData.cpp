/*
 * Loads the shape list from JSON and describes it again. Read clears the old list, sizes the new
 * one and fills it in file order, which becomes the shape index used by the lesson; Write gives
 * the clips as a number.
 */
#include "app/learning/RecognizingShapes/YunMuData.h"

#include "app/learning/LessonBrowser/LessonDataFile.h"
#include "engine/media/AudioClipField.h"
#include "engine/media/SpriteField.h"

void engine::FieldCodec<YunMuData>::Read(YunMuData& out, const nlohmann::json& j, LoadContext& ctx,
                                         GameObject* self) {
  nlohmann::json data = LessonDataFile::Read(j, ctx);
  // Cleared before the check below, so data without a list leaves no shapes rather than the
  // previous ones.
  out.YunMuList.clear();
  const nlohmann::json& list = LessonDataFile::Member(data, "YunMuList");
  if (!list.is_array()) return;
  // The list gets its final size before any member is read (see TrainDataAsset).
  out.YunMuList.resize(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    // Entries are kept even when members are missing, so later shapes keep their indexes.
    YunMu& shape = out.YunMuList[i];
    LessonDataFile::ReadMember(shape.OutSideSprite, list[i], "OutSideSprite", ctx, self);
    LessonDataFile::ReadMember(shape.InSideSprite, list[i], "InSideSprite", ctx, self);
    LessonDataFile::ReadMember(shape.Clips, list[i], "Clips", ctx, self);
  }
}

nlohmann::json engine::FieldCodec<YunMuData>::Write(const YunMuData& v) {
  nlohmann::json list = nlohmann::json::array();
  for (const YunMu& s : v.YunMuList)
    list.push_back({{"OutSideSprite", FieldCodec<SpriteRef>::Write(s.OutSideSprite)},
                    {"InSideSprite", FieldCodec<SpriteRef>::Write(s.InSideSprite)},
                    {"Clips", s.Clips.size()}});
  return {{"YunMuList", list}};
}
