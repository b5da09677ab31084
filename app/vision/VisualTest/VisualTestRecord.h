// VisualTestRecord: the record panel of the acuity test. OpenRecord sets the dropdowns to the
// current month (year index = year - 2025, clamped to the year options; month index = month - 1)
// and forms that month's query; CreateRecordItem, fed by a records reply, shows the panel with one
// row per record of VisualTestMgr (NullImage when there are none). No service answers the query.
#pragma once
#include "app/vision/VisualTest/VisualTestConfig.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Dropdown.h"

class VisualTestRecord : public engine::Component {
 public:
  engine::Handle<engine::Dropdown> DropdownYear;
  engine::Handle<engine::Dropdown> DropdownMonth;
  engine::Handle<engine::GameObject> Content;
  engine::Handle<engine::GameObject> RecordItem;
  engine::Handle<engine::GameObject> NullImage;
  // The last month query formed.
  VisualTestConfig::VisualTestTimeData LastQuery;

  void OnStart() override;
  void OpenRecord();
  void DropdownRecord();
  void PostVisualTestDataList(int year, int month);
  void CreateRecordItem();
};
