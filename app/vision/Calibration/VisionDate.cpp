#include "app/vision/Calibration/VisionDate.h"

#include <cstdio>

#include "engine/core/LocalTime.h"

VisionDate VisionDate::Now() {
  engine::DateTime t = engine::LocalTime::Now();
  return {t.Year, t.Month, t.Day, t.Hour, t.Minute};
}

std::string VisionDate::Text() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d", Year, Month, Day, Hour, Minute);
  return buf;
}
