/*
 * Texts go into a list for counting and a hash set for lookup; both are cleared together.
 */
#include "app/framework/model/AppLogManager.h"

void AppLogManager::AddLogData(const std::string& logData) {
  _logDataList.push_back(logData);
  _index.insert(logData);
}

bool AppLogManager::IsHaveLogData(const std::string& logData) const {
  return _index.count(logData) > 0;
}

void AppLogManager::ClearLogData() {
  _logDataList.clear();
  _index.clear();
}
