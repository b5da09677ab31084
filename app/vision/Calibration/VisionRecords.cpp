/*
 * Maps calendar months to dropdown indices and back, and rebuilds record lists from a template
 * row.
 */
#include "app/vision/Calibration/VisionRecords.h"

#include <algorithm>

#include "app/vision/Calibration/VisionDate.h"
#include "engine/core/Engine.h"

int VisionRecords::YearIndex(int year, int optionCount) {
  if (optionCount <= 0) return 0;
  // With 2 options, 2027 gives index 1, the last one, and 2024 gives 0.
  return std::clamp(year - FIRST_YEAR, 0, optionCount - 1);
}

void VisionRecords::ShowCurrentMonth(engine::Dropdown* year, engine::Dropdown* month) {
  VisionDate now = VisionDate::Now();
  if (year)
    year->SetValueWithoutNotify(YearIndex(now.Year, static_cast<int>(year->Options.size())));
  if (month) month->SetValueWithoutNotify(now.Month - 1);
}

std::pair<int, int> VisionRecords::ChosenMonth(const engine::Dropdown* year,
                                               const engine::Dropdown* month) {
  // A missing dropdown counts as index 0, so two nulls name January 2025.
  return {(year ? year->GetValue() : 0) + FIRST_YEAR, (month ? month->GetValue() : 0) + 1};
}

void VisionRecords::FillRows(engine::GameObject* content, engine::GameObject* item, int count,
                             const std::function<void(engine::GameObject*, int)>& fill) {
  if (!content) return;
  // The template may itself be a child of content; destroying it would leave nothing to copy
  // below. Without a template the old rows still go, and the list stays empty.
  for (engine::GameObject* row : content->Children())
    if (row != item) engine::Engine::Destroy(row);
  if (!item) return;
  for (int i = 0; i < count; ++i) fill(engine::Engine::Current()->Instantiate(item, content), i);
}
