/*
 * Replaces the held records as a whole, and only once the reply has been read.
 */
#include "app/vision/VisualTest/VisualTestMgr.h"

#include "engine/core/Log.h"

bool VisualTestMgr::InitVisualTestRecord(const std::string& json) {
  auto reply = HttpRecord::Read<VisualTestConfig::VisualVisualTestData>(json);
  if (!reply) {
    engine::Log::Warning("VisualTestMgr: records reply: " + reply.ErrorText());
    return false;
  }
  // An absent result clears the records of an earlier reply.
  VisualTestDataList =
      reply.Value().result.value_or(std::vector<VisualTestConfig::SaveVisualCasePlugin>{});
  return true;
}
