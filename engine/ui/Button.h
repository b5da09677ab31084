// Button: raises OnClick when a press and release land on it without dragging, while it is
// interactable.
#pragma once
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public PointerClickHandler {
 public:
  Event OnClick;
  void OnPointerClick(PointerEventData&) override;
  // Raises OnClick as a tap would (keyboard, tests).
  void Press();
};

}  // namespace engine
