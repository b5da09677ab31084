/*
 * Keeps one sprite per address in a map and judges presence by the texture that sprite still
 * holds, so an entry whose texture is gone reads as absent and can be filled again.
 */
#include "app/framework/model/cache/TextureDataManager.h"

#include "engine/core/Log.h"

bool TextureDataManager::ContainsKey(const std::string& url) const {
  return GetTexture(url) != nullptr;
}

engine::Texture* TextureDataManager::GetTexture(const std::string& url) const {
  auto it = _sprites.find(url);
  return it == _sprites.end() ? nullptr : it->second->Tex.Get();
}

engine::SpriteRef TextureDataManager::GetSprite(const std::string& url) const {
  auto it = _sprites.find(url);
  return it != _sprites.end() && it->second->Tex ? it->second : nullptr;
}

void TextureDataManager::AddTexture(const std::string& url, engine::Texture* texture) {
  if (ContainsKey(url)) {
    engine::Log::Info("已检查出相同图片地址:\n" + url);
    return;
  }
  if (!texture) return;
  // Assigned rather than inserted: an entry whose texture is gone may still sit under this url and
  // has to be replaced.
  _sprites[url] = engine::Sprite::Owning(texture);
}

void TextureDataManager::ClearTexture() {
  // Emptied before the sprites go, so that the cache is already empty while textures are freed.
  auto all = std::move(_sprites);
  _sprites.clear();
}

void TextureDataManager::ClearTexture(const std::string& url) {
  auto it = _sprites.find(url);
  if (it == _sprites.end()) return;
  // The reference is released at the end of the scope, after the erase, so a texture freed then is
  // no longer reachable through the map.
  engine::SpriteRef dropped = std::move(it->second);
  _sprites.erase(it);
}

size_t TextureDataManager::Count() const {
  size_t n = 0;
  for (auto& [url, sprite] : _sprites)
    if (sprite->Tex) ++n;
  return n;
}
