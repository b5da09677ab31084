// VisualDevelopmentMgr: the last teacher list reply, kept for the process.
#pragma once
#include <string>

#include "app/framework/tools/Singleton.h"
#include "app/pages/VisualDevelopment/VisualDevelopmentConfig.h"

class VisualDevelopmentMgr : public Singleton<VisualDevelopmentMgr> {
 public:
  // Keeps the reply's data; false (nothing changed) for a reply that does not read or has none.
  bool InitTeacherInfo(const std::string& text);
  const VisualDevelopmentConfig::TeacherInfoResult& TeacherInfoResult() const {
    return _teacherInfoResult;
  }

 private:
  VisualDevelopmentConfig::TeacherInfoResult _teacherInfoResult;
};
