// ClassicCaseScreen: the filter panel of one case kind: six toggle groups whose toggles are named
// after the filter code they stand for. Confirming posts the kind with the chosen codes.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class ClassicCaseScreen : public engine::Component {
 public:
  engine::Handle<engine::GameObject> TogglesType;
  engine::Handle<engine::GameObject> TogglesAge;
  engine::Handle<engine::GameObject> TogglesEye;
  engine::Handle<engine::GameObject> TogglesTime;
  engine::Handle<engine::GameObject> TogglesDegree;
  engine::Handle<engine::GameObject> TogglesProgress;

  // The filter code of a toggle's name: whole decimal digits in the int range, else 0 (none).
  static int ParseCode(const std::string& name);
  // The code of the first toggle of `group` (child order) that is on; 0 when none is.
  static int GetAllToggles(const engine::GameObject* group);

  void SetActivePanel(int index);
  void BtnConfirm();
  void BtnReset();
  int Type() const { return _type; }

 private:
  int _type = 2;
};
