// AstigmatiTestManager: the astigmatism results of the last records reply, for the process. Empty
// until a reply is given (nothing gives one: the system has no records service).
#pragma once
#include <string>
#include <vector>

#include "app/framework/tools/Singleton.h"
#include "app/vision/AstigmatismSelfTest/AstigmatiTestConfig.h"

class AstigmatiTestManager : public Singleton<AstigmatiTestManager> {
 public:
  const std::vector<AstigmatiTestConfig::AstiTestUserResult>& UserResults() const {
    return _userResults;
  }
  // Takes a records reply: its "result" list becomes the result list (a missing list: none). A
  // reply that does not read leaves the list as it was and is logged. True when it read.
  bool InitAstiData(const std::string& json);

 private:
  std::vector<AstigmatiTestConfig::AstiTestUserResult> _userResults;
};
