/*
 * Reads the scene table from JSON and checks it entry by entry. The first bad entry ends the
 * reading with a failure that names its index, so callers get a complete table or none.
 */
#include "app/framework/model/scenes/NativeSceneConfig.h"

namespace {
using R = engine::Result<NativeSceneConfig>;

// Accepts the type as its name or as its integer value, so "Study" and the number of Type::Study
// give the same result. `out` changes only on a match.
bool ReadType(const nlohmann::ordered_json& v, NativeSceneConfig::Type& out) {
  using T = NativeSceneConfig::Type;
  for (T t : {T::Native, T::Study, T::Train, T::Other}) {
    if ((v.is_string() && v.get<std::string>() == NativeSceneConfig::TypeName(t)) ||
        (v.is_number_integer() && v.get<int>() == static_cast<int>(t))) {
      out = t;
      return true;
    }
  }
  return false;
}
}  // namespace

const char* NativeSceneConfig::TypeName(Type type) {
  switch (type) {
    case Type::Native:
      return "Native";
    case Type::Study:
      return "Study";
    case Type::Train:
      return "Train";
    case Type::Other:
      return "Other";
  }
  // Reached for a value outside the enum, such as one cast from a number.
  return "Native";
}

engine::Result<NativeSceneConfig> NativeSceneConfig::FromJson(const nlohmann::ordered_json& json) {
  if (!json.is_object() || !json.contains("Configs") || !json["Configs"].is_array())
    return R::Fail("scene table: no \"Configs\" list");
  NativeSceneConfig table;
  int index = 0;
  for (const auto& e : json["Configs"]) {
    std::string where = "scene table entry " + std::to_string(index++);
    if (!e.is_object()) return R::Fail(where + " is not an object");
    Config c;
    // A missing or null key passes if optional and leaves `out` at its default; a value that is
    // not a string fails either way.
    auto str = [&](const char* key, std::string& out, bool required) {
      auto it = e.find(key);
      if (it == e.end() || it->is_null()) return !required;
      if (!it->is_string()) return false;
      out = it->get<std::string>();
      return true;
    };
    // A missing flag keeps its default, but null is refused here, unlike in `str`.
    auto flag = [&](const char* key, bool& out) {
      auto it = e.find(key);
      if (it == e.end()) return true;
      if (!it->is_boolean()) return false;
      out = it->get<bool>();
      return true;
    };
    // Once the name is known, later messages carry it: the first entry, named Main, reads "scene
    // table entry 0 (Main)".
    if (!str("SceneName", c.SceneName, true) || c.SceneName.empty())
      return R::Fail(where + ": no SceneName");
    where += " (" + c.SceneName + ")";
    // An empty text passes here, unlike in the other required fields.
    if (!str("ChinaSceneName", c.ChinaSceneName, true))
      return R::Fail(where + ": no ChinaSceneName");
    // The loading panel splits "name,version" at the first comma.
    if (c.ChinaSceneName.find(',') != std::string::npos)
      return R::Fail(where + ": ChinaSceneName holds a comma");
    if (!str("PackageName", c.PackageName, true) || c.PackageName.empty())
      return R::Fail(where + ": no PackageName");
    if (!str("SceneFilePath", c.SceneFilePath, true) || c.SceneFilePath.empty())
      return R::Fail(where + ": no SceneFilePath");
    if (!str("SubcontractingName", c.SubcontractingName, false))
      return R::Fail(where + ": bad SubcontractingName");
    // The presence check must come first, because `e` is const and indexing a const object with a
    // missing key is undefined in this JSON library.
    if (!e.contains("type") || !ReadType(e["type"], c.type)) return R::Fail(where + ": bad type");
    if (!flag("IsPlayGameMusic", c.IsPlayGameMusic) || !flag("IsHandleIn", c.IsHandleIn) ||
        !flag("IsLandscapeLeft", c.IsLandscapeLeft))
      return R::Fail(where + ": a flag is not true or false");
    table.Configs.push_back(std::move(c));
  }
  return table;
}
