// Bundle: a content bundle, a zip archive (libzip) of named assets: pictures, texts, sounds. The
// archive is read into memory when opened; assets are decoded on request. Pictures become
// textures that the bundle owns: Unload(true), or dropping the bundle, destroys them, so pictures
// taken from it disappear from the screen. Frame-loop thread only.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Result.h"
#include "engine/media/AudioClip.h"
#include "engine/media/Sprite.h"
#include "engine/media/Texture.h"

namespace engine {

class Bundle;
using BundleRef = std::shared_ptr<Bundle>;

class Bundle : public Trackable {
 public:
  static Result<BundleRef> OpenFile(const std::string& path, std::string name = "");
  static Result<BundleRef> OpenMemory(std::string bytes, std::string name = "");
  ~Bundle() override;

  const std::string& Name() const { return _name; }
  // Entry names in archive order (folder entries left out).
  const std::vector<std::string>& AssetNames() const { return _names; }
  // The entry an asset name means: the entry name itself, else the first entry whose last
  // segment, or whose last segment without its extension, equals `name`. nullptr when none.
  const std::string* FindAsset(const std::string& name) const;
  bool Contains(const std::string& name) const { return FindAsset(name) != nullptr; }

  Result<std::string> ReadBytes(const std::string& name) const;
  Result<std::string> LoadText(const std::string& name) const { return ReadBytes(name); }
  // Decodes a PNG or JPEG asset once; later calls return the same texture while it lives.
  Result<Texture*> LoadTexture(const std::string& name);
  Result<SpriteRef> LoadSprite(const std::string& name);
  Result<AudioClipRef> LoadAudioClip(const std::string& name) const;
  // Every asset that decodes as a picture, in archive order.
  std::vector<SpriteRef> LoadAllSprites();

  bool IsLoaded() const { return _archive != nullptr; }
  // Closes the archive; with `unloadAllLoadedObjects` also destroys the textures made from it.
  void Unload(bool unloadAllLoadedObjects);

  Bundle(std::string bytes, std::string name);

 private:
  std::string _name;
  std::string _bytes;
  void* _archive = nullptr;  // zip_t
  std::vector<std::string> _names;
  struct Loaded {
    std::string Entry;
    Handle<Texture> Tex;
    SpriteRef Sprite;
  };
  std::vector<Loaded> _textures;
};

}  // namespace engine
