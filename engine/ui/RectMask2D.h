// RectMask2D: clips the children of its object to its rectangle, shrunk by Padding (left,
// bottom, right, top in canvas units); needs no graphic. Clipping uses the screen bounds of the
// padded rect; hits use the exact padded rect.
#pragma once
#include "engine/core/Component.h"
#include "engine/ui/ClipProvider.h"

namespace engine {

class RectMask2D : public Component, public ClipProvider {
 public:
  Vec2 PaddingMin{0, 0};  // left, bottom
  Vec2 PaddingMax{0, 0};  // right, top

  bool ChildClipRect(Rect& screenRect) const override;
  bool ClipContains(Vec2 screenPoint) const override;

 private:
  Rect PaddedLocal() const;
};

}  // namespace engine
