#include "engine/ui/Selectable.h"

#include "engine/reflect/TypeRegistry.h"

namespace engine {

LUMI_COMPONENT(Selectable) {
  t.Field("Interactable", &Selectable::Interactable);
  t.Field("TargetGraphic", &Selectable::TargetGraphic);
  t.Field("NormalColor", &Selectable::NormalColor);
  t.Field("PressedColor", &Selectable::PressedColor);
  t.Field("DisabledColor", &Selectable::DisabledColor);
  t.Handler("SetInteractable", &Selectable::SetInteractable);
}

Color Selectable::StateColor() const {
  if (!Interactable) return DisabledColor;
  if (_pressed) return PressedColor;
  return NormalColor;
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (IsInteractable()) _pressed = true;
}
void Selectable::OnPointerUp(PointerEventData&) { _pressed = false; }

}  // namespace engine
