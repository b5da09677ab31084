// AudioDataManager: the memory cache of sound clips by address. Clips are shared values, so
// emptying the cache destroys nothing that still plays. Nothing fills it today (the audio loader
// only reads it).
#pragma once
#include <map>
#include <string>

#include "app/framework/tools/Singleton.h"
#include "engine/media/AudioClip.h"

class AudioDataManager : public Singleton<AudioDataManager> {
 public:
  bool ContainsKey(const std::string& url) const { return _audios.count(url) > 0; }
  // The clip cached under `url` (nullptr when none).
  engine::AudioClipRef GetTexture(const std::string& url) const;
  // Caches `clip` under `url`; a url already cached keeps its clip (info log).
  void AddAudio(const std::string& url, engine::AudioClipRef clip);
  void ClearAudio() { _audios.clear(); }
  size_t Count() const { return _audios.size(); }

 private:
  std::map<std::string, engine::AudioClipRef> _audios;
};
