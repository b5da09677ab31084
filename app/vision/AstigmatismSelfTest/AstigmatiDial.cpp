/*
 * Does the dial's plain calculations: it keeps the list of marked numbers, writes it as text and
 * places the ends on the ring.
 */
#include "app/vision/AstigmatismSelfTest/AstigmatiDial.h"

#include <algorithm>
#include <cmath>
#include <numbers>

void AstigmatiDial::Mark(std::vector<int>& answers, int number, bool isOn) {
  if (isOn) {
    answers.push_back(number);
    return;
  }
  // Unmarking a number that is not in the list changes nothing.
  auto it = std::find(answers.begin(), answers.end(), number);
  if (it != answers.end()) answers.erase(it);
}

std::string AstigmatiDial::AnswerText(std::vector<int> answers) {
  // Sorts the function's own copy, so the caller's list keeps the order of marking; {18, 6} gives
  // "6;18".
  std::sort(answers.begin(), answers.end());
  std::string text;
  for (size_t i = 0; i < answers.size(); ++i) {
    if (i > 0) text += ";";
    text += std::to_string(answers[i]);
  }
  return text;
}

void AstigmatiDial::EndPosition(int position, float radius, float& x, float& y) {
  // Position 5 is number 6: 6 * 15 = 90 degrees, so x is the radius and y about 0, straight to the
  // right.
  double angle = (position + 1) * 2 * std::numbers::pi / LINES;  // clockwise from the top
  x = static_cast<float>(radius * std::sin(angle));
  y = static_cast<float>(radius * std::cos(angle));
}
