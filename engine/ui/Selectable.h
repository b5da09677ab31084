// Selectable: base of interactive widgets. While not Interactable it takes no input; its target
// graphic is tinted by state (normal, pressed, disabled).
#pragma once
#include "engine/reflect/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
 public:
  bool Interactable = true;
  Handle<Graphic> TargetGraphic;
  Color NormalColor{1, 1, 1, 1};
  Color PressedColor{0.78f, 0.78f, 0.78f, 1};
  Color DisabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // Interactable, active and enabled, and no CanvasGroup above it switches interaction off.
  bool IsInteractable() const;
  bool IsPressed() const { return _pressed; }
  void SetInteractable(bool on) { Interactable = on; }
  // The tint that the state gives the target graphic (multiplied with its own colour).
  Color StateColor() const;

  void OnPointerDown(PointerEventData&) override;
  void OnPointerUp(PointerEventData&) override;
  void OnDisable() override { _pressed = false; }

 private:
  bool _pressed = false;
};

}  // namespace engine
