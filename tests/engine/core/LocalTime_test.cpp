// The engine's date source: a fixed moment moves with the engine's unscaled time; bad text is
// refused and leaves the clock as it was.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/LocalTime.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

class LocalTimeTest : public ::testing::Test {
 protected:
  void SetUp() override { Time::Reset(); }
  void TearDown() override {
    LocalTime::Follow();
    Time::Reset();
  }
};

TEST_F(LocalTimeTest, FixedMomentMovesWithUnscaledTime) {
  ASSERT_TRUE(LocalTime::Fix("2024-02-29 23:59"));
  EXPECT_TRUE(LocalTime::IsFixed());
  DateTime d = LocalTime::Now();
  EXPECT_EQ(d.Year, 2024);
  EXPECT_EQ(d.Month, 2);
  EXPECT_EQ(d.Day, 29);
  EXPECT_EQ(d.Hour, 23);
  EXPECT_EQ(d.Minute, 59);
  EXPECT_EQ(d.Second, 0);
  EXPECT_EQ(d.DayOfWeek, 4) << "a Thursday";
  int64_t start = LocalTime::UnixMilliseconds();

  // A paused game (time scale 0) does not stop the calendar.
  Time::SetTimeScale(0);
  for (int i = 0; i < 4 * 61; ++i) Time::BeginFrame(0.25);
  EXPECT_EQ(LocalTime::UnixMilliseconds() - start, 61000);
  d = LocalTime::Now();
  EXPECT_EQ(d.Month, 3);
  EXPECT_EQ(d.Day, 1);
  EXPECT_EQ(d.Hour, 0);
  EXPECT_EQ(d.Minute, 0);
  EXPECT_EQ(d.Second, 1);

  // A new engine starts its time from 0: the fixed moment then counts on from there.
  Time::Reset();
  EXPECT_GE(LocalTime::UnixMilliseconds(), start);
  Time::BeginFrame(0.25);
  EXPECT_EQ(LocalTime::UnixMilliseconds() - start, 250);
}

TEST_F(LocalTimeTest, RefusesWhatIsNotAMoment) {
  ASSERT_TRUE(LocalTime::Fix("2030-06-01 08:30"));
  int64_t fixed = LocalTime::UnixMilliseconds();
  for (const char* bad :
       {"", "2030-06-01", "2030-06-01 8:30", "2030-6-01 08:30", "2030-02-30 10:00",
        "2030-13-01 10:00", "2030-06-01 24:00", "2030-06-01 10:60", "1969-12-31 23:59",
        "2030-06-01T08:30", "2030-06-01 08:30:00", "abcd-ef-gh ij:kl"}) {
    EXPECT_FALSE(LocalTime::Fix(bad)) << bad;
    EXPECT_FALSE(LocalTime::Parse(bad)) << bad;
  }
  EXPECT_EQ(LocalTime::UnixMilliseconds(), fixed) << "a refused text leaves the clock fixed";
  ASSERT_TRUE(LocalTime::Parse("2030-06-01 08:30"));
  EXPECT_EQ(LocalTime::Parse("2030-06-01 08:30")->Minute, 30);
}

TEST_F(LocalTimeTest, FollowsTheSystemClockUnlessFixed) {
  using namespace std::chrono;
  auto wall = [] {
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  };
  int64_t before = wall();
  int64_t got = LocalTime::UnixMilliseconds();
  EXPECT_LE(before, got);
  EXPECT_LE(got, wall());
  ASSERT_TRUE(LocalTime::Fix("2001-01-01 00:00"));
  EXPECT_LT(LocalTime::UnixMilliseconds(), before);
  LocalTime::Follow();
  EXPECT_GE(LocalTime::UnixMilliseconds(), before);
}

}  // namespace
}  // namespace engine
