// AssetPaths: where a path that a scene names lies on disk. A scene read from a content package
// knows its package root (the folder of that package version's files); picture, sound, data and
// text fields name files relative to it ("Train/Tra_0/Game/Pictures/apple.png") and fall back to
// the built-in folder of their kind. Prefab placements go through ResolvePrefab, the one place
// that decides which prefab file a placement means. A safe relative path is '/'-separated folder
// names and a file name, none of them empty, "." or "..", no backslash, no control character, no
// leading '/', within the length and depth limits below.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

class AssetPaths {
 public:
  static constexpr const char* PrefabSuffix = ".prefab.json";
  static constexpr size_t MaxPathBytes = 240;
  static constexpr size_t MaxSegmentBytes = 120;
  static constexpr size_t MaxDepth = 8;

  static bool IsSafeRelativePath(const std::string& path);

  // root/path for the first of the package roots that holds the file, else builtinRoot/path.
  // Fails for a path that is not a safe relative path (empty parts, ".", "..", leading '/').
  static Result<std::string> Resolve(const std::string& path,
                                     const std::vector<std::string>& packageRoots,
                                     const std::string& builtinRoot);
  // The prefab file a placement names, tried in this order: relative to the folder of the file
  // that places it ("../prefabs/X.prefab.json" from content/scenes), the package roots, then the
  // built-in content folder (Application::ResourcePath(): "prefabs/BackButton.prefab.json").
  // Prefab files end in ".prefab.json", so the scene check finds every one.
  static Result<std::string> ResolvePrefab(const std::string& path, const std::string& placingDir,
                                           const std::vector<std::string>& packageRoots);
};

}  // namespace engine
