/*
 * Decides whether a widget takes input and which tint its state calls for. A press is recorded
 * only while IsInteractable holds, and StateColor lets the disabled tint win over a press.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

LUMI_COMPONENT(Selectable) {
  t.Field("Interactable", &Selectable::Interactable);
  t.Field("TargetGraphic", &Selectable::TargetGraphic);
  t.Field("NormalColor", &Selectable::NormalColor);
  t.Field("PressedColor", &Selectable::PressedColor);
  t.Field("DisabledColor", &Selectable::DisabledColor);
  t.Handler("SetInteractable", &Selectable::SetInteractable);
}

bool Selectable::IsInteractable() const {
  return Interactable && IsActiveAndEnabled() && CanvasGroup::InteractableFor(*Owner());
}

Color Selectable::StateColor() const {
  if (!Interactable || (Owner() && !CanvasGroup::InteractableFor(*Owner()))) return DisabledColor;
  if (_pressed) return PressedColor;
  return NormalColor;
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (IsInteractable()) _pressed = true;
}
// Cleared without asking IsInteractable, so a widget switched off during a press doesn't stay
// pressed.
void Selectable::OnPointerUp(PointerEventData&) {
  _pressed = false;
}

}  // namespace engine
