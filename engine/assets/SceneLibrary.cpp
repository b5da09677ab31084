/*
 * Keeps one process-wide list of scene names and file paths, searched from the front, so an
 * entry's position holds until Clear empties the list.
 */
#include "engine/assets/SceneLibrary.h"

namespace engine {
namespace {
// Built on first use, so a registration made during static initialisation still finds a live list.
std::vector<SceneLibrary::Entry>& Entries() {
  static std::vector<SceneLibrary::Entry> entries;
  return entries;
}
}  // namespace

void SceneLibrary::Register(const std::string& name, const std::string& path) {
  for (auto& e : Entries())
    if (e.Name == name) {
      e.Path = path;
      return;
    }
  Entries().push_back({name, path});
}

std::optional<std::string> SceneLibrary::Find(const std::string& name) {
  for (const auto& e : Entries())
    if (e.Name == name) return e.Path;
  return std::nullopt;
}

const std::vector<SceneLibrary::Entry>& SceneLibrary::All() {
  return Entries();
}

void SceneLibrary::Clear() {
  Entries().clear();
}
}  // namespace engine
