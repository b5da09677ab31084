// QH_Data: one record of the hyperopia drill (one level of one drill; JSON keys are the field
// names, in this order); QH_Response: the stored history, {"Datas": [records]}; QH_DataDic: the
// records of one drill by level caption, in the order the levels were first visited.
#pragma once
#include <string>
#include <vector>

#include "app/framework/tools/HttpRecord.h"

struct QH_Data {
  std::string VersionDropdown;
  std::string DistanceDropdown;
  std::string PlanDropdown;
  std::string EyeDropdown;
  std::string EyeDistanceDropdown;
  int TextureCount = 0;
  int TrueCount = 0;
  int FalseCount = 0;
  std::string DateTime;
  LUMI_JSON_RECORD(QH_Data, VersionDropdown, DistanceDropdown, PlanDropdown, EyeDropdown,
                   EyeDistanceDropdown, TextureCount, TrueCount, FalseCount, DateTime)
};

struct QH_Response {
  std::vector<QH_Data> Datas;
  LUMI_JSON_RECORD(QH_Response, Datas)
};

// Kept as a list so that the history receives the levels in the order of their first visit.
class QH_DataDic {
 public:
  // The record of `caption`, nullptr when there is none.
  QH_Data* Find(const std::string& caption);
  // Adds `record` under its level caption (a caption already there keeps its record) and returns
  // the record held under it.
  QH_Data& Add(QH_Data record);
  void Clear() { _records.clear(); }
  size_t Count() const { return _records.size(); }
  const std::vector<QH_Data>& Records() const { return _records; }

 private:
  std::vector<QH_Data> _records;
};
