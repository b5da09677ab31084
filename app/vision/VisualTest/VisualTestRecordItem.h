// VisualTestRecordItem: one row of the acuity record list: time, eye, value and the trend
// picture of the record (rise, flat or down).
#pragma once
#include "app/vision/VisualTest/VisualTestConfig.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

class VisualTestRecordItem : public engine::Component {
 public:
  engine::Handle<engine::Text> TextTime;
  engine::Handle<engine::Text> TextEye;
  engine::Handle<engine::Text> TextIndex;
  engine::Handle<engine::GameObject> RiseImage;
  engine::Handle<engine::GameObject> FlatImage;
  engine::Handle<engine::GameObject> DownImage;

  void InitItem(const VisualTestConfig::SaveVisualCasePlugin& config);
};
