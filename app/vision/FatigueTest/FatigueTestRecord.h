// FatigueTestRecord: the record panel of the fatigue test (the month dropdowns and rows of
// VisionRecords). OpenRecord forms the query of the current month; CreateRecordItem, fed by a
// records reply, shows the panel with one FatigueTestItem row per record of FatigueTestMgr
// (NullImage when there are none). No service answers the query.
#pragma once
#include "app/vision/FatigueTest/FatigueTestConfig.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Dropdown.h"

class FatigueTestRecord : public engine::Component {
 public:
  engine::Handle<engine::Dropdown> DropdownYear;
  engine::Handle<engine::Dropdown> DropdownMonth;
  engine::Handle<engine::GameObject> Content;
  engine::Handle<engine::GameObject> TestItem;
  engine::Handle<engine::GameObject> NullImage;
  FatigueTestConfig::MyopiaFatigueTestListPlugin LastQuery;

  void OnStart() override;
  void OpenRecord();
  void DropdownRecord();
  void PostMyopiaFatigueTestList(int year, int month);
  void CreateRecordItem();
};
