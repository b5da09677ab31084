// TextureDataManager: the memory cache of pictures by address. The cache shares each texture with
// the pictures that show it (one owning sprite per address): dropping an entry destroys the
// texture at once when nothing shows it, else when the last picture showing it lets it go. A
// texture destroyed elsewhere counts as not cached.
#pragma once
#include <map>
#include <string>

#include "app/framework/tools/Singleton.h"
#include "engine/media/Sprite.h"
#include "engine/media/Texture.h"

class TextureDataManager : public Singleton<TextureDataManager> {
 public:
  bool ContainsKey(const std::string& url) const;
  // The cached texture of `url`, nullptr when there is none.
  engine::Texture* GetTexture(const std::string& url) const;
  // The sprite to show the cached texture of `url` with, nullptr when there is none. Pictures
  // that hold it keep the texture alive after the cache drops it.
  engine::SpriteRef GetSprite(const std::string& url) const;
  // Caches `texture` under `url` and takes it over; a url already cached keeps its texture
  // (info log) and the offered one is not taken over.
  void AddTexture(const std::string& url, engine::Texture* texture);
  // Empties the cache; textures no picture shows are destroyed now.
  void ClearTexture();
  // Drops the entry of `url`, when cached; its texture is destroyed now if no picture shows it.
  void ClearTexture(const std::string& url);
  size_t Count() const;

 private:
  std::map<std::string, engine::SpriteRef> _sprites;
};
