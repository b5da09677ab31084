/*
 * Draws a sum from its result backwards, which keeps the result in range and both numbers from
 * going negative, and marks the fruits that picture it.
 */
#include "app/learning/PlusOrMinusTen/PlusMinusQuestion.h"

PlusMinusQuestion PlusMinusQuestion::Draw(IRandomSource& random, int lowest, int highest) {
  PlusMinusQuestion q;
  q.IsAdd = random.Range(0, 1);
  q.Answer = random.Range(lowest, highest);
  if (q.IsAdd == 1) {
    q.Left = random.Range(q.Answer, highest);
    q.Right = q.Left - q.Answer;
  } else {
    q.Left = random.Range(0, q.Answer);
    q.Right = q.Answer - q.Left;
  }
  return q;
}

std::array<int, 10> PlusMinusQuestion::FruitStates() const {
  std::array<int, 10> states{};
  for (int i = 0; i < 10; ++i) {
    if (i < Left)
      states[i] = 1;
    else if (i < Left + Right && IsAdd == 0)
      states[i] = 2;
    else
      states[i] = 0;
    // For 7 - 4 = 3, fruits 0 to 2 keep state 1, 3 to 6 become 3 and 7 to 9 stay 0.
    if (IsAdd == 1 && i >= Answer && i < Left) states[i] = 3;
  }
  return states;
}
