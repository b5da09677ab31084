/*
 * Pointer clicks and direct calls both go through Press, so neither raises OnClick while the
 * button is not interactable.
 */
#include "engine/ui/Button.h"

#include "engine/reflect/TypeRegistry.h"

namespace engine {

LUMI_COMPONENT(Button) {
  t.Base<Selectable>();
  t.Field("OnClick", &Button::OnClick);
  t.Handler("Press", &Button::Press);
}

void Button::OnPointerClick(PointerEventData&) {
  Press();
}

void Button::Press() {
  if (!IsInteractable()) return;
  OnClick.Invoke();
}

}  // namespace engine
