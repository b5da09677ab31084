/*
 * Turns lesson names from JSON into the list the grid shows, and back again for saving. Read
 * accepts null, an asset path or inline data, and brings the last two to one form that FromJson
 * checks. The asset path is kept beside the names, and Write uses it to decide which form to save.
 */
#include "app/pages/LookLook/MathClassNameData.h"

#include "engine/assets/TextAsset.h"

engine::Result<MathClassNameData> MathClassNameData::FromJson(const nlohmann::ordered_json& json) {
  using R = engine::Result<MathClassNameData>;
  // The key is tested before it is read, since reading a missing key of a const JSON object is
  // undefined. An empty array is accepted and gives no lessons.
  if (!json.is_object() || !json.contains("NameArray") || !json["NameArray"].is_array())
    return R::Fail("expected {\"NameArray\": [{\"Name\": \"...\"}]}");
  MathClassNameData data;
  for (const auto& item : json["NameArray"]) {
    // One bad entry fails the whole list, so no lesson is dropped silently.
    if (!item.is_object() || !item.contains("Name") || !item["Name"].is_string())
      return R::Fail("each NameArray entry needs a text \"Name\"");
    data.NameArray.push_back({item["Name"].get<std::string>()});
  }
  return data;
}

void engine::FieldCodec<MathClassNameData>::Read(MathClassNameData& out, const nlohmann::json& j,
                                                 LoadContext& ctx, GameObject*) {
  // Cleared first, so a null field or a failed read leaves no names from before.
  out = {};
  if (j.is_null()) return;
  nlohmann::ordered_json data;
  if (j.is_string()) {
    auto asset = DataAsset::Load(j.get<std::string>(), ctx.PackageRoots);
    if (!asset) return ctx.Fail(asset.ErrorText());
    data = asset.Value()->Data;
  } else {
    // Goes through text to change the JSON type into the ordered one that FromJson takes.
    data = nlohmann::ordered_json::parse(j.dump());
  }
  auto parsed = MathClassNameData::FromJson(data);
  if (!parsed) return ctx.Fail(parsed.ErrorText());
  out = std::move(parsed.Value());
  // Set after the move, which replaces the whole of `out` and would wipe a path stored earlier.
  if (j.is_string()) out.AssetName = j.get<std::string>();
}

nlohmann::json engine::FieldCodec<MathClassNameData>::Write(const MathClassNameData& v) {
  // A named asset is saved as its path alone, so names changed in memory are not written with it;
  // inline data is saved in full.
  if (!v.AssetName.empty()) return v.AssetName;
  nlohmann::json names = nlohmann::json::array();
  for (const NameData& n : v.NameArray) names.push_back({{"Name", n.Name}});
  return {{"NameArray", names}};
}
