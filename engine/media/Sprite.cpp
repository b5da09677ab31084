#include "engine/media/Sprite.h"

namespace engine {

std::shared_ptr<const Sprite> Sprite::FromTexture(Texture* texture) {
  auto s = std::make_shared<Sprite>();
  if (texture) {
    s->Tex.Reset(texture);
    s->Region = {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    s->Name = texture->Name();
  }
  return s;
}

}  // namespace engine
