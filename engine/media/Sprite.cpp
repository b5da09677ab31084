#include "engine/media/Sprite.h"

namespace engine {

namespace {
void Fill(Sprite& s, Texture* texture) {
  if (texture) {
    s.Tex.Reset(texture);
    s.Region = {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    s.Name = texture->Name();
  }
}
}  // namespace

std::shared_ptr<const Sprite> Sprite::FromTexture(Texture* texture) {
  auto s = std::make_shared<Sprite>();
  Fill(*s, texture);
  return s;
}

std::shared_ptr<const Sprite> Sprite::Owning(Texture* texture) {
  // The deleter goes through the sprite's own handle: a texture destroyed elsewhere in the
  // meantime (its address perhaps reused by a new one) is never destroyed a second time.
  std::shared_ptr<Sprite> s(new Sprite(), [](Sprite* sprite) {
    if (Texture* t = sprite->Tex.Get()) Texture::Destroy(t);
    delete sprite;
  });
  Fill(*s, texture);
  return s;
}

}  // namespace engine
