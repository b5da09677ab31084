/*
 * Supplies what drawable widgets share: the final colour, the rectangle and the default hit test.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Selectable.h"

namespace engine {

LUMI_COMPONENT(Graphic) {
  t.Field("Color", &Graphic::Tint);
  t.Field("RaycastTarget", &Graphic::RaycastTarget);
}

// Needs an attached component: unlike the methods below, it does not check the owner.
const RectTransform& Graphic::RectT() const {
  return Owner()->Rect;
}

Color Graphic::EffectiveColor() const {
  Color c = Tint;
  const GameObject* g = Owner();
  if (!g) return c;
  const Selectable* owner = nullptr;
  // The object itself comes before its parent, and the first active Selectable that targets this
  // graphic wins; later ones are ignored.
  const GameObject* candidates[2] = {g, g->Parent()};
  for (const GameObject* o : candidates) {
    if (!o || owner) continue;
    for (auto* s : o->GetComponents<Selectable>())
      if (s->TargetGraphic.Get() == this && s->IsActiveAndEnabled()) {
        owner = s;
        break;
      }
  }
  if (owner) {
    Color st = owner->StateColor();
    c = {c.r * st.r, c.g * st.g, c.b * st.b, c.a * st.a};
  }
  // Alphas multiply: tint 0.8, state 0.5 and groups 0.5 give 0.2.
  c.a *= CanvasGroup::AlphaFor(*g);
  return c;
}

bool Graphic::HitTest(Vec2 p) const {
  return Owner() && Owner()->Rect.ContainsScreenPoint(p);
}

}  // namespace engine
