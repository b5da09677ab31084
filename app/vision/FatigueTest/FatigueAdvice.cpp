/*
 * Picks the result page's advice from integer scores, where a higher score is better, using either
 * age thresholds or a comparison of chart rows.
 */
#include "app/vision/FatigueTest/FatigueAdvice.h"

int FatigueAdvice::RowNum(int score) {
  // The tests run upwards and the first match wins, so each needs just its upper bound: 5 passes
  // the first two and lands in row 3.
  if (score < 2) return 1;
  if (score <= 3) return 2;
  if (score <= 6) return 3;
  if (score <= 9) return 4;
  if (score <= 13) return 5;
  if (score <= 18) return 6;
  if (score <= 24) return 7;
  if (score <= 30) return 8;
  if (score <= 42) return 9;
  if (score <= 56) return 10;
  if (score == 57) return 11;
  return 10;
}

std::optional<int> FatigueAdvice::Threshold(int age) {
  if (age == 3) return 30;
  if (age == 4) return 42;
  if (age >= 5) return 56;
  return std::nullopt;
}

std::optional<std::string> FatigueAdvice::FirstTest(int age, int left, int right) {
  std::optional<int> t = Threshold(age);
  if (!t) return std::nullopt;
  // At age 4 the threshold is 42, so left 40 and right 50 name the left eye alone.
  bool l = left <= *t, r = right <= *t;
  if (l && r) return std::string("您双") + suggestion1;
  if (l) return std::string("您左") + suggestion1;
  if (r) return std::string("您右") + suggestion1;
  return std::nullopt;
}

std::string FatigueAdvice::AgainstPrevious(int prevLeft, int prevRight, int left, int right) {
  bool leftWorse = left < prevLeft, rightWorse = right < prevRight;
  // From 45 to 43 stays in row 10 and counts as fatigue; from 45 to 40 drops to row 9 and counts
  // as decline.
  bool leftSame = RowNum(left) == RowNum(prevLeft), rightSame = RowNum(right) == RowNum(prevRight);
  auto eye = [](const char* side, bool sameRow) {
    return std::string("您") + side + (sameRow ? suggestion1 : suggestion2);
  };
  if (leftWorse && rightWorse) {
    if (leftSame && rightSame) return std::string("您双") + suggestion1;
    if (!leftSame && !rightSame) return std::string("您双") + suggestion2;
    // One eye kept its row (fatigue), the other fell out of its own: name both.
    return leftSame ? eye("左", true) + eye("右", false) : eye("右", true) + eye("左", false);
  }
  if (leftWorse) return eye("左", leftSame);
  if (rightWorse) return eye("右", rightSame);
  // Reached when neither eye scored lower, equal scores included.
  return suggestion3;
}
