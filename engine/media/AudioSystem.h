// AudioSystem: the audio part of the frame loop. Opens the real output in window runs and the
// dummy driver in headless ones, and in the Update stage (before components update) advances
// every enabled AudioSource by the unscaled frame time.
#pragma once
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"

namespace engine {

class AudioSource;

class AudioSystem : public System {
 public:
  explicit AudioSystem(Engine& engine);
  ~AudioSystem() override;
  void OnFrame(Stage stage) override;

  void Add(AudioSource* source);
  void Remove(AudioSource* source);

 private:
  std::vector<Handle<AudioSource>> _sources;
};

}  // namespace engine
