// LoadTextureUrl: shows a picture from an address in SuccessObj's image: from the texture cache,
// else the file cache, else the network (whose download becomes the cache file). A cache file
// that does not decode is deleted and the picture fetched again. FailObj's control calls
// ResetLoadImage. The textures belong to the texture cache. Only the latest load shows: a load
// the loader has moved on from neither shows its picture nor its failure.
#pragma once
#include <string>

#include "app/framework/model/cache/TextureDataManager.h"
#include "app/framework/model/common/MediaLoader.h"
#include "engine/media/Texture.h"

class LoadTextureUrl : public MediaLoader {
 public:
  // Starts a load; memory hits are shown at once, file and network loads when they are in.
  void LoadImage(const std::string& name, const AbsentString& url, bool isNative);
  // The retry: the stored name and address, without native sizing.
  void ResetLoadImage();
  const AbsentString& ImgUrl() const { return _textureurl; }

  // Native sizing inside a frame of (W, H) for a picture of (w, h) pixels.
  static engine::Vec2 FitNativeSize(engine::Vec2 picture, engine::Vec2 frame);

 private:
  void LoadFromNetwork(const std::string& name, const std::string& url,
                       const std::string& savePath);
  void Show(engine::Texture* texture, const std::string& url);
  bool IsCurrent(const std::string& url) const { return _textureurl && *_textureurl == url; }

  TextureDataManager* _manager = nullptr;
  AbsentString _textureurl;
  std::string _texturename;
  bool _isSetNativeSize = false;
};
