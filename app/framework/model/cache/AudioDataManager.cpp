/*
 * Looks up and stores shared sound clips by address; the first entry under an address, even a null
 * one, stays until the cache is cleared.
 */
#include "app/framework/model/cache/AudioDataManager.h"

#include "engine/core/Log.h"

engine::AudioClipRef AudioDataManager::GetTexture(const std::string& url) const {
  auto it = _audios.find(url);
  return it == _audios.end() ? nullptr : it->second;
}

void AudioDataManager::AddAudio(const std::string& url, engine::AudioClipRef clip) {
  if (ContainsKey(url)) {
    engine::Log::Info("已检查出相同图片地址:\n" + url);
    return;
  }
  _audios[url] = std::move(clip);
}
