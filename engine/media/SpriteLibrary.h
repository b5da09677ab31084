// SpriteLibrary: built-in sprites by resource path ("ui/button_primary.png") under a resource root
// folder, with slice borders and pixels per unit from an optional sidecar "NAME.png.json"
// ({"border": [left, bottom, right, top], "ppu": 100, "pivot": [x, y]}). A scene of a content
// package names its own pictures relative to the package (AssetPaths::Resolve): those are looked
// up in the package root first. Sprites are cached by the file they come from; the library owns
// their textures until Clear(). Frame-loop thread only.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/media/Sprite.h"

namespace engine {

class SpriteLibrary {
 public:
  // The folder resource paths are relative to, for sprites and built-in sounds (AudioLibrary);
  // default LUMI_SOURCE_DIR "/content/resources".
  static const std::string& Root();
  static std::string DefaultRoot();
  // Changing the root empties the sprite and sound caches.
  static void SetRoot(std::string folder);

  // The sprite at `path` (relative, '/'-separated, no ".." parts), from the cache when loaded
  // before. A texture destroyed elsewhere is reloaded on the next call.
  // With a `packageRoot`, the package's own file of that path wins over the built-in one.
  static Result<SpriteRef> Load(const std::string& path,
                                const std::vector<std::string>& packageRoots = {});
  static bool IsCached(const std::string& path, const std::vector<std::string>& packageRoots = {});
  // Destroys every cached texture; sprites handed out earlier keep their values but their
  // texture handles test false.
  static void Clear();

  // True for a path that stays inside the root.
  static bool IsSafePath(const std::string& path);
};

}  // namespace engine
