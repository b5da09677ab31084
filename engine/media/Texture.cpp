/*
 * Keeps textures made by Create in one process-wide map that owns them; erasing the entry frees
 * the texture. Size and pixel buffer are set together, so the buffer holds width * height * 4
 * bytes. Neither the map nor the id counter has a lock.
 */
#include "engine/media/Texture.h"

#include <atomic>
#include <map>

namespace engine {
namespace {
std::map<Texture*, std::unique_ptr<Texture>>& Registry() {
  static std::map<Texture*, std::unique_ptr<Texture>> r;
  return r;
}
// Ids start at 1 and are not reused, unlike the address of a freed texture.
uint64_t NextId() {
  static uint64_t id = 0;
  return ++id;
}
}  // namespace

Texture::Texture(int width, int height, std::string name)
    : _width(width < 0 ? 0 : width),
      _height(height < 0 ? 0 : height),
      _name(std::move(name)),
      _pixels(static_cast<size_t>(_width) * _height * 4, 0),
      _id(NextId()) {}

Texture::~Texture() = default;

Texture* Texture::Create(int width, int height, std::string name) {
  auto t = std::make_unique<Texture>(width, height, std::move(name));
  Texture* raw = t.get();
  Registry()[raw] = std::move(t);
  return raw;
}

void Texture::Destroy(Texture* texture) {
  if (!texture) return;
  Registry().erase(texture);
}

size_t Texture::LiveCount() {
  return Registry().size();
}

// The old pixels are lost and pointers from Pixels() become invalid, even when the size stays the
// same.
void Texture::Resize(int width, int height) {
  _width = width < 0 ? 0 : width;
  _height = height < 0 ? 0 : height;
  // A fresh buffer: shrinking gives the memory back (assign would keep the old capacity).
  _pixels = std::vector<uint8_t>(static_cast<size_t>(_width) * _height * 4, 0);
  MarkChanged();
}

}  // namespace engine
