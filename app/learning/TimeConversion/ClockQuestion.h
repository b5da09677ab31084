// ClockQuestion: a time of the clock reading game and the typing of its answer. The hour is drawn
// from 1 to 12, then k from 0 to 11 for the minute 5k. Hand angles run clockwise from 12; one
// above 180 has 360 taken off; a hand's rotation is the negated angle. Typing fills two hour
// digits, then two minute digits; a field's text shows two digits (leading zero) once a second
// digit is typed into it.
#pragma once
#include <string>

#include "app/learning/LevelMap/GameRandom.h"

struct ClockQuestion {
  int Hour = 12;
  int Minute = 0;

  static ClockQuestion Draw(IRandomSource& random);
  float HourAngle() const;
  float MinuteAngle() const;
  // An angle as the hands take it: above 180 less 360.
  static float Folded(float angle);
};

struct ClockTyping {
  int HourValue = 0;
  int MinuteValue = 0;
  std::string HourText;
  std::string MinuteText;

  // One digit: ignored once the minute field holds two characters.
  void Type(int digit);
  // One field per press: the minute field when it holds text, else the hour field.
  void ClearOne();
  void Clear();
  bool Matches(const ClockQuestion& q) const {
    return HourValue == q.Hour && MinuteValue == q.Minute;
  }
};
