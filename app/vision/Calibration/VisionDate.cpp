/*
 * Supplies local time from one replaceable source and formats it to the minute.
 */
#include "app/vision/Calibration/VisionDate.h"

#include <cstdio>
#include <ctime>

namespace {
// The function-local static is built on first use, so it is ready whenever Now() or SetFixed() is
// called.
std::optional<VisionDate>& Fixed() {
  static std::optional<VisionDate> fixed;
  return fixed;
}
}  // namespace

VisionDate VisionDate::Now() {
  if (Fixed()) return *Fixed();
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // std::tm counts years from 1900 and months from 0.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
}

void VisionDate::SetFixed(std::optional<VisionDate> date) {
  Fixed() = date;
}

std::string VisionDate::Text() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d", Year, Month, Day, Hour, Minute);
  return buf;
}
