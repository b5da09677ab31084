// AudioLibrary: built-in sounds by resource path ("sounds/right.wav"), under the same resource
// root as the sprites (SpriteLibrary::Root()), decoded once and cached by path until Clear().
// Scene fields of type AudioClipRef name them the same way ("Clip": "sounds/right.wav").
#pragma once
#include <string>

#include "engine/core/Result.h"
#include "engine/media/AudioClip.h"

namespace engine {

class AudioLibrary {
 public:
  static Result<AudioClipRef> Load(const std::string& path);
  static bool IsCached(const std::string& path);
  static void Clear();
};

}  // namespace engine
