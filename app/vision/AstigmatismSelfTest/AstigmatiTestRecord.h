// AstigmatiTestRecord: the record panel of the astigmatism test. OpenRecordPanel restores the
// month choice from "AstiSelfTestYear" / "AstiSelfTestMonth" (indices clamped to the dropdowns'
// options) and forms the month query; a dropdown change stores its index and queries again.
// GetModuleDataSuccess, fed by a records reply, fills the rows (ViewItem copies under
// ItemContent, EmptyPanel when none) and opens the panel on the first reply after an opening.
// No service answers the query.
#pragma once
#include <string>

#include "app/vision/AstigmatismSelfTest/AstigmatiTestConfig.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Dropdown.h"

class HttpFromConfig;

class AstigmatiTestRecord : public engine::Component {
 public:
  static constexpr const char* YEAR_KEY = "AstiSelfTestYear";
  static constexpr const char* MONTH_KEY = "AstiSelfTestMonth";
  static constexpr int FIRST_YEAR = 2025;

  engine::Handle<engine::Dropdown> DropdownYear;
  engine::Handle<engine::Dropdown> DropdownMonth;
  bool isFirst = false;
  engine::Handle<engine::GameObject> ItemContent;
  engine::Handle<engine::GameObject> ViewItem;
  engine::Handle<engine::GameObject> EmptyPanel;
  // The last month query formed (what a records service would be sent).
  AstigmatiTestConfig::AstiTestQueryPlugin LastQuery;

  void OpenRecordPanel();
  void DropdownYearOnValueChanged();
  void DropdownMonthOnValueChanged();
  void GetRecordData();
  void GetModuleDataSuccess(const HttpFromConfig& config);
  void CreatList();
  void SetItem(engine::GameObject* item, const AstigmatiTestConfig::AstiTestUserResult& r);

  // A stored dropdown index brought inside the `optionCount` options (0 without options).
  static int ClampIndex(int index, int optionCount);
};
