// VisionDate: the local date and time the vision tests stamp their results and month queries
// with, read from the engine's one date source (engine::LocalTime, which tests fix).
#pragma once
#include <string>

struct VisionDate {
  int Year = 1970, Month = 1, Day = 1, Hour = 0, Minute = 0;

  static VisionDate Now();
  // "yyyy-MM-dd HH:mm".
  std::string Text() const;
};
