/*
 * Parses a reply and keeps its case list for the views; a failed read is logged and the former
 * list stays.
 */
#include "app/pages/ClassicCase/ClassicCaseMgr.h"

#include "engine/core/Log.h"

bool ClassicCaseMgr::InitClassicCase(const std::string& data) {
  auto reply = HttpRecord::Read<ClassicCaseConfig::ClassicCaseData>(data);
  if (!reply) {
    engine::Log::Warning("经典案例数据无法读取:" + reply.ErrorText());
    return false;
  }
  // An absent list counts as empty.
  _classicCases = reply.Value().data.value_or(std::vector<ClassicCaseConfig::ClassicCase>{});
  return true;
}
