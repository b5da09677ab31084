// ToggleGroup: keeps at most one of its toggles on. Turning one on turns the others off (each
// off toggle reports its change); unless AllowSwitchOff, one toggle stays on: the one that is on
// cannot be clicked off, and on its first frame the group turns its first toggle on when none is.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
 public:
  bool AllowSwitchOff = false;

  void RegisterToggle(Toggle* toggle);
  void UnregisterToggle(Toggle* toggle);
  // Called by a toggle that turned on: the others go off.
  void NotifyToggleOn(Toggle* toggle, bool notify = true);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  std::vector<Toggle*> Toggles() const;
  void SetAllTogglesOff(bool notify = true);
  // Turns the first toggle on when none is and switching off is not allowed.
  void EnsureValidState();

  void OnStart() override {
    _started = true;
    EnsureValidState();
  }
  bool Started() const { return _started; }

 private:
  std::vector<Handle<Toggle>> _toggles;
  bool _started = false;
};

}  // namespace engine
