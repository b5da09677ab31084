/*
 * Registers the listener component and clamps the volume that all sources share.
 */
#include "engine/media/AudioListener.h"

#include <algorithm>

#include "engine/reflect/TypeRegistry.h"

namespace engine {

LUMI_COMPONENT(AudioListener) {}

void AudioListener::SetVolume(float volume) {
  _volume = std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace engine
