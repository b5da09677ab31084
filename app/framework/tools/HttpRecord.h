// HttpRecord: request and reply records as JSON. LUMI_JSON_RECORD(Type, fields...) inside a
// record lists its public fields in declaration order; Write gives one key per field in that order
// (absent strings as null, lists as arrays, nested records as objects), and Read fills a record
// leniently: unknown keys are ignored, missing keys and null values keep the field's default
// (null makes an absent string absent), and a value of the wrong type, or a number that is not a
// whole number in an integer field's range, makes the whole reply fail (a Result error, never a
// crash).
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Result.h"

namespace nlohmann {
template <typename T>
struct adl_serializer<std::optional<T>> {
  template <typename Json>
  static void to_json(Json& j, const std::optional<T>& value) {
    if (value)
      j = *value;
    else
      j = nullptr;
  }
  template <typename Json>
  static void from_json(const Json& j, std::optional<T>& value) {
    if (j.is_null())
      value.reset();
    else
      value = j.template get<T>();
  }
};
}  // namespace nlohmann

namespace http_record_detail {
template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

// A JSON number as an integer of type T: only a whole number inside T's range reads, so a reply
// never wraps around (4294967496 as 200), truncates (200.7 as 200) or overflows a conversion.
template <typename T>
bool ReadInteger(const nlohmann::ordered_json& v, T& out) {
  if (v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    if (!std::in_range<T>(u)) return false;
    out = static_cast<T>(u);
    return true;
  }
  if (v.is_number_integer()) {
    auto i = v.get<std::int64_t>();
    if (!std::in_range<T>(i)) return false;
    out = static_cast<T>(i);
    return true;
  }
  if (!v.is_number_float()) return false;
  double d = v.get<double>();
  // [min, 2^digits) holds every whole number of T and no value just past its ends.
  double low = std::is_signed_v<T> ? -std::ldexp(1.0, std::numeric_limits<T>::digits) : 0.0;
  double high = std::ldexp(1.0, std::numeric_limits<T>::digits);
  if (!std::isfinite(d) || d != std::trunc(d) || d < low || d >= high) return false;
  out = static_cast<T>(d);
  return true;
}

template <typename T>
void ReadField(const nlohmann::ordered_json& j, const char* key, T& field) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if (it->is_null()) {
    // null reads as absent: an absent string, otherwise the field keeps its default.
    if constexpr (IsOptional<T>::value) field.reset();
    return;
  }
  if constexpr (std::is_same_v<T, bool>) {
    if (!it->is_boolean())
      throw std::runtime_error(std::string("field ") + key + " is not a boolean");
  } else if constexpr (std::is_integral_v<T>) {
    if (!ReadInteger(*it, field))
      throw std::runtime_error(std::string("field ") + key + " is not an integer in range");
    return;
  } else if constexpr (std::is_arithmetic_v<T>) {
    if (!it->is_number())
      throw std::runtime_error(std::string("field ") + key + " is not a number");
  }
  it->get_to(field);
}
}  // namespace http_record_detail

#define LUMI_JSON_RECORD_TO(field) lumi_json_j[#field] = lumi_json_t.field;
#define LUMI_JSON_RECORD_FROM(field) \
  ::http_record_detail::ReadField(lumi_json_j, #field, lumi_json_t.field);
#define LUMI_JSON_RECORD(Type, ...)                                                        \
  friend void to_json(nlohmann::ordered_json& lumi_json_j, const Type& lumi_json_t) {      \
    lumi_json_j = nlohmann::ordered_json::object();                                        \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(LUMI_JSON_RECORD_TO, __VA_ARGS__))            \
  }                                                                                        \
  friend void from_json(const nlohmann::ordered_json& lumi_json_j, Type& lumi_json_t) {    \
    if (!lumi_json_j.is_object()) throw std::runtime_error(#Type " is not a JSON object"); \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(LUMI_JSON_RECORD_FROM, __VA_ARGS__))          \
  }

class HttpRecord {
 public:
  template <typename T>
  static nlohmann::ordered_json ToJson(const T& record) {
    nlohmann::ordered_json j = record;
    return j;
  }
  // Compact JSON text of the record, UTF-8.
  template <typename T>
  static std::string Write(const T& record) {
    return ToJson(record).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  }
  // The record read from a reply text; an error names what did not read.
  template <typename T>
  static engine::Result<T> Read(const std::string& text) {
    auto j = nlohmann::ordered_json::parse(text, nullptr, false);
    if (j.is_discarded()) return engine::Result<T>::Fail("reply is not JSON");
    return ReadJson<T>(j);
  }
  template <typename T>
  static engine::Result<T> ReadJson(const nlohmann::ordered_json& j) {
    try {
      T record{};
      from_json(j, record);
      return record;
    } catch (const std::exception& e) {
      return engine::Result<T>::Fail(e.what());
    }
  }
};
