// TextureDataManager: the memory cache of pictures by address. The cache owns its textures: it
// destroys the ones it drops. A texture destroyed elsewhere counts as not cached.
#pragma once
#include <map>
#include <string>

#include "app/framework/tools/Singleton.h"
#include "engine/core/Handle.h"
#include "engine/media/Texture.h"

class TextureDataManager : public Singleton<TextureDataManager> {
 public:
  bool ContainsKey(const std::string& url) const;
  // The cached texture of `url`, nullptr when there is none.
  engine::Texture* GetTexture(const std::string& url) const;
  // Caches `texture` under `url`; a url already cached keeps its texture (info log) and the
  // offered one is not taken over.
  void AddTexture(const std::string& url, engine::Texture* texture);
  // Destroys every cached texture and empties the cache.
  void ClearTexture();
  // Destroys and drops the texture of `url`, when cached.
  void ClearTexture(const std::string& url);
  size_t Count() const;

 private:
  std::map<std::string, engine::Handle<engine::Texture>> _textures;
};
