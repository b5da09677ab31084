/*
 * Asks for a month's records and lists the ones FatigueTestMgr holds. The two halves are separate:
 * OpenRecord and DropdownRecord end in PostMyopiaFatigueTestList, which keeps and logs the month,
 * while CreateRecordItem builds its rows from the list the manager has at that moment.
 */
#include "app/vision/FatigueTest/FatigueTestRecord.h"

#include "app/vision/Calibration/VisionRecords.h"
#include "app/vision/FatigueTest/FatigueTestItem.h"
#include "app/vision/FatigueTest/FatigueTestMgr.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(FatigueTestRecord) {
  t.Field("DropdownYear", &FatigueTestRecord::DropdownYear);
  t.Field("DropdownMonth", &FatigueTestRecord::DropdownMonth);
  t.Field("Content", &FatigueTestRecord::Content);
  t.Field("TestItem", &FatigueTestRecord::TestItem);
  t.Field("NullImage", &FatigueTestRecord::NullImage);
  t.Handler("OpenRecord", &FatigueTestRecord::OpenRecord);
  t.Handler("DropdownRecord", &FatigueTestRecord::DropdownRecord);
  t.Handler("CreateRecordItem", &FatigueTestRecord::CreateRecordItem);
}

void FatigueTestRecord::OnStart() {
  // TestItem is the pattern for the rows and not a row itself, so it is hidden; InitItem switches
  // each filled row on.
  if (engine::GameObject* item = TestItem.Get()) item->SetActive(false);
}

void FatigueTestRecord::OpenRecord() {
  FatigueTestMgr::GetInstance();
  // The dropdowns are set first, because DropdownRecord reads the month back from them.
  VisionRecords::ShowCurrentMonth(DropdownYear.Get(), DropdownMonth.Get());
  DropdownRecord();
}

void FatigueTestRecord::DropdownRecord() {
  auto [year, month] = VisionRecords::ChosenMonth(DropdownYear.Get(), DropdownMonth.Get());
  PostMyopiaFatigueTestList(year, month);
}

void FatigueTestRecord::PostMyopiaFatigueTestList(int year, int month) {
  LastQuery = {year, month};
  engine::Log::Info("FatigueTestRecord: records of " + std::to_string(year) + "-" +
                    std::to_string(month) + " (no records service)");
}

void FatigueTestRecord::CreateRecordItem() {
  Owner()->SetActive(true);
  const auto& list = FatigueTestMgr::GetInstance().MyopiaFatigueTestList;
  if (engine::GameObject* none = NullImage.Get()) none->SetActive(list.empty());
  // The lambda refers to the manager's own vector, so that list must not be replaced while the
  // rows are being filled.
  VisionRecords::FillRows(Content.Get(), TestItem.Get(), static_cast<int>(list.size()),
                          [&list](engine::GameObject* row, int i) {
                            if (auto* r = row->GetComponent<FatigueTestItem>())
                              r->InitItem(list[static_cast<size_t>(i)]);
                          });
}
