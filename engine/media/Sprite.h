// Sprite: a region of a texture with a pivot, slice borders and pixels per unit. Sprites are
// shared values (std::shared_ptr<const Sprite>); the texture itself is held weakly.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/media/Texture.h"

namespace engine {

struct SpriteBorder {
  float Left = 0, Bottom = 0, Right = 0, Top = 0;  // pixels
};

struct Sprite {
  Handle<Texture> Tex;
  Rect Region;  // pixels in the texture, y up from the texture's bottom
  Vec2 Pivot{0.5f, 0.5f};
  SpriteBorder Border;
  float PixelsPerUnit = 100;
  std::string Name;

  // A sprite over the whole texture with its pivot at the centre.
  static std::shared_ptr<const Sprite> FromTexture(Texture* texture);
  // The same sprite, owning its texture: the texture is destroyed when the last copy of the
  // sprite goes (unless it was destroyed before). A cache that hands out such a sprite can drop
  // its copy while pictures still show the texture.
  static std::shared_ptr<const Sprite> Owning(Texture* texture);
  Vec2 Size() const { return {Region.width, Region.height}; }
};

using SpriteRef = std::shared_ptr<const Sprite>;

}  // namespace engine

// Every file that names SpriteRef also sees how scene files read it.
#include "engine/media/SpriteField.h"
