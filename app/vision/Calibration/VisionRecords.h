// VisionRecords: what the record panels of the vision tests share: the month dropdowns (year
// index = year - 2025, clamped to the year options; month index = month - 1) and the rows of a
// record list made from a template row.
#pragma once
#include <functional>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Dropdown.h"

struct VisionRecords {
  static constexpr int FIRST_YEAR = 2025;

  // The year dropdown's index for `year` among `optionCount` options.
  static int YearIndex(int year, int optionCount);
  // Sets the dropdowns (either may be null) to the current month, without their events.
  static void ShowCurrentMonth(engine::Dropdown* year, engine::Dropdown* month);
  // The (year, month 1 to 12) the dropdowns name.
  static std::pair<int, int> ChosenMonth(const engine::Dropdown* year,
                                         const engine::Dropdown* month);
  // Removes every row of `content` but `item` and adds `count` copies of `item` to it, each
  // handed to `fill` with its index.
  static void FillRows(engine::GameObject* content, engine::GameObject* item, int count,
                       const std::function<void(engine::GameObject*, int)>& fill);
};
