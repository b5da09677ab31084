#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

LUMI_COMPONENT(Graphic) {
  t.Field("Color", &Graphic::Tint);
  t.Field("RaycastTarget", &Graphic::RaycastTarget);
}

const RectTransform& Graphic::RectT() const { return Owner()->Rect; }

bool Graphic::HitTest(Vec2 p) const { return Owner() && Owner()->Rect.ContainsScreenPoint(p); }

}  // namespace engine
