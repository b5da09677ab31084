// AstigmatiDial: the rules of the astigmatism dial. Its 24 numbered ends lie 15 degrees apart; the
// two numbers 12 apart are the two ends of one line, so a mark on one is a mark on the other.
// Positions are 0-based (position p shows number p + 1).
#pragma once
#include <string>
#include <vector>

struct AstigmatiDial {
  static constexpr int LINES = 24;
  static constexpr int HALF = LINES / 2;
  static constexpr const char* ALL_CLEAR = "无黑实线; 无散光";

  // The position of the other end of the line through `position` (0 to 23).
  static int Mirror(int position) { return ((position + HALF) % LINES + LINES) % LINES; }
  // Number `number` marked (appended) or unmarked (its first occurrence removed).
  static void Mark(std::vector<int>& answers, int number, bool isOn);
  // The marked numbers in ascending order, joined by ";" with no blanks.
  static std::string AnswerText(std::vector<int> answers);
  // Where the end at `position` lies on a ring of `radius` around the dial's centre: number 24 at
  // the top, numbers going clockwise (y grows upwards).
  static void EndPosition(int position, float radius, float& x, float& y);
};
