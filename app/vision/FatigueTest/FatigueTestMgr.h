// FatigueTestMgr: the fatigue records of the last records reply, for the process. Empty until a
// reply is given (nothing gives one: the system has no records service).
#pragma once
#include <string>
#include <vector>

#include "app/framework/tools/Singleton.h"
#include "app/vision/FatigueTest/FatigueTestConfig.h"

class FatigueTestMgr : public Singleton<FatigueTestMgr> {
 public:
  std::vector<FatigueTestConfig::SaveVisionCasePlugin> MyopiaFatigueTestList;

  // Takes a records reply: its "result" list becomes the record list (a missing list: none). A
  // reply that does not read leaves the list as it was and is logged. True when it read.
  bool InitSaveVisionCase(const std::string& json);
};
