/*
 * Clips children to the rect less its padding, which PaddedLocal works out for both drawing and
 * hits. Until the owner's rect is laid out, nothing is clipped and points pass.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

LUMI_COMPONENT(RectMask2D) {
  t.Field("PaddingMin", &RectMask2D::PaddingMin);
  t.Field("PaddingMax", &RectMask2D::PaddingMax);
}

Rect RectMask2D::PaddedLocal() const {
  Rect r = Owner()->Rect.LocalRect;
  // Padding of 10 left and 20 right makes a 100-wide rect 70 wide, starting 10 further right.
  return {r.x + PaddingMin.x, r.y + PaddingMin.y, r.width - PaddingMin.x - PaddingMax.x,
          r.height - PaddingMin.y - PaddingMax.y};
}

bool RectMask2D::ChildClipRect(Rect& screenRect) const {
  if (!Owner() || !Owner()->Rect.Laid) return false;
  Rect r = PaddedLocal();
  const Affine& m = Owner()->Rect.LocalToScreen;
  // All four corners are needed, since two do not give the bounds of a turned rect.
  Vec2 c[4] = {m.Apply({r.x, r.y}), m.Apply({r.x, r.y + r.height}),
               m.Apply({r.x + r.width, r.y + r.height}), m.Apply({r.x + r.width, r.y})};
  screenRect = BoundsOf(c);
  if (screenRect.width < 0) screenRect.width = 0;
  if (screenRect.height < 0) screenRect.height = 0;
  return true;
}

bool RectMask2D::ClipContains(Vec2 p) const {
  if (!Owner() || !Owner()->Rect.Laid) return true;
  return PaddedLocal().Contains(Owner()->Rect.LocalToScreen.Inverse().Apply(p));
}

}  // namespace engine
