// Toggle: an on/off switch. A click flips IsOn (within a ToggleGroup that does not allow
// switching off, a click on the toggle that is on does nothing); OnValueChanged(bool) fires only
// when the value really changes, never for SetIsOnWithoutNotify. Graphic (the check mark) is
// enabled exactly while the toggle is on.
#pragma once
#include "engine/reflect/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public PointerClickHandler {
 public:
  bool IsOn = true;
  Handle<engine::Graphic> CheckGraphic;  // "Graphic" in scene files
  Handle<ToggleGroup> Group;
  Event OnValueChanged;

  bool GetIsOn() const { return IsOn; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  // Moves the toggle into another group (or none).
  void SetGroup(ToggleGroup* group);
  // Flips the value as a click would.
  void Press();

  void OnPointerClick(PointerEventData&) override;
  void OnEnable() override;
  // Also on the first frame: fields set in code after the component was added take effect.
  void OnStart() override;
  void OnDisable() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowGraphic();
  Handle<ToggleGroup> _registered;
};

}  // namespace engine
