// Clock reading: the times drawn, the hand angles, and the typing of hour and minute digits.
#include <gtest/gtest.h>

#include <set>

#include "app/learning/TimeConversion/ClockQuestion.h"
#include "engine/core/Random.h"

// The expected hour angle is 30 degrees an hour plus half a degree a minute, the minute angle 6
// degrees a minute, both brought above -180 and up to 180. For 9:45 that is 270 + 22.5 - 360 =
// -67.5 and 270 - 360 = -90.
TEST(ClockQuestion, HandAngles) {
  struct Case {
    int hour, minute;
    float hourAngle, minuteAngle;
  } cases[] = {
      {12, 0, 0, 0},       {3, 30, 105, 180},    {9, 45, -67.5f, -90}, {6, 0, 180, 0},
      {6, 5, -177.5f, 30}, {11, 55, -2.5f, -30}, {1, 0, 30, 0},
  };
  for (auto c : cases) {
    ClockQuestion q{c.hour, c.minute};
    EXPECT_FLOAT_EQ(q.HourAngle(), c.hourAngle) << c.hour << ":" << c.minute;
    EXPECT_FLOAT_EQ(q.MinuteAngle(), c.minuteAngle) << c.hour << ":" << c.minute;
  }
}

// The 3000 draws are enough to meet all twelve hours and all twelve five-minute steps.
TEST(ClockQuestion, SweepWholeFiveMinutesAndHoursOneToTwelve) {
  std::set<int> hours, minutes;
  for (unsigned seed = 1; seed <= 100; ++seed) {
    engine::Random::Seed(seed);
    for (int i = 0; i < 30; ++i) {
      auto q = ClockQuestion::Draw(GameRandom::Default());
      ASSERT_EQ(q.Minute % 5, 0);
      hours.insert(q.Hour);
      minutes.insert(q.Minute);
      // Open at -180 and closed at 180, so six o'clock has one angle only, 180.
      ASSERT_GT(q.HourAngle(), -180);
      ASSERT_LE(q.HourAngle(), 180);
    }
  }
  EXPECT_EQ(hours.size(), 12u);
  EXPECT_EQ(*hours.begin(), 1);
  EXPECT_EQ(minutes.size(), 12u);
  EXPECT_EQ(*minutes.rbegin(), 55);
}

// The third digit goes to the minutes because the hour is full at two. Typing checks no range: 75
// stays as the hour.
TEST(ClockTyping, TwoHourDigitsThenTwoMinuteDigits) {
  struct Case {
    std::vector<int> digits;
    const char* hourText;
    const char* minuteText;
    int hour, minute;
  } cases[] = {
      {{0, 3}, "03", "", 3, 0},
      {{3, 0}, "30", "", 30, 0},
      {{1, 2, 0}, "12", "0", 12, 0},
      {{1, 2, 0, 5}, "12", "05", 12, 5},
      {{0, 9, 4, 5, 7}, "09", "45", 9, 45},  // a fifth digit is ignored
      {{7, 5}, "75", "", 75, 0},
  };
  for (auto& c : cases) {
    ClockTyping t;
    for (int d : c.digits) t.Type(d);
    EXPECT_EQ(t.HourText, c.hourText);
    EXPECT_EQ(t.MinuteText, c.minuteText);
    EXPECT_EQ(t.HourValue, c.hour);
    EXPECT_EQ(t.MinuteValue, c.minute);
  }
  // A single minute digit is a whole answer: 12 o'clock typed 1, 2, 0; five past typed 1, 2, 5.
  ClockTyping noon;
  for (int d : {1, 2, 0}) noon.Type(d);
  EXPECT_TRUE(noon.Matches({12, 0}));
  ClockTyping five;
  for (int d : {1, 2, 5}) five.Type(d);
  EXPECT_TRUE(five.Matches({12, 5}));
  // Hour 0 is not taken for 12.
  ClockTyping zeros;
  for (int d : {0, 0, 0}) zeros.Type(d);
  EXPECT_FALSE(zeros.Matches({12, 0}));
}

// The minutes go first, then the hour. A press with both empty does nothing, and typing then
// starts the hour afresh.
TEST(ClockTyping, ClearTakesOneFieldPerPress) {
  ClockTyping t;
  for (int d : {0, 4, 3}) t.Type(d);
  t.ClearOne();
  EXPECT_EQ(t.MinuteText, "");
  EXPECT_EQ(t.HourText, "04");
  t.ClearOne();
  EXPECT_EQ(t.HourText, "");
  EXPECT_EQ(t.HourValue, 0);
  t.ClearOne();
  t.Type(1);
  EXPECT_EQ(t.HourText, "1");
}
