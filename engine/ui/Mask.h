// Mask: clips the children of its object to the object's rectangle (the sprite's shape is not
// used: clipping is rectangular, by the screen bounds of the rect; hits use the exact rotated
// rect). With ShowMaskGraphic off the object's Image is not drawn but still takes hits.
#pragma once
#include "engine/core/Component.h"
#include "engine/ui/ClipProvider.h"

namespace engine {

class Mask : public Component, public ClipProvider {
 public:
  bool ShowMaskGraphic = true;

  bool ChildClipRect(Rect& screenRect) const override;
  bool ClipContains(Vec2 screenPoint) const override;
};

}  // namespace engine
