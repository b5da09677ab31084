// LocalTime: the app's one source of the local date and time. It follows the system clock until a
// test fixes it (--now, the script command `now`); from then on it starts at the fixed moment and
// moves with the engine's unscaled time, so runs that fix the same moment see the same dates.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

struct DateTime {
  int Year = 1970, Month = 1, Day = 1;  // month and day from 1
  int Hour = 0, Minute = 0, Second = 0, Millisecond = 0;
  int DayOfWeek = 4;  // 0 Sunday ... 6 Saturday
};

class LocalTime {
 public:
  // The local date and time now.
  static DateTime Now();
  // Milliseconds since 1970-01-01 00:00 UTC.
  static int64_t UnixMilliseconds();
  // Fixes the clock at a local "YYYY-MM-DD HH:MM"; false (the clock unchanged) for text that is
  // not such a moment.
  static bool Fix(const std::string& text);
  // Back to the system clock.
  static void Follow();
  static bool IsFixed();
  // "YYYY-MM-DD HH:MM" of a valid date and time (years 1970 to 9999), else nothing.
  static std::optional<DateTime> Parse(const std::string& text);
  // The local date and time of a Unix time in milliseconds.
  static DateTime FromUnixMilliseconds(int64_t ms);
};

}  // namespace engine
