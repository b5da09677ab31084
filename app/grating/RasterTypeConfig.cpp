/*
 * Builds the grating catalogue from parsed JSON, checking the shape of each value before reading
 * it. Only a root that is not an object fails the whole read; a missing list simply leaves its
 * part empty, and a list of the wrong type is skipped with a warning. Groups are filtered grating
 * by grating, whereas a glow-ball set is taken whole or not at all.
 */
#include "app/grating/RasterTypeConfig.h"

#include "engine/core/Log.h"

namespace {

using Json = nlohmann::ordered_json;

bool IsText(const Json& j, const char* key) {
  // The contains test must come first, since reading a missing key of a const JSON object is
  // undefined.
  return j.contains(key) && j[key].is_string();
}

bool IsNumber(const Json& j, const char* key) {
  return j.contains(key) && j[key].is_number();
}

// A grating of a group, or a reason why the entry is left out.
engine::Result<OldRaster> ReadGrating(const Json& j) {
  using R = engine::Result<OldRaster>;
  if (!j.is_object()) return R::Fail("not an object");
  if (!IsText(j, "RasterName")) return R::Fail("no RasterName");
  // A number written as 4.0 is a floating-point value to the JSON library and is refused.
  if (!j.contains("Type") || !j["Type"].is_number_integer()) return R::Fail("no whole-number Type");
  int type = j["Type"].get<int>();
  if (type < 0 || type > static_cast<int>(SportsType::FrameAnimation))
    return R::Fail("Type " + std::to_string(type) + " is no motion");
  if (!IsNumber(j, "Speed") || !IsNumber(j, "Timer")) return R::Fail("no Speed or Timer");
  OldRaster g;
  // The label is optional, so its absence does not cost the grating its place.
  g.Name = IsText(j, "Name") ? j["Name"].get<std::string>() : "";
  g.RasterName = j["RasterName"].get<std::string>();
  g.Type = static_cast<SportsType>(type);
  g.Speed = j["Speed"].get<float>();
  g.Timer = j["Timer"].get<float>();
  return g;
}

}  // namespace

engine::Result<RasterTypeConfig> RasterTypeConfig::FromJson(const Json& json) {
  using R = engine::Result<RasterTypeConfig>;
  if (!json.is_object()) return R::Fail("grating catalogue: not an object");
  RasterTypeConfig c;
  if (json.contains("OldRasterOrderConfigs") && json["OldRasterOrderConfigs"].is_array()) {
    for (const auto& g : json["OldRasterOrderConfigs"]) {
      if (!g.is_object() || !IsText(g, "Name") || !g.contains("OldRasterConfigs") ||
          !g["OldRasterConfigs"].is_array()) {
        engine::Log::Warning("grating catalogue: a malformed group is left out: " + g.dump());
        continue;
      }
      OldRasterOrder order;
      order.Name = g["Name"].get<std::string>();
      for (const auto& r : g["OldRasterConfigs"]) {
        auto read = ReadGrating(r);
        if (read)
          order.OldRasterConfigs.push_back(std::move(read.Value()));
        else
          engine::Log::Warning("grating catalogue: group " + order.Name +
                               " leaves out a grating (" + read.ErrorText() + "): " + r.dump());
      }
      // A group whose gratings were all refused is still added, with an empty list, so users of a
      // group must allow for that.
      c.OldRasterOrderConfigs.push_back(std::move(order));
    }
  } else if (json.contains("OldRasterOrderConfigs")) {
    engine::Log::Warning("grating catalogue: OldRasterOrderConfigs is not a list");
  }
  if (json.contains("OutergBallConfigs") && json["OutergBallConfigs"].is_array()) {
    for (const auto& s : json["OutergBallConfigs"]) {
      bool ok = s.is_object() && IsText(s, "Name") && s.contains("RasterNames") &&
                s["RasterNames"].is_array();
      OutergBallRaster set;
      if (ok) {
        set.Name = s["Name"].get<std::string>();
        for (const auto& n : s["RasterNames"]) {
          if (!n.is_string()) {
            // One entry that is not text drops the whole set: pictures are used by position, and
            // skipping one would move the later ones up.
            ok = false;
            break;
          }
          set.RasterNames.push_back(n.get<std::string>());
        }
      }
      if (!ok) {
        engine::Log::Warning("grating catalogue: a malformed glow-ball set is left out: " +
                             s.dump());
        continue;
      }
      c.OutergBallConfigs.push_back(std::move(set));
    }
  } else if (json.contains("OutergBallConfigs")) {
    engine::Log::Warning("grating catalogue: OutergBallConfigs is not a list");
  }
  return c;
}
