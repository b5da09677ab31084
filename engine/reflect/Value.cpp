/*
 * Converts a Value to the type a reader asks for, by switching on the kind it holds and reading
 * the matching variant alternative. Kinds with no conversion give false, 0, an empty string or
 * null instead of an error. Text is not parsed as a number, so AsInt on "12" gives 0.
 */
#include "engine/reflect/Value.h"

namespace engine {

const char* ArgKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None:
      return "none";
    case ArgKind::Bool:
      return "bool";
    case ArgKind::Int:
      return "int";
    case ArgKind::Float:
      return "float";
    case ArgKind::String:
      return "string";
    case ArgKind::Object:
      return "object";
  }
  // Reached only for a number outside the enum.
  return "none";
}

bool Value::AsBool() const {
  switch (Kind()) {
    case ArgKind::Bool:
      return std::get<bool>(_v);
    case ArgKind::Int:
      return std::get<int>(_v) != 0;
    case ArgKind::Float:
      return std::get<float>(_v) != 0;
    case ArgKind::String:
      // Any text that is not empty counts as true, even "false" or "0".
      return !std::get<std::string>(_v).empty();
    case ArgKind::Object:
      return AsObject() != nullptr;
    default:
      return false;
  }
}

int Value::AsInt() const {
  switch (Kind()) {
    case ArgKind::Bool:
      return std::get<bool>(_v) ? 1 : 0;
    case ArgKind::Int:
      return std::get<int>(_v);
    case ArgKind::Float:
      // The cast drops the fraction: 2.9 becomes 2 and -2.9 becomes -2.
      return static_cast<int>(std::get<float>(_v));
    default:
      return 0;
  }
}

float Value::AsFloat() const {
  switch (Kind()) {
    case ArgKind::Bool:
      return std::get<bool>(_v) ? 1.0f : 0.0f;
    case ArgKind::Int:
      return static_cast<float>(std::get<int>(_v));
    case ArgKind::Float:
      return std::get<float>(_v);
    default:
      return 0;
  }
}

std::string Value::AsString() const {
  switch (Kind()) {
    case ArgKind::String:
      return std::get<std::string>(_v);
    case ArgKind::Bool:
      return std::get<bool>(_v) ? "true" : "false";
    case ArgKind::Int:
      return std::to_string(std::get<int>(_v));
    case ArgKind::Float:
      // std::to_string prints six decimals, so 0.5 becomes "0.500000".
      return std::to_string(std::get<float>(_v));
    case ArgKind::Object:
      return AsObject() ? AsObject()->Name() : "";
    default:
      return "";
  }
}

GameObject* Value::AsObject() const {
  // Checked first because std::get throws on another alternative.
  if (Kind() != ArgKind::Object) return nullptr;
  return std::get<Handle<GameObject>>(_v).Get();
}

}  // namespace engine
