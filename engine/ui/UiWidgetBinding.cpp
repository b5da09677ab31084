// The interface side of WidgetBinding: a raw image on the player's object shows the texture
// itself; an image gets a sprite over the whole texture (made again at each bind, so that a
// texture resized for a new GIF or video is covered whole).
#include "engine/core/GameObject.h"
#include "engine/media/Sprite.h"
#include "engine/media/WidgetBinding.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"

namespace engine {
namespace {

void BindToWidget(GameObject* object, Texture* texture) {
  if (auto* raw = object->GetComponent<RawImage>()) {
    raw->SetTexture(texture);
    return;
  }
  if (auto* image = object->GetComponent<Image>()) image->SetSprite(Sprite::FromTexture(texture));
}

[[maybe_unused]] const bool installed = [] {
  WidgetBinding::Install(&BindToWidget);
  return true;
}();

}  // namespace
}  // namespace engine
