/*
 * Parses a teacher list reply and replaces the stored one only when it carries data, so a failed
 * refresh keeps the earlier list.
 */
#include "app/pages/VisualDevelopment/VisualDevelopmentMgr.h"

#include "engine/core/Log.h"

bool VisualDevelopmentMgr::InitTeacherInfo(const std::string& text) {
  auto reply = HttpRecord::Read<VisualDevelopmentConfig::TeacherInfoData>(text);
  if (!reply || !reply.Value().data) {
    // ErrorText is asked for only when reading failed; a reply that reads but has no data gets its
    // own text.
    engine::Log::Warning("老师数据无法读取:" + (reply ? std::string("no data") : reply.ErrorText()));
    return false;
  }
  // The data may still come without its optional `list`, which readers have to check.
  _teacherInfoResult = *reply.Value().data;
  return true;
}
