/*
 * Keeps handles to its toggles in the order they registered and enforces the rule on how many are
 * on. Loops that change values run over a separate list from Toggles, so a callback that registers
 * or unregisters a toggle does not alter the list being walked.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Toggle.h"

namespace engine {

LUMI_COMPONENT(ToggleGroup) {
  t.Field("AllowSwitchOff", &ToggleGroup::AllowSwitchOff);
  t.Handler("SetAllTogglesOff", &ToggleGroup::SetAllTogglesOff);
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
  for (auto& h : _toggles)
    if (h.Get() == toggle) return;
  _toggles.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
  std::erase_if(_toggles, [toggle](const Handle<Toggle>& h) { return !h || h.Get() == toggle; });
}

std::vector<Toggle*> ToggleGroup::Toggles() const {
  std::vector<Toggle*> out;
  for (auto& h : _toggles)
    if (Toggle* t = h.Get()) out.push_back(t);
  return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
  for (Toggle* t : Toggles())
    if (t != toggle && t->IsOn) {
      // Written directly rather than through Set, and before the event, so a listener already sees
      // the toggle off.
      t->IsOn = false;
      t->ShowGraphic();
      if (notify) t->OnValueChanged.Invoke(Value(false));
    }
}

bool ToggleGroup::AnyTogglesOn() const {
  for (Toggle* t : Toggles())
    if (t->IsOn) return true;
  return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : Toggles())
    if (t->IsOn) out.push_back(t);
  return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  bool saved = AllowSwitchOff;
  // Lifted for the loop, because Set would otherwise refuse to turn off the last toggle that is
  // on.
  AllowSwitchOff = true;
  for (Toggle* t : Toggles()) {
    if (notify)
      t->SetIsOn(false);
    else
      t->SetIsOnWithoutNotify(false);
  }
  AllowSwitchOff = saved;
}

void ToggleGroup::EnsureValidState() {
  auto toggles = Toggles();
  if (AllowSwitchOff || toggles.empty() || AnyTogglesOn()) return;
  toggles.front()->SetIsOn(true);
}

}  // namespace engine
