/*
 * Finds records by linear search and appends new ones; a pointer or reference returned earlier may
 * dangle after Add.
 */
#include "app/vision/QuantitativeHyperopia/QH_Data.h"

QH_Data* QH_DataDic::Find(const std::string& caption) {
  for (QH_Data& r : _records)
    if (r.PlanDropdown == caption) return &r;
  return nullptr;
}

QH_Data& QH_DataDic::Add(QH_Data record) {
  if (QH_Data* existing = Find(record.PlanDropdown)) return *existing;
  _records.push_back(std::move(record));
  return _records.back();
}
