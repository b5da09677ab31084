/*
 * Draws a clock time, works out its hand angles and collects the typed digits of the answer.
 */
#include "app/learning/TimeConversion/ClockQuestion.h"

#include <cstdio>

ClockQuestion ClockQuestion::Draw(IRandomSource& random) {
  ClockQuestion q;
  q.Hour = random.Range(1, 12);
  q.Minute = 5 * random.Range(0, 11);
  return q;
}

float ClockQuestion::Folded(float angle) {
  return angle > 180 ? angle - 360 : angle;
}

float ClockQuestion::HourAngle() const {
  // Hour 12 counts as 0, and the minutes move the hand on by half a degree each: 9:30 gives 15 +
  // 270 = 285, folded to -75.
  return Folded(0.5f * Minute + 30.0f * (Hour % 12));
}

float ClockQuestion::MinuteAngle() const {
  return Folded(30.0f * (Minute / 5));
}

void ClockTyping::Type(int digit) {
  if (MinuteText.size() >= 2) return;
  bool hour = HourText.size() < 2;
  int& value = hour ? HourValue : MinuteValue;
  std::string& text = hour ? HourText : MinuteText;
  value = value * 10 + digit;
  // Typing 0 then 7 leaves the value 7; padding makes the text 07, and that length of two is what
  // marks the field as full.
  if (text.size() == 1) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", value);
    text = buf;
  } else {
    text = std::to_string(value);
  }
}

void ClockTyping::ClearOne() {
  if (!MinuteText.empty()) {
    MinuteValue = 0;
    MinuteText.clear();
  } else if (!HourText.empty()) {
    HourValue = 0;
    HourText.clear();
  }
}

void ClockTyping::Clear() {
  *this = ClockTyping{};
}
