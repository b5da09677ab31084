// CompositeFormat: composite formatting with the invariant culture ("." decimal point, "," group
// separator): "{index[,alignment][:format]}" items, "{{" and "}}" for braces. Formats: none
// (integers in decimal, reals as their shortest round-trip text), "Fn" fixed point, "Dn"
// zero-padded integers, and custom digit patterns of '0', '#', '.', ',' with literal text around
// them ("00", "0.##", "0,.#K": a ',' right before the point or the end divides by 1000). Rounding
// is half away from zero on the exact value. Anything else is a format error.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/core/Result.h"

class FormatArg {
 public:
  template <typename T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && std::is_signed_v<T>) FormatArg(T v)
      : _v(static_cast<int64_t>(v)) {}
  template <typename T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && std::is_unsigned_v<T>)
      FormatArg(T v)
      : _v(static_cast<uint64_t>(v)) {}
  FormatArg(bool v) : _v(v) {}
  FormatArg(float v) : _v(v) {}
  FormatArg(double v) : _v(v) {}
  FormatArg(std::string v) : _v(std::move(v)) {}
  FormatArg(std::string_view v) : _v(std::string(v)) {}
  FormatArg(const char* v) : _v(std::string(v ? v : "")) {}

  // Appends the argument formatted with `spec` ("" for the default form).
  engine::Result<void> AppendTo(std::string& out, std::string_view spec) const;

 private:
  std::variant<int64_t, uint64_t, bool, float, double, std::string> _v;
};

class CompositeFormat {
 public:
  // Appends `format` with its items replaced by `args`; on an error `out` holds what was written
  // before it.
  static engine::Result<void> AppendFormat(std::string& out, std::string_view format,
                                           std::span<const FormatArg> args);
};
