// LoadAudioUrl: plays a sound from an address on its AudioSource: from the sound cache, else the
// cached file (read as "file://" + path), else the address itself while a background download
// fills the file cache. LoadAudio completes when the request has ended and, on success, after the
// clip started playing. A cached file that does not decode is deleted and the address used instead.
#pragma once
#include <string>

#include "app/framework/model/cache/AudioDataManager.h"
#include "app/framework/model/common/MediaLoader.h"
#include "engine/media/AudioSource.h"
#include "engine/task/Task.h"

class LoadAudioUrl : public MediaLoader {
 public:
  engine::Handle<engine::AudioSource> AudioSource;

  engine::Task LoadAudio(std::string name, AbsentString url);
  void StopClip();
  const AbsentString& AudioUrl() const { return _audioUrl; }

 private:
  void Play(const engine::AudioClipRef& clip);

  AbsentString _audioUrl;
  AudioDataManager* _manager = nullptr;
};
