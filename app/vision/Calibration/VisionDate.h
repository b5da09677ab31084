// VisionDate: the local date and time the vision tests stamp their results and month queries
// with. Every test reads the clock through Now(), so a test run can fix it (SetFixed).
#pragma once
#include <optional>
#include <string>

struct VisionDate {
  int Year = 1970, Month = 1, Day = 1, Hour = 0, Minute = 0;

  static VisionDate Now();
  // Fixes Now() to `date` (tests); nullopt goes back to the system clock.
  static void SetFixed(std::optional<VisionDate> date);
  // "yyyy-MM-dd HH:mm".
  std::string Text() const;
};
