// AudioLibrary: built-in sounds by resource path ("sounds/right.wav"), under the same resource
// root as the sprites (SpriteLibrary::Root()), decoded once and cached by path until Clear().
// Scene fields of type AudioClipRef name them the same way ("Clip": "sounds/right.wav"); a scene of
// a content package finds its own sounds in the package root first (AssetPaths::Resolve).
#pragma once
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/media/AudioClip.h"

namespace engine {

class AudioLibrary {
 public:
  static Result<AudioClipRef> Load(const std::string& path,
                                   const std::vector<std::string>& packageRoots = {});
  static bool IsCached(const std::string& path, const std::vector<std::string>& packageRoots = {});
  static void Clear();
};

}  // namespace engine
