/*
 * Supplies the object's rectangle as a clip for drawing and for hits. Until that rect is laid out,
 * there is no clip and points pass.
 */
#include "engine/ui/Mask.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

LUMI_COMPONENT(Mask) {
  t.Field("ShowMaskGraphic", &Mask::ShowMaskGraphic);
}

bool Mask::ChildClipRect(Rect& screenRect) const {
  if (!Owner() || !Owner()->Rect.Laid) return false;
  screenRect = BoundsOf(Owner()->Rect.WorldCorners);
  return true;
}

bool Mask::ClipContains(Vec2 p) const {
  if (!Owner() || !Owner()->Rect.Laid) return true;
  return Owner()->Rect.ContainsScreenPoint(p);
}

}  // namespace engine
