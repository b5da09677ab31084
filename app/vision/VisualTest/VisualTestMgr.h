// VisualTestMgr: the acuity records of the last records reply, for the process. Empty until a
// reply is given (nothing gives one: the system has no records service).
#pragma once
#include <string>
#include <vector>

#include "app/framework/tools/Singleton.h"
#include "app/vision/VisualTest/VisualTestConfig.h"

class VisualTestMgr : public Singleton<VisualTestMgr> {
 public:
  std::vector<VisualTestConfig::SaveVisualCasePlugin> VisualTestDataList;

  // Takes a records reply: its "result" list becomes the record list (a missing list: none). A
  // reply that does not read leaves the list as it was and is logged. True when it read.
  bool InitVisualTestRecord(const std::string& json);
};
