/*
 * Converts between the words of a script line and typed values, for component fields held as JSON
 * and for preferences held as a variant. The parsers report bad input through their return value
 * and do not throw, so callers can word their own messages. Comparisons let the stored value's
 * kind decide how the written word is read.
 */
#include "engine/testing/ScriptValue.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace engine::ScriptValue {
namespace {

// The tolerance is absolute up to 1 and relative above it: near 1000 a gap of 0.01 still passes.
bool Close(double a, double b) {
  // Fields hold 32-bit floats: 0.3 reads back as 0.30000001...
  return std::fabs(a - b) <= 1e-5 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

// Refuses values beyond 32 bits, so ParsePref keeps 3000000000 as text.
bool ParseInt32(const std::string& text, int32_t& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace

std::string Unquote(const std::string& text, bool* quoted) {
  // The length test keeps a lone quote character from counting as both the opening and the closing
  // one.
  bool q = text.size() >= 2 && text.front() == '"' && text.back() == '"';
  if (quoted) *quoted = q;
  return q ? text.substr(1, text.size() - 2) : text;
}

bool ParseNumber(const std::string& s, double& out) {
  try {
    size_t used = 0;
    out = std::stod(s, &used);
    // stod stops at the first character it cannot use, so the count catches "12px"; it also
    // accepts "inf" and "nan", which the finite test refuses. Its exceptions for empty or
    // out-of-range text end as false.
    return used == s.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

std::optional<bool> ParseBool(const std::string& text) {
  if (text == "true" || text == "1") return true;
  if (text == "false" || text == "0") return false;
  return std::nullopt;
}

bool FieldMatches(const nlohmann::json& got, const std::string& want) {
  if (got.is_string()) return got.get<std::string>() == Unquote(want);
  if (got.is_boolean()) {
    auto b = ParseBool(want);
    return b && *b == got.get<bool>();
  }
  if (got.is_number()) {
    double w;
    return ParseNumber(want, w) && Close(got.get<double>(), w);
  }
  auto parsed = nlohmann::json::parse(want, nullptr, false);
  // Only null, arrays and objects get this far; a wanted text that is not JSON can match only
  // their exact dump.
  if (parsed.is_discarded()) return got.dump() == want;
  if (parsed == got) return true;
  // Vectors and colours hold floats: compare their numbers with the same tolerance.
  if (got.is_array() && parsed.is_array() && got.size() == parsed.size()) {
    // Covers flat arrays of numbers only: a nested array or any other element that is not a number
    // makes the match fail.
    for (size_t i = 0; i < got.size(); ++i)
      if (!got[i].is_number() || !parsed[i].is_number() ||
          !Close(got[i].get<double>(), parsed[i].get<double>()))
        return false;
    return true;
  }
  return false;
}

std::string Show(const nlohmann::json& value) {
  // A float field that holds a whole number shows as the script would write it: 5, not 5.0.
  if (value.is_number_float()) {
    double d = value.get<double>();
    // The bound keeps the value well within what long long can hold.
    if (std::fabs(d) < 1e15 && d == std::floor(d)) return std::to_string(static_cast<long long>(d));
  }
  // The replace handler keeps dump from throwing on text that is not valid UTF-8.
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

PrefStore::Value ParsePref(const std::string& text) {
  bool quoted;
  std::string v = Unquote(text, &quoted);
  if (quoted) return v;
  int32_t i;
  if (ParseInt32(v, i)) return i;
  double d;
  // The point is required, so 1e5 stays text.
  if (v.find('.') != std::string::npos && ParseNumber(v, d)) return static_cast<float>(d);
  return v;
}

bool PrefMatches(const PrefStore::Value& got, const std::string& want) {
  bool quoted;
  std::string w = Unquote(want, &quoted);
  // Stored text is compared before the quotes matter, so a stored "12" matches both 12 and "12" in
  // the script.
  if (auto* s = std::get_if<std::string>(&got)) return *s == w;
  if (quoted) return false;
  double n;
  if (!ParseNumber(w, n)) return false;
  // Each 32-bit integer has an exact double, so no tolerance is needed, and 12.0 matches a stored
  // 12.
  if (auto* i = std::get_if<int32_t>(&got)) return static_cast<double>(*i) == n;
  return Close(std::get<float>(got), n);
}

std::string ShowPref(const PrefStore::Value& value) {
  if (auto* i = std::get_if<int32_t>(&value)) return "int " + std::to_string(*i);
  if (auto* f = std::get_if<float>(&value)) return "float " + nlohmann::json(*f).dump();
  return "string " + nlohmann::json(std::get<std::string>(value)).dump();
}

}  // namespace engine::ScriptValue
