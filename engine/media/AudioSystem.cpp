#include "engine/media/AudioSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/media/AudioDevice.h"
#include "engine/media/AudioSource.h"

namespace engine {
namespace {
[[maybe_unused]] const bool registered = [] {
  Engine::RegisterSystem(typeid(AudioSystem),
                         [](Engine& e) { return std::make_unique<AudioSystem>(e); });
  return true;
}();
}  // namespace

AudioSystem::AudioSystem(Engine& engine) {
  if (auto r = AudioDevice::Open(!engine.Options().Headless); !r)
    Log::Warning(r.ErrorText() + "; sounds keep their positions but play nowhere");
}

AudioSystem::~AudioSystem() {
  // Sources are gone by now (objects go before systems); the device goes back to idle.
  AudioDevice::Close();
}

void AudioSystem::Add(AudioSource* source) {
  for (auto& h : _sources)
    if (h.Get() == source) return;
  _sources.emplace_back(source);
}

void AudioSystem::Remove(AudioSource* source) {
  std::erase_if(_sources,
                [source](const Handle<AudioSource>& h) { return !h || h.Get() == source; });
}

void AudioSystem::OnFrame(Stage stage) {
  if (stage != Stage::Update) return;
  const double dt = Time::UnscaledDeltaTime();
  // Copy: a source's advance never adds sources, but keep the loop safe against it anyway.
  auto sources = _sources;
  for (auto& h : sources)
    if (AudioSource* s = h.Get()) s->Advance(dt);
  std::erase_if(_sources, [](const Handle<AudioSource>& h) { return !h; });
}

}  // namespace engine
