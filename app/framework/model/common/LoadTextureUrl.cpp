#include "app/framework/model/common/LoadTextureUrl.h"

#include "app/framework/config/HttpFromConfig.h"
#include "app/framework/tools/HttpWeb.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Image.h"

LUMI_COMPONENT(LoadTextureUrl) {
  t.Base<MediaLoader>();
  t.Handler("ResetLoadImage", &LoadTextureUrl::ResetLoadImage);
}

namespace {
// A texture whose loader is gone: the cache takes it when it has none for the address.
void Adopt(engine::Texture* texture, const std::string& url) {
  if (!texture) return;
  auto& cache = TextureDataManager::GetInstance();
  if (cache.ContainsKey(url))
    engine::Texture::Destroy(texture);
  else
    cache.AddTexture(url, texture);
}
}  // namespace

void LoadTextureUrl::LoadImage(const std::string& name, const AbsentString& url, bool isNative) {
  _texturename = name;
  _textureurl = url;
  _isSetNativeSize = isNative;
  if (!CheckUrl("图片", name, url)) return;
  const std::string address = *url;
  ShowLoading(true);
  _manager = &TextureDataManager::GetInstance();
  if (_manager->ContainsKey(address)) {
    Show(_manager->GetTexture(address), address);
    return;
  }
  CacheFile::Entry cached = CacheFile::Find(address, DownloadFileType::TEXTUREFILE);
  if (!cached.Exists) {
    LoadFromNetwork(name, address, cached.SavePath);
    return;
  }
  engine::Handle<LoadTextureUrl> self(this);
  std::string path = cached.SavePath;
  CacheFile::Read(path, [self, name, address, path](bool ok, std::string bytes) {
    engine::Result<engine::Texture*> texture =
        engine::Result<engine::Texture*>::Fail("cannot read " + path);
    if (ok)
      texture = engine::Texture::FromEncoded(reinterpret_cast<const uint8_t*>(bytes.data()),
                                             bytes.size(), name);
    if (!texture) {
      // A broken cache file would fail at every later load: drop it and fetch the picture again.
      // A file that could not be read may be fine: it is left alone (the download replaces it).
      engine::Log::Warning("图片缓存损坏:" + path + "\n" + texture.ErrorText());
      if (ok) CacheFile::Delete(path);
      if (self && self->IsCurrent(address)) self->LoadFromNetwork(name, address, path);
      return;
    }
    if (self)
      self->Show(texture.Value(), address);
    else
      Adopt(texture.Value(), address);
  });
}

void LoadTextureUrl::LoadFromNetwork(const std::string& name, const std::string& url,
                                     const std::string& savePath) {
  engine::Handle<LoadTextureUrl> self(this);
  auto success = [self, url](HttpFromConfig& c) {
    engine::Texture* texture = c.Texture.Get();
    if (self)
      self->Show(texture, url);
    else
      Adopt(texture, url);
  };
  auto fail = [self, url](HttpFromConfig&) {
    if (self && self->IsCurrent(url)) self->ShowFailed();
  };
  HttpWeb::GetTextureDate(HttpFromConfig::Make(name, AbsentString(url), savePath, success, fail));
}

void LoadTextureUrl::ResetLoadImage() {
  SetShown(FailObj, false);
  LoadImage(_texturename, _textureurl, false);
}

void LoadTextureUrl::Show(engine::Texture* texture, const std::string& url) {
  auto& cache = TextureDataManager::GetInstance();
  if (!IsCurrent(url)) {
    // A load this loader has moved on from (a list card now showing another item): its picture
    // must not replace the current one, and nobody else holds it unless the cache does.
    if (texture && cache.GetTexture(url) != texture) engine::Texture::Destroy(texture);
    return;
  }
  if (texture) {
    engine::Texture* cached = cache.GetTexture(url);
    if (!cached) {
      cache.AddTexture(url, texture);
    } else if (cached != texture) {
      // An overlapping load of the same address was cached first: show that one, so that no
      // texture is left without an owner.
      engine::Texture::Destroy(texture);
      texture = cached;
    }
  }
  ShowSucceeded();
  engine::GameObject* picture = SuccessObj.Get();
  engine::Image* image = picture ? picture->GetComponent<engine::Image>() : nullptr;
  // The picture shows the cache's own sprite, so the texture stays while it is shown even when
  // the cache is cleared (a page change, a reset) in the meantime.
  if (image) image->SetSprite(texture ? cache.GetSprite(url) : nullptr);
  if (!texture) return;
  if (_isSetNativeSize && picture) {
    const engine::RectTransform& frame = Owner()->Rect;
    engine::Vec2 frameSize =
        frame.Laid ? engine::Vec2{frame.Width(), frame.Height()} : frame.SizeDelta;
    picture->Rect.SizeDelta = FitNativeSize(
        {static_cast<float>(texture->Width()), static_cast<float>(texture->Height())}, frameSize);
  }
}

engine::Vec2 LoadTextureUrl::FitNativeSize(engine::Vec2 picture, engine::Vec2 frame) {
  float w = picture.x, h = picture.y;
  if (w <= 0 || h <= 0) return picture;
  float a = w > h ? frame.x / w : frame.y / h;
  float scale = a * h > frame.y ? frame.y / h : a;
  return {w * scale, h * scale};
}
