/*
 * Turns a scene field's JSON into video categories and writes them back in the shape it reads.
 * Read has LessonDataFile supply the document, and FromJson walks it leniently, so a bad member
 * falls back to its default without costing the whole entry. Write emits the categories
 * themselves.
 */
#include "app/pages/Specialteam/KnowVideoConfig.h"

#include "app/learning/LessonBrowser/LessonDataFile.h"

KnowVideoConfig KnowVideoConfig::FromJson(const nlohmann::json& j) {
  KnowVideoConfig out;
  const nlohmann::json& configs = LessonDataFile::Member(j, "Configs");
  if (!configs.is_array()) return out;
  for (const auto& c : configs) {
    if (!c.is_object()) continue;
    Config config;
    if (auto it = c.find("ChinaTypeName"); it != c.end() && it->is_string())
      config.ChinaTypeName = it->get<std::string>();
    if (auto it = c.find("Type"); it != c.end() && it->is_number_integer()) {
      int t = it->get<int>();
      // The range is checked before the cast: 2 becomes Train, while 5 or -1 leaves the default
      // Recommended.
      if (t >= 0 && t <= 4) config.Type = static_cast<KnowVideoConfig::Type>(t);
    }
    if (auto it = c.find("VideoPaths"); it != c.end() && it->is_array())
      for (const auto& p : *it)
        if (p.is_string()) config.VideoPaths.push_back(p.get<std::string>());
    // An object with no usable member still takes a slot, because SpeciaKnowVideo picks categories
    // by position. [{}, 3, {"Type": 2}] gives two entries, with Train at index 1.
    out.Configs.push_back(std::move(config));
  }
  return out;
}

void engine::FieldCodec<KnowVideoConfig>::Read(KnowVideoConfig& out, const nlohmann::json& j,
                                               LoadContext& ctx, GameObject*) {
  out = KnowVideoConfig::FromJson(LessonDataFile::Read(j, ctx));
}

nlohmann::json engine::FieldCodec<KnowVideoConfig>::Write(const KnowVideoConfig& v) {
  nlohmann::json configs = nlohmann::json::array();
  for (const auto& c : v.Configs)
    configs.push_back({{"ChinaTypeName", c.ChinaTypeName},
                       {"Type", static_cast<int>(c.Type)},
                       {"VideoPaths", c.VideoPaths}});
  return {{"Configs", configs}};
}
