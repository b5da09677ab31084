// ScriptValue: how a script writes values. A field matches a word by its kind (text as is,
// numbers within float precision, true/false, JSON for the rest); a preference value is an
// integer, a real with a point, or text ("..." keeps digits text).
#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/store/PrefStore.h"

namespace engine::ScriptValue {

// `text` without one pair of surrounding double quotes; `quoted` tells whether it had them.
std::string Unquote(const std::string& text, bool* quoted = nullptr);
bool ParseNumber(const std::string& text, double& out);
std::optional<bool> ParseBool(const std::string& text);

// Whether the field value `got` is what the script wrote as `want`.
bool FieldMatches(const nlohmann::json& got, const std::string& want);
// A field value as a script shows it: text in quotes, the rest as JSON.
std::string Show(const nlohmann::json& value);

// The preference a script line means: 12 an integer, 1.5 a real, anything else (or "12") text.
PrefStore::Value ParsePref(const std::string& text);
// Whether the stored preference is what the script wrote (quoted: only text; otherwise compared
// by its written form, numbers numerically).
bool PrefMatches(const PrefStore::Value& got, const std::string& want);
// "int 5", "float 0.5", "string \"abc\"".
std::string ShowPref(const PrefStore::Value& value);

}  // namespace engine::ScriptValue
