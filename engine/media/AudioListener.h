// AudioListener: the global volume every source is multiplied by (0..1). A component so that a
// scene can carry it; the volume itself is process-wide and outlives scenes.
#pragma once
#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
 public:
  static float Volume() { return _volume; }
  static void SetVolume(float volume);

 private:
  static inline float _volume = 1;
};

}  // namespace engine
