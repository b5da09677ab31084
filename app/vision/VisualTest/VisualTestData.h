// VisualTestData: the level table of the acuity test, in test order from the easiest level (the
// largest E). Each level has its acuity value and the size multiplier of each of its rows (the E's
// side in millimetres at 5 m); row r uses Multiple[r], or the last entry beyond the list.
// Read from a JSON data asset {"VisualTestDataList": [{"Value": 4.0, "Multiple": [72.72]}, ...]};
// a table without levels, or a level without a positive multiplier, is refused.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"

struct VisualTestDat {
  float Value = 0;
  std::vector<float> Multiple;
};

struct VisualTestData {
  std::vector<VisualTestDat> VisualTestDataList;

  int Count() const { return static_cast<int>(VisualTestDataList.size()); }
  // Multiple[min(rowIndex, length - 1)] of level `index`; 0 outside the table.
  float GetMultiple(int index, int rowIndex) const;

  static engine::Result<VisualTestData> FromJson(const nlohmann::ordered_json& j);
  // The data asset `name` next to the scene file `sceneSource` (a package's own data), else the
  // built-in data asset "DataAsset/<name>".
  static engine::Result<VisualTestData> Load(const std::string& name,
                                             const std::string& sceneSource);
};
