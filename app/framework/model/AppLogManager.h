// AppLogManager: the error texts already reported in this scene, so each distinct text is sent
// once until the next scene load empties the list. Exact, case-sensitive comparison.
#pragma once
#include <string>
#include <unordered_set>
#include <vector>

#include "app/framework/tools/Singleton.h"

class AppLogManager : public Singleton<AppLogManager> {
 public:
  void AddLogData(const std::string& logData);
  bool IsHaveLogData(const std::string& logData) const;
  void ClearLogData();
  size_t Count() const { return _logDataList.size(); }

 private:
  std::vector<std::string> _logDataList;
  std::unordered_set<std::string> _index;
};
