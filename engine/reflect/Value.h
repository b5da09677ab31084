// Value: the constant argument of a bound event handler, or the dynamic value an event carries.
#pragma once
#include <string>
#include <variant>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {

// The order must match the alternatives of Value's variant, because Kind() casts the variant index
// to this enum: a bool is alternative 1 and Bool is 1.
enum class ArgKind { None, Bool, Int, Float, String, Object };

const char* ArgKindName(ArgKind kind);

class Value {
 public:
  Value() = default;
  Value(bool b) : _v(b) {}
  Value(int i) : _v(i) {}
  Value(float f) : _v(f) {}
  // Without this overload, Value(1.5) would be ambiguous between bool, int and float.
  Value(double d) : _v(static_cast<float>(d)) {}
  // Without this overload, a string literal would convert to bool.
  Value(const char* s) : _v(std::string(s)) {}
  Value(std::string s) : _v(std::move(s)) {}
  Value(GameObject* g) : _v(Handle<GameObject>(g)) {}

  ArgKind Kind() const { return static_cast<ArgKind>(_v.index()); }
  bool IsNone() const { return _v.index() == 0; }
  bool AsBool() const;
  int AsInt() const;
  float AsFloat() const;
  std::string AsString() const;
  GameObject* AsObject() const;

 private:
  std::variant<std::monostate, bool, int, float, std::string, Handle<GameObject>> _v;
};

}  // namespace engine
