/*
 * Drives a month-by-month record panel: the chosen dropdown indices become a year and month query,
 * and the rows held by AstigmatiTestManager become list items. Opening the panel restores the
 * stored choice, forms the query and draws the held rows. A reply handed to GetModuleDataSuccess
 * goes into the manager first and is drawn from there. The isFirst flag links the two paths by
 * deciding whether a reply may also open the panel.
 */
#include "app/vision/AstigmatismSelfTest/AstigmatiTestRecord.h"

#include <algorithm>

#include "app/framework/config/HttpFromConfig.h"
#include "app/framework/model/request/SetActiveRequest.h"
#include "app/framework/tools/LocalPrefs.h"
#include "app/vision/AstigmatismSelfTest/AstigmatiTestManager.h"
#include "app/vision/Calibration/VisionDate.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Text.h"

LUMI_COMPONENT(AstigmatiTestRecord) {
  t.Field("DropdownYear", &AstigmatiTestRecord::DropdownYear);
  t.Field("DropdownMonth", &AstigmatiTestRecord::DropdownMonth);
  t.Field("isFirst", &AstigmatiTestRecord::isFirst);
  t.Field("ItemContent", &AstigmatiTestRecord::ItemContent);
  t.Field("ViewItem", &AstigmatiTestRecord::ViewItem);
  t.Field("EmptyPanel", &AstigmatiTestRecord::EmptyPanel);
  t.Handler("OpenRecordPanel", &AstigmatiTestRecord::OpenRecordPanel);
  t.Handler("DropdownYearOnValueChanged", &AstigmatiTestRecord::DropdownYearOnValueChanged);
  t.Handler("DropdownMonthOnValueChanged", &AstigmatiTestRecord::DropdownMonthOnValueChanged);
  t.Handler("GetRecordData", &AstigmatiTestRecord::GetRecordData);
  t.Handler("CreatList", &AstigmatiTestRecord::CreatList);
}

// With 3 options, 7 becomes 2 and -1 becomes 0. The early return is needed because std::clamp
// requires its lower bound not to exceed its upper one, and zero options would give an upper bound
// of -1.
int AstigmatiTestRecord::ClampIndex(int index, int optionCount) {
  if (optionCount <= 0) return 0;
  return std::clamp(index, 0, optionCount - 1);
}

namespace {
int OptionCount(const engine::Dropdown* d) {
  return d ? static_cast<int>(d->Options.size()) : 0;
}
}  // namespace

void AstigmatiTestRecord::OpenRecordPanel() {
  // A stored index from another build of the dropdowns (or a hand-edited store) must not choose
  // an option that is not there.
  if (engine::Dropdown* year = DropdownYear.Get())
    year->SetValueWithoutNotify(
        ClampIndex(LocalPrefs::GetInt(YEAR_KEY, year->GetValue()), OptionCount(year)));
  // Without a stored month the current one is used: March is month 3, so index 2.
  if (engine::Dropdown* month = DropdownMonth.Get())
    month->SetValueWithoutNotify(
        ClampIndex(LocalPrefs::GetInt(MONTH_KEY, VisionDate::Now().Month - 1), OptionCount(month)));
  // Set before the query so that a reply to it finds the flag and may open the panel.
  isFirst = true;
  GetRecordData();
  // No records service answers: the panel shows the rows held so far (none).
  CreatList();
}

void AstigmatiTestRecord::DropdownYearOnValueChanged() {
  if (engine::Dropdown* year = DropdownYear.Get()) LocalPrefs::SetInt(YEAR_KEY, year->GetValue());
  // The panel is already in use when its dropdown changes, so a reply from now on refills the rows
  // without opening it again.
  isFirst = false;
  GetRecordData();
}

void AstigmatiTestRecord::DropdownMonthOnValueChanged() {
  if (engine::Dropdown* month = DropdownMonth.Get())
    LocalPrefs::SetInt(MONTH_KEY, month->GetValue());
  isFirst = false;
  GetRecordData();
}

void AstigmatiTestRecord::GetRecordData() {
  const engine::Dropdown* year = DropdownYear.Get();
  const engine::Dropdown* month = DropdownMonth.Get();
  // Index 0 stands for FIRST_YEAR, so index 1 gives "2026"; a missing dropdown counts as index 0.
  // The month below is shifted by one, without zero padding.
  LastQuery.year = std::to_string((year ? year->GetValue() : 0) + FIRST_YEAR);
  LastQuery.month = std::to_string((month ? month->GetValue() : 0) + 1);
  engine::Log::Info("AstigmatiTestRecord: records of " + LastQuery.year + "-" + LastQuery.month +
                    " (no records service)");
}

void AstigmatiTestRecord::GetModuleDataSuccess(const HttpFromConfig& config) {
  // This must come before CreatList, which reads the manager's list. When the text does not parse,
  // the rows held earlier are drawn again.
  AstigmatiTestManager::GetInstance().InitAstiData(config.TextContent);
  CreatList();
  if (isFirst && SetActiveRequest::Instance) SetActiveRequest::Instance->OpenObject(Owner());
}

// Existing children are reused by position and copies are made just for the shortfall. With 3
// children and 5 rows, three are refilled and two created; with 2 rows, the third child is hidden.
void AstigmatiTestRecord::CreatList() {
  const auto& rows = AstigmatiTestManager::GetInstance().UserResults();
  if (engine::GameObject* empty = EmptyPanel.Get()) empty->SetActive(rows.empty());
  engine::GameObject* content = ItemContent.Get();
  if (!content) return;
  auto children = content->Children();
  for (size_t i = 0; i < rows.size(); ++i) {
    engine::GameObject* item = i < children.size() ? children[i] : nullptr;
    if (!item && ViewItem) item = engine::Engine::Current()->Instantiate(ViewItem.Get(), content);
    if (item) SetItem(item, rows[i]);
  }
  // Surplus items are hidden rather than destroyed, which lets a longer list reuse them later.
  for (size_t i = rows.size(); i < children.size(); ++i) children[i]->SetActive(false);
}

void AstigmatiTestRecord::SetItem(engine::GameObject* item,
                                  const AstigmatiTestConfig::AstiTestUserResult& r) {
  // A reused item may have been hidden by an earlier, shorter list.
  item->SetActive(true);
  auto set = [item](const char* name, const std::string& text) {
    engine::GameObject* g = item->FindDeep(name);
    if (engine::Text* t = g ? g->GetComponent<engine::Text>() : nullptr) t->SetText(text);
  };
  set("TextTime", r.createTime);
  set("TextEyes", r.eye);
  set("TextLine", r.result);
}
