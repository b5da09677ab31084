#include "app/framework/model/cache/TextureDataManager.h"

#include "engine/core/Log.h"

bool TextureDataManager::ContainsKey(const std::string& url) const {
  auto it = _textures.find(url);
  return it != _textures.end() && it->second;
}

engine::Texture* TextureDataManager::GetTexture(const std::string& url) const {
  auto it = _textures.find(url);
  return it == _textures.end() ? nullptr : it->second.Get();
}

void TextureDataManager::AddTexture(const std::string& url, engine::Texture* texture) {
  if (ContainsKey(url)) {
    engine::Log::Info("已检查出相同图片地址:\n" + url);
    return;
  }
  if (!texture) return;
  _textures[url] = engine::Handle<engine::Texture>(texture);
}

void TextureDataManager::ClearTexture() {
  auto all = std::move(_textures);
  _textures.clear();
  for (auto& [url, tex] : all)
    if (engine::Texture* t = tex.Get()) engine::Texture::Destroy(t);
}

void TextureDataManager::ClearTexture(const std::string& url) {
  auto it = _textures.find(url);
  if (it == _textures.end()) return;
  engine::Texture* t = it->second.Get();
  _textures.erase(it);
  if (t) engine::Texture::Destroy(t);
}

size_t TextureDataManager::Count() const {
  size_t n = 0;
  for (auto& [url, tex] : _textures)
    if (tex) ++n;
  return n;
}
