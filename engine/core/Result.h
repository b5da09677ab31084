// Result<T>: a value or an error text, the engine's way of reporting failure without exceptions.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace engine {

struct Error {
  std::string Message;
};

// Holds either a value or an Error, and both convert implicitly, so a function can return either
// one directly.
template <typename T>
class Result {
 public:
  Result(T value) : _v(std::move(value)) {}
  Result(Error e) : _v(std::move(e)) {}
  static Result Fail(std::string message) { return Result(Error{std::move(message)}); }

  // Index 0 is the value and 1 the error, following the order of the variant's types.
  bool Ok() const { return _v.index() == 0; }
  explicit operator bool() const { return Ok(); }
  // Check Ok first: std::get throws std::bad_variant_access on a failed result.
  T& Value() { return std::get<0>(_v); }
  const T& Value() const { return std::get<0>(_v); }
  T ValueOr(T fallback) const { return Ok() ? std::get<0>(_v) : std::move(fallback); }
  const std::string& ErrorText() const { return std::get<1>(_v).Message; }

 private:
  std::variant<T, Error> _v;
};

// With no value to carry, an absent error text means success, so a default-constructed result is
// Ok.
template <>
class Result<void> {
 public:
  Result() = default;
  Result(Error e) : _error(std::move(e.Message)) {}
  static Result Fail(std::string message) { return Result(Error{std::move(message)}); }
  bool Ok() const { return !_error.has_value(); }
  explicit operator bool() const { return Ok(); }
  // Call only after a failure; dereferencing an empty optional is undefined.
  const std::string& ErrorText() const { return *_error; }

 private:
  std::optional<std::string> _error;
};

}  // namespace engine
