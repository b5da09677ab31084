// SceneLibrary: the scenes built into the app, by name, in registration order (the order is a
// scene's build index). The content system registers them; loading by name looks them up here.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace engine {

class SceneLibrary {
 public:
  struct Entry {
    std::string Name;
    std::string Path;  // the scene file
  };
  // Adds a scene, or points a registered name at another file (keeping its index).
  static void Register(const std::string& name, const std::string& path);
  // The file of a registered scene.
  static std::optional<std::string> Find(const std::string& name);
  static const std::vector<Entry>& All();
  static void Clear();
};

}  // namespace engine
