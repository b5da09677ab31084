// Clock texts of seconds, Unix dates and the pause switch.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "app/framework/tools/TimeUtility.h"
#include "engine/core/LocalTime.h"
#include "engine/core/Time.h"

namespace {
using T = UtilityTool::TimeUtility;

// Checks the clock texts, Unix date texts, the current time as a text and the switch that stops
// time. Each clock row gives a number of seconds and the texts expected from the four formatters.
// The last tests change the engine's clock and time scale, which are shared state, and set them
// back before they end.
struct ClockCase {
  float Seconds;
  const char* Ms1;
  const char* Ms2;
  const char* Hms1;
  const char* Hms2;
};

// Fractions are cut, not rounded: 59.9 shows 59 seconds. The minute forms do not wrap at an hour,
// so 3725 gives 62:05 where the hour forms give 01:02:05; hours grow past two digits in the same
// way.
TEST(TimeUtility, ClockTexts) {
  const ClockCase cases[] = {
      {0.0f, "00:00", "00分00秒", "00:00:00", "00时:00分:00秒"},
      {7.0f, "00:07", "00分07秒", "00:00:07", "00时:00分:07秒"},
      {59.9f, "00:59", "00分59秒", "00:00:59", "00时:00分:59秒"},
      {90.0f, "01:30", "01分30秒", "00:01:30", "00时:01分:30秒"},
      {600.0f, "10:00", "10分00秒", "00:10:00", "00时:10分:00秒"},
      {3725.0f, "62:05", "62分05秒", "01:02:05", "01时:02分:05秒"},
      {360000.0f, "6000:00", "6000分00秒", "100:00:00", "100时:00分:00秒"},
      // Negative and not-a-number times show zero rather than "0-5".
      {-5.0f, "00:00", "00分00秒", "00:00:00", "00时:00分:00秒"},
      {std::nanf(""), "00:00", "00分00秒", "00:00:00", "00时:00分:00秒"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(T::TimeOfMs1(c.Seconds), c.Ms1) << c.Seconds;
    EXPECT_EQ(T::TimeOfMs2(c.Seconds), c.Ms2) << c.Seconds;
    EXPECT_EQ(T::TimeOfHms1(c.Seconds), c.Hms1) << c.Seconds;
    EXPECT_EQ(T::TimeOfHms2(c.Seconds), c.Hms2) << c.Seconds;
  }
  // 1e30 is far beyond any integer type, and converting such a float directly is undefined in C++.
  // Only a non-empty text is required.
  EXPECT_FALSE(T::TimeOfMs1(1e30f).empty()) << "huge values must not overflow";
}

// Dates round down, also before 1970: -1 belongs to December 31, 1969, while a division that cuts
// toward zero would give January 1. Month and day are not padded, but the year has four digits.
// One millisecond past the end of year 9999 gives an empty text.
TEST(TimeUtility, FromUnixTimeMillisecondsIsTheUtcDate) {
  const std::pair<int64_t, const char*> cases[] = {
      {0, "1970年1月1日"},
      {-1, "1969年12月31日"},
      {1709942400000, "2024年3月9日"},  // 2024-03-09 00:00:00 UTC
      {1709942399999, "2024年3月8日"},  // one millisecond earlier
      {951782400000, "2000年2月29日"},
      {253402300799999, "9999年12月31日"},
      {-62135596800000, "0001年1月1日"},
      {253402300800000, ""},  // past year 9999
  };
  for (auto [ms, text] : cases) EXPECT_EQ(T::FromUnixTimeMilliseconds(ms), text) << ms;
}

TEST(TimeUtility, TotalMillisecondsIsNow) {
  using namespace std::chrono;
  // The system clock is read on both sides of the call, so the result is checked without a fixed
  // time; the extra millisecond above leaves room for rounding.
  auto before = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  long long got = std::stoll(T::TotalMilliseconds());
  auto after = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  EXPECT_GE(got, before);
  EXPECT_LE(got, after + 1);
}

TEST(TimeUtility, TotalMillisecondsFollowsAFixedClock) {
  ASSERT_TRUE(engine::LocalTime::Fix("2025-03-09 14:05"));
  engine::DateTime d = engine::LocalTime::FromUnixMilliseconds(std::stoll(T::TotalMilliseconds()));
  // The text is read while the clock is fixed; the clock is then released before the checks, so
  // later tests see running time again.
  engine::LocalTime::Follow();
  EXPECT_EQ(d.Year, 2025);
  EXPECT_EQ(d.Month, 3);
  EXPECT_EQ(d.Day, 9);
  EXPECT_EQ(d.Hour, 14);
  EXPECT_EQ(d.Minute, 5);
}

// True means paused, so the scale goes to 0. The call with false comes second and also leaves the
// shared scale at 1 for later tests.
TEST(TimeUtility, TimeScalePausesAndResumes) {
  T::TimeScale(true);
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  T::TimeScale(false);
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

}  // namespace
