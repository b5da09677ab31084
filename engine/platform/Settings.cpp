/*
 * Keeps settings as text in one process-wide map and lets the environment win at lookup time.
 * LoadFile merges a file's entries into the map and Set overwrites single ones, but Get looks at
 * the variable first, so neither can displace a variable that is set. Callers get text and parse
 * it themselves.
 */
#include "engine/platform/Settings.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace engine {

Settings& Settings::Instance() {
  static Settings s;
  return s;
}

std::string Settings::DefaultFile() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  if (xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::string(home) + "/.config";
  } else {
    return "";
  }
  return base + "/lumi/settings.json";
}

Result<void> Settings::LoadFile(const std::string& path) {
  if (path.empty() || !std::filesystem::exists(path)) return {};
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  // With exceptions off, broken JSON comes back as a discarded value, and the load fails before
  // the map is touched.
  auto j = nlohmann::json::parse(ss.str(), nullptr, false);
  if (j.is_discarded() || !j.is_object())
    return Result<void>::Fail("settings file " + path + " is not a JSON object");
  // Entries replace those of the same key and leave the rest; true is stored as "true", and a null
  // is skipped.
  for (auto& [k, v] : j.items()) {
    if (v.is_string())
      _values[k] = v.get<std::string>();
    else if (!v.is_null())
      _values[k] = v.dump();
  }
  return {};
}

// "web-view.url" becomes LUMI_WEB_VIEW_URL, so keys that differ just in case or in '-', '.' and
// '_' share one variable.
std::string Settings::EnvName(const std::string& key) {
  std::string env = "LUMI_";
  for (char c : key) env += c == '-' || c == '.' ? '_' : static_cast<char>(std::toupper(c));
  return env;
}

std::string Settings::Get(const std::string& key, const std::string& fallback) const {
  // A variable that is set but empty still counts, so the fallback is not used then.
  if (const char* e = std::getenv(EnvName(key).c_str())) return e;
  auto it = _values.find(key);
  return it == _values.end() ? fallback : it->second;
}

bool Settings::Has(const std::string& key) const {
  return std::getenv(EnvName(key).c_str()) || _values.count(key);
}

void Settings::Set(const std::string& key, std::string value) {
  _values[key] = std::move(value);
}
void Settings::Clear() {
  _values.clear();
}

}  // namespace engine
