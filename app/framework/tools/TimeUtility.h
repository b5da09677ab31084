// TimeUtility: clock texts of a number of seconds, Unix times, and the game's pause switch.
// Negative or not-a-number seconds count as 0; whole seconds are taken by truncation.
#pragma once
#include <cstdint>
#include <string>

#include "app/framework/tools/UtilityTool.h"

class UtilityTool::TimeUtility {
 public:
  // "mm:ss" (minutes not capped: 3725 s gives "62:05").
  static std::string TimeOfMs1(float inputTime);
  // "mm分ss秒".
  static std::string TimeOfMs2(float inputTime);
  // "hh:mm:ss".
  static std::string TimeOfHms1(float inputTime);
  // "hh时:mm分:ss秒".
  static std::string TimeOfHms2(float inputTime);
  // Milliseconds since 1970-01-01 00:00 UTC, as decimal text.
  static std::string TotalMilliseconds();
  // The UTC date of a Unix time in milliseconds: "2024年3月9日"; "" outside the years 1 to 9999.
  static std::string FromUnixTimeMilliseconds(int64_t timestamp);
  // Time scale 0 (paused) when true, else 1.
  static void TimeScale(bool timeScale);
};
