/*
 * Clicks and handler calls end in Set, which asks the registered group whether the change is
 * allowed, writes IsOn, updates the check mark, lets the group switch its other members off and
 * then fires the event. Group is the membership asked for and _registered the one in force.
 * SetGroup brings the two together on enable, and again at start if they differ.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

LUMI_COMPONENT(Toggle) {
  t.Base<Selectable>();
  t.Field("IsOn", &Toggle::IsOn);
  t.Field("Graphic", &Toggle::CheckGraphic);
  t.Field("Group", &Toggle::Group);
  t.Field("OnValueChanged", &Toggle::OnValueChanged);
  t.Handler("SetIsOn", &Toggle::SetIsOn);
  t.Handler("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
  t.Handler("Press", &Toggle::Press);
}

void Toggle::SetIsOn(bool on) {
  Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
  Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
  if (IsOn == on) {
    // IsOn is a public field that may have been written directly, so the graphic is refreshed even
    // when the value is unchanged.
    ShowGraphic();
    return;
  }
  ToggleGroup* group = _registered.Get();
  // The group keeps one toggle on when it must.
  if (!on && group && !group->AllowSwitchOff && IsActiveAndEnabled()) {
    bool another = false;
    for (Toggle* t : group->ActiveToggles()) another = another || t != this;
    if (!another) return;
  }
  IsOn = on;
  ShowGraphic();
  // The others go off before this toggle reports: turning B on while A is on fires A's false, then
  // B's true.
  if (on && group) group->NotifyToggleOn(this, notify);
  if (notify) OnValueChanged.Invoke(Value(IsOn));
}

void Toggle::ShowGraphic() {
  if (auto* g = CheckGraphic.Get()) g->SetEnabled(IsOn);
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = _registered.Get()) old->UnregisterToggle(this);
  _registered.Reset();
  Group.Reset(group);
  // While inactive, only Group is recorded; OnEnable registers later.
  if (group && IsActiveAndEnabled()) {
    group->RegisterToggle(this);
    _registered.Reset(group);
    // A toggle that joins while on wins over the others, silently: this is set-up, not a choice.
    if (IsOn) group->NotifyToggleOn(this, false);
    // A group already running keeps its rule for toggles that join later.
    if (group->Started()) group->EnsureValidState();
  }
}

void Toggle::Press() {
  if (!IsInteractable()) return;
  SetIsOn(!IsOn);
}

void Toggle::OnPointerClick(PointerEventData&) {
  Press();
}

void Toggle::OnEnable() {
  SetGroup(Group.Get());
  ShowGraphic();
}

void Toggle::OnStart() {
  if (Group.Get() != _registered.Get()) SetGroup(Group.Get());
  ShowGraphic();
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  if (ToggleGroup* g = _registered.Get()) g->UnregisterToggle(this);
  _registered.Reset();
}

}  // namespace engine
