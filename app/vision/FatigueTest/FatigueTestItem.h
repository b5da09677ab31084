// FatigueTestItem: one row of the fatigue record list; its button shows the details view (a scene
// object with a FatigueResultData) filled from the row's record.
#pragma once
#include "app/vision/FatigueTest/FatigueTestConfig.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

class FatigueTestItem : public engine::Component {
 public:
  FatigueTestConfig::SaveVisionCasePlugin Record;
  engine::Handle<engine::Text> CreateTimeStrText, IsRGlassesText, IsLGlassesText, RightEyeText,
      LeftEyeText;

  void InitItem(const FatigueTestConfig::SaveVisionCasePlugin& config);
  void ButtonShowDetails(engine::GameObject* go);
};
