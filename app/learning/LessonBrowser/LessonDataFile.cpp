/*
 * Resolves a lesson's data: a string is loaded as an asset from the package roots, and other JSON
 * is returned unchanged.
 */
#include "app/learning/LessonBrowser/LessonDataFile.h"

#include "engine/assets/TextAsset.h"

nlohmann::json LessonDataFile::Read(const nlohmann::json& j, engine::LoadContext& ctx) {
  if (!j.is_string()) return j;
  auto asset = engine::DataAsset::Load(j.get<std::string>(), ctx.PackageRoots);
  if (!asset) {
    ctx.Fail(asset.ErrorText());
    // The null makes Member lookups yield null too, so ReadMember leaves its fields as they are.
    return nullptr;
  }
  return nlohmann::json::parse(asset.Value()->Data.dump());
}

const nlohmann::json& LessonDataFile::Member(const nlohmann::json& j, const char* key) {
  // Static, so the returned reference outlives the call.
  static const nlohmann::json none;
  if (!j.is_object()) return none;
  auto it = j.find(key);
  return it == j.end() ? none : *it;
}
