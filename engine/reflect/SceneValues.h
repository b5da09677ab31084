// Reading numbers from scene data within the range of the field they go to, and showing a value
// of scene data in a message (shortened, and safe for any bytes the file held).
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace engine {

// A number as a float; false when it is no number or lies outside what a float holds.
inline bool SceneFloat(const nlohmann::json& j, float& out) {
  if (!j.is_number()) return false;
  double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}

// A whole number as an I; false when it is none or does not fit.
template <typename I>
bool SceneInteger(const nlohmann::json& j, I& out) {
  if (j.is_number_unsigned()) {
    auto v = j.get<std::uint64_t>();
    if (!std::in_range<I>(v)) return false;
    out = static_cast<I>(v);
    return true;
  }
  if (j.is_number_integer()) {
    auto v = j.get<std::int64_t>();
    if (!std::in_range<I>(v)) return false;
    out = static_cast<I>(v);
    return true;
  }
  return false;
}

// The value as JSON text for a message: bad UTF-8 replaced, long values cut.
inline std::string SceneValueText(const nlohmann::json& j) {
  std::string text = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  size_t cut = 120;
  if (text.size() <= cut) return text;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole UTF-8
  text = text.substr(0, cut) + "...";
  return text;
}

}  // namespace engine
