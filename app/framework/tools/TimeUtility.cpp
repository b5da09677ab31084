/*
 * Turns seconds and Unix times into display texts and switches the game between paused and
 * running. The clock texts first bring the float into int range through WholeSeconds, then split
 * it with integer arithmetic and pad each part with TwoDigits.
 */
#include "app/framework/tools/TimeUtility.h"

#include <chrono>
#include <cmath>
#include <limits>

#include "app/framework/tools/StringUtility.h"
#include "engine/core/LocalTime.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace {
// Whole seconds of `t`, truncated; negative, NaN and out-of-range values are clamped.
int WholeSeconds(float t) {
  // Written as a negated test because NaN fails every comparison; "t <= 0" would let it through to
  // the cast, which is undefined for NaN.
  if (!(t > 0)) return 0;
  // Casting a float beyond the int range is undefined, so large values stop here.
  if (t >= 2147483520.0f) return std::numeric_limits<int>::max();  // largest float below 2^31
  return static_cast<int>(t);
}

// Minutes and seconds as their operation specifies: seconds from the truncated value, minutes
// from the value divided by 60.
void MinutesSeconds(float inputTime, int& minutes, int& seconds) {
  int whole = WholeSeconds(inputTime);
  seconds = whole % 60;
  float m = (inputTime > 0 ? inputTime : 0.0f) / 60.0f;
  // For 125.9 the seconds are 125 % 60 = 5 and the minutes 2.098 cut to 2, shown as "02:05".
  minutes = WholeSeconds(m);
}

std::string TwoDigits(int v) {
  return UtilityTool::StringUtility::Format("{0:00}", v);
}
}  // namespace

std::string UtilityTool::TimeUtility::TimeOfMs1(float inputTime) {
  int m, s;
  MinutesSeconds(inputTime, m, s);
  return TwoDigits(m) + ":" + TwoDigits(s);
}

std::string UtilityTool::TimeUtility::TimeOfMs2(float inputTime) {
  int m, s;
  MinutesSeconds(inputTime, m, s);
  return TwoDigits(m) + "分" + TwoDigits(s) + "秒";
}

std::string UtilityTool::TimeUtility::TimeOfHms1(float inputTime) {
  int s = WholeSeconds(inputTime);
  // 3725 splits into 1 hour, 125 left over for 2 minutes, and 5 seconds: "01:02:05". Hours are not
  // wrapped at 24.
  return TwoDigits(s / 3600) + ":" + TwoDigits(s % 3600 / 60) + ":" + TwoDigits(s % 60);
}

std::string UtilityTool::TimeUtility::TimeOfHms2(float inputTime) {
  int s = WholeSeconds(inputTime);
  return TwoDigits(s / 3600) + "时:" + TwoDigits(s % 3600 / 60) + "分:" + TwoDigits(s % 60) + "秒";
}

std::string UtilityTool::TimeUtility::TotalMilliseconds() {
  return std::to_string(engine::LocalTime::UnixMilliseconds());
}

std::string UtilityTool::TimeUtility::FromUnixTimeMilliseconds(int64_t timestamp) {
  using namespace std::chrono;
  // Years 1 to 9999, the range the date format can write.
  if (timestamp < -62135596800000LL || timestamp > 253402300799999LL) {
    engine::Log::Error("TimeUtility.FromUnixTimeMilliseconds: out of range: " +
                       std::to_string(timestamp));
    return "";
  }
  sys_time<milliseconds> t{milliseconds(timestamp)};
  // floor rounds towards the past, so -1 ms falls on 1969-12-31; a truncating cast would put it on
  // 1970-01-01.
  year_month_day ymd{floor<days>(t)};
  int y = static_cast<int>(ymd.year());
  return StringUtility::Format("{0:0000}年{1}月{2}日", y, static_cast<unsigned>(ymd.month()),
                               static_cast<unsigned>(ymd.day()));
}

void UtilityTool::TimeUtility::TimeScale(bool timeScale) {
  // Resuming sets the scale to 1, whatever it was before the pause.
  engine::Time::SetTimeScale(timeScale ? 0.0f : 1.0f);
}
