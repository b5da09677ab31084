// Texture: RGBA8 pixels in memory, owned by the engine's texture registry. Widgets and caches
// hold Handle<Texture>, so a texture destroyed while still shown leaves nothing dangling. The
// renderer uploads a texture when its Version changes.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Result.h"

namespace engine {

class Texture : public Trackable {
 public:
  // A new texture of the given size (transparent black), owned by the registry.
  static Texture* Create(int width, int height, std::string name = "");
  // Decodes PNG or JPEG bytes.
  static Result<Texture*> FromEncoded(const uint8_t* data, size_t size, std::string name = "");
  static Result<Texture*> FromFile(const std::string& path);
  // Frees the texture; every handle to it tests false afterwards.
  static void Destroy(Texture* texture);
  static size_t LiveCount();

  int Width() const { return _width; }
  int Height() const { return _height; }
  const std::string& Name() const { return _name; }
  uint8_t* Pixels() { return _pixels.data(); }  // rows top to bottom, RGBA
  const uint8_t* Pixels() const { return _pixels.data(); }
  // Call after changing Pixels() so the renderer uploads again.
  void MarkChanged() { ++_version; }
  uint64_t Version() const { return _version; }
  void Resize(int width, int height);
  // Unique id for renderer caches.
  uint64_t Id() const { return _id; }

  Texture(int width, int height, std::string name);
  ~Texture() override;

 private:
  int _width, _height;
  std::string _name;
  std::vector<uint8_t> _pixels;
  uint64_t _version = 1;
  uint64_t _id;
};

}  // namespace engine
