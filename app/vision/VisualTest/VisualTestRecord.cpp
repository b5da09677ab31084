/*
 * Turns the chosen month into a query and the records held by VisualTestMgr into rows. The two
 * halves do not call each other: OpenRecord and DropdownRecord end in PostVisualTestDataList,
 * which keeps and logs the query, while CreateRecordItem shows whatever the manager holds at that
 * moment.
 */
#include "app/vision/VisualTest/VisualTestRecord.h"

#include "app/vision/Calibration/VisionRecords.h"
#include "app/vision/VisualTest/VisualTestMgr.h"
#include "app/vision/VisualTest/VisualTestRecordItem.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(VisualTestRecord) {
  t.Field("DropdownYear", &VisualTestRecord::DropdownYear);
  t.Field("DropdownMonth", &VisualTestRecord::DropdownMonth);
  t.Field("Content", &VisualTestRecord::Content);
  t.Field("RecordItem", &VisualTestRecord::RecordItem);
  t.Field("NullImage", &VisualTestRecord::NullImage);
  t.Handler("OpenRecord", &VisualTestRecord::OpenRecord);
  t.Handler("DropdownRecord", &VisualTestRecord::DropdownRecord);
  t.Handler("CreateRecordItem", &VisualTestRecord::CreateRecordItem);
}

void VisualTestRecord::OnStart() {
  // RecordItem is the pattern handed to FillRows, not a record, so it must not show as a row
  // itself.
  if (engine::GameObject* item = RecordItem.Get()) item->SetActive(false);
}

void VisualTestRecord::OpenRecord() {
  VisualTestMgr::GetInstance();
  // The dropdowns must be set first, because DropdownRecord reads the month back from them.
  VisionRecords::ShowCurrentMonth(DropdownYear.Get(), DropdownMonth.Get());
  DropdownRecord();
}

void VisualTestRecord::DropdownRecord() {
  auto [year, month] = VisionRecords::ChosenMonth(DropdownYear.Get(), DropdownMonth.Get());
  PostVisualTestDataList(year, month);
}

void VisualTestRecord::PostVisualTestDataList(int year, int month) {
  LastQuery = {year, month};
  engine::Log::Info("VisualTestRecord: records of " + std::to_string(year) + "-" +
                    std::to_string(month) + " (no records service)");
}

void VisualTestRecord::CreateRecordItem() {
  Owner()->SetActive(true);
  const auto& list = VisualTestMgr::GetInstance().VisualTestDataList;
  if (engine::GameObject* none = NullImage.Get()) none->SetActive(list.empty());
  // The row function holds the manager's list by reference, so the list must not change while rows
  // are filled. A row without a VisualTestRecordItem is left as it is.
  VisionRecords::FillRows(Content.Get(), RecordItem.Get(), static_cast<int>(list.size()),
                          [&list](engine::GameObject* row, int i) {
                            if (auto* r = row->GetComponent<VisualTestRecordItem>())
                              r->InitItem(list[static_cast<size_t>(i)]);
                          });
}
