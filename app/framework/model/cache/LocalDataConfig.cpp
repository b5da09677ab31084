/*
 * Turns the parsed asset into typed lists, checking each entry before it is copied. A missing list
 * stays empty, but a single malformed entry fails the whole asset, so callers get no partial
 * result.
 */
#include "app/framework/model/cache/LocalDataConfig.h"

engine::Result<LocalDataConfig> LocalDataConfig::FromJson(const nlohmann::ordered_json& json) {
  using R = engine::Result<LocalDataConfig>;
  if (!json.is_object()) return R::Fail("local data: not an object");
  LocalDataConfig c;
  if (json.contains("UniversalSkins")) {
    if (!json["UniversalSkins"].is_array())
      return R::Fail("local data: UniversalSkins is not a list");
    for (const auto& s : json["UniversalSkins"]) {
      // The null default makes a missing key fail the text test instead of throwing; the object
      // test must come first because value() throws on other types.
      if (!s.is_object() || !s.value("Name", nlohmann::ordered_json()).is_string() ||
          !s.value("FileName", nlohmann::ordered_json()).is_string())
        return R::Fail("local data: a skin needs Name and FileName");
      c.UniversalSkins.push_back({s["Name"].get<std::string>(), s["FileName"].get<std::string>()});
    }
  }
  if (json.contains("BGMConfigs")) {
    if (!json["BGMConfigs"].is_array()) return R::Fail("local data: BGMConfigs is not a list");
    for (const auto& b : json["BGMConfigs"]) {
      if (!b.is_string()) return R::Fail("local data: a BGM entry is not a text");
      c.BGMConfigs.push_back(b.get<std::string>());
    }
  }
  return c;
}
