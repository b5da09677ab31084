/*
 * Turns fault descriptions, from a comma-separated spec or from JSON, into Fault values and keeps
 * the active ones in a locked list. Both parsers look the kind up in kKinds, start from its
 * default value and finish in Validate, so the two sources obey the same ranges. Take then hands
 * out one fault per request and uses up its count. Every FaultTable method holds the mutex, so
 * requests and control calls can share a table.
 */
#include "Faults.h"

#include <charconv>
#include <sstream>

namespace devserver {

namespace {

struct KindInfo {
  FaultKind kind;
  const char* name;
  std::int64_t defaultValue;
};

// The number is the value a fault gets when its description gives none. Defaults also pass through
// Validate, so those of status and delay must stay within its ranges.
constexpr KindInfo kKinds[] = {
    {FaultKind::Delay, "delay", 1000},     {FaultKind::Reset, "reset", 0},
    {FaultKind::Status, "status", 500},    {FaultKind::Html, "html", 0},
    {FaultKind::Truncate, "truncate", -1}, {FaultKind::Code, "code", -1},
};

const KindInfo* FindKind(const std::string& name) {
  for (const auto& k : kKinds)
    if (name == k.name) return &k;
  return nullptr;
}

bool Matches(const std::string& pattern, const std::string& path) {
  if (pattern == "*") return true;
  if (!pattern.empty() && pattern.back() == '*')
    return path.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
  return pattern == path;
}

// Only status and delay have a checked value range; the values of the other kinds pass as given.
bool Validate(Fault& f, std::string& error) {
  if (f.path.empty() || (f.path[0] != '/' && f.path != "*")) {
    error = "a fault path starts with / or is *";
    return false;
  }
  if (f.count < 0) {
    error = "a fault count is 0 or more";
    return false;
  }
  if (f.kind == FaultKind::Status && (f.value < 100 || f.value > 599)) {
    error = "a status fault needs an HTTP status from 100 to 599";
    return false;
  }
  if (f.kind == FaultKind::Delay && (f.value < 0 || f.value > 600000)) {
    error = "a delay is 0 to 600000 ms";
    return false;
  }
  return true;
}

// The whole text must be a number: empty text, "5x", "+5" and leading spaces are refused.
bool ParseInt(const std::string& s, std::int64_t& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

const char* FaultKindName(FaultKind kind) {
  for (const auto& k : kKinds)
    if (k.kind == kind) return k.name;
  return "?";
}

// out is assigned only after every check has passed, so a failed parse leaves it untouched.
bool ParseFaultSpec(const std::string& spec, Fault& out, std::string& error) {
  std::vector<std::string> parts;
  std::stringstream ss(spec);
  // An empty field in the middle is kept, so "/a,delay,,3" has four parts and means the default
  // 1000 ms for three requests. A trailing comma adds no part.
  for (std::string part; std::getline(ss, part, ',');) parts.push_back(part);
  if (parts.size() < 2 || parts.size() > 4) {
    error = "a fault is PATH,KIND[,VALUE[,COUNT]]: " + spec;
    return false;
  }
  const KindInfo* kind = FindKind(parts[1]);
  if (!kind) {
    error = "unknown fault kind: " + parts[1];
    return false;
  }
  Fault f{parts[0], kind->kind, kind->defaultValue, 0};
  std::int64_t count = 0;
  if ((parts.size() > 2 && !parts[2].empty() && !ParseInt(parts[2], f.value)) ||
      (parts.size() > 3 && (!ParseInt(parts[3], count) || count > 1'000'000))) {
    error = "a fault value and count are whole numbers: " + spec;
    return false;
  }
  f.count = static_cast<int>(count);
  if (!Validate(f, error)) return false;
  out = f;
  return true;
}

bool FaultFromJson(const nlohmann::json& j, Fault& out, std::string& error) {
  if (!j.is_object() || !j.contains("path") || !j["path"].is_string() || !j.contains("kind") ||
      !j["kind"].is_string()) {
    error = "a fault needs the strings path and kind";
    return false;
  }
  const KindInfo* kind = FindKind(j["kind"].get<std::string>());
  if (!kind) {
    error = "unknown fault kind: " + j["kind"].get<std::string>();
    return false;
  }
  Fault f{j["path"].get<std::string>(), kind->kind, kind->defaultValue, 0};
  // A null value or count is treated like an absent one and keeps the default.
  if (j.contains("value") && !j["value"].is_null()) {
    if (!j["value"].is_number_integer()) {
      error = "a fault value is a whole number";
      return false;
    }
    f.value = j["value"].get<std::int64_t>();
  }
  if (j.contains("count") && !j["count"].is_null()) {
    if (!j["count"].is_number_integer() || j["count"].get<std::int64_t>() > 1'000'000) {
      error = "a fault count is a whole number";
      return false;
    }
    f.count = j["count"].get<int>();
  }
  if (!Validate(f, error)) return false;
  out = f;
  return true;
}

// New faults go to the end, so an earlier fault that matches the same path takes precedence.
void FaultTable::Add(Fault fault) {
  std::lock_guard lock(_mutex);
  _faults.push_back(std::move(fault));
}

void FaultTable::Clear(const std::string& path) {
  std::lock_guard lock(_mutex);
  if (path.empty()) {
    _faults.clear();
    return;
  }
  std::erase_if(_faults, [&](const Fault& f) { return f.path == path; });
}

std::optional<Fault> FaultTable::Take(const std::string& requestPath) {
  std::lock_guard lock(_mutex);
  for (auto it = _faults.begin(); it != _faults.end(); ++it) {
    if (!Matches(it->path, requestPath)) continue;
    // Copied before the erase below, which invalidates the iterator. The copy keeps the count from
    // before this use: a fault with count 2 is returned with 2, then with 1, and is then gone.
    // Count 0 skips the decrement and stays.
    Fault f = *it;
    if (it->count > 0 && --it->count == 0) _faults.erase(it);
    return f;
  }
  return std::nullopt;
}

nlohmann::ordered_json FaultTable::ToJson() const {
  std::lock_guard lock(_mutex);
  auto list = nlohmann::ordered_json::array();
  for (const auto& f : _faults)
    list.push_back({{"path", f.path},
                    {"kind", FaultKindName(f.kind)},
                    {"value", f.value},
                    {"count", f.count}});
  return list;
}

}  // namespace devserver
