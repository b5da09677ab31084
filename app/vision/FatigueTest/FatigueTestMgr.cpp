/*
 * Parses a records reply and replaces the whole list only after the parse has succeeded, so a bad
 * reply costs no records already held.
 */
#include "app/vision/FatigueTest/FatigueTestMgr.h"

#include "engine/core/Log.h"

bool FatigueTestMgr::InitSaveVisionCase(const std::string& json) {
  auto reply = HttpRecord::Read<FatigueTestConfig::MyopiaFatigueTestData>(json);
  if (!reply) {
    engine::Log::Warning("FatigueTestMgr: records reply: " + reply.ErrorText());
    return false;
  }
  MyopiaFatigueTestList =
      reply.Value().result.value_or(std::vector<FatigueTestConfig::SaveVisionCasePlugin>{});
  return true;
}
