// QH_ConfigPanel: the settings of the hyperopia drill: picture set, picture size, first and
// last level (the end dropdown lists the levels highest first), eye and viewing distance. The
// confirm button checks the range (a first level above the last shows Text_Tip for 1 second),
// shows the drill panel and starts the drill; a drill that cannot run (a set without pictures,
// a level outside the table) is refused with a tip.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Dropdown.h"

class QH_DrillPanel;

class QH_ConfigPanel : public engine::Component {
 public:
  static constexpr const char* BACK_SCENE = "EyeCare";

  engine::Handle<engine::Dropdown> VersionDropdown;
  engine::Handle<engine::Dropdown> DistanceDropdown;
  engine::Handle<engine::Dropdown> StartPlanDropdown;
  engine::Handle<engine::Dropdown> EndPlanDropdown;
  engine::Handle<engine::Dropdown> EyeDropdown;
  engine::Handle<engine::Dropdown> EyeDistanceDropdown;
  engine::Handle<engine::GameObject> Text_Tip;
  engine::Handle<QH_DrillPanel> DrillPanel;

  void OnStart() override;
  void But_Affirm();
  void ButtonQuitTrain();

  // The chosen option's text ("" without a dropdown or an option).
  static std::string Caption(const engine::Dropdown* d);

 private:
  void RangeWarning();
};
