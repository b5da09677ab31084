/*
 * Draws the answer first and then fits the two amounts to it, so the amounts never have to be
 * drawn again to match.
 */
#include "app/learning/CompareAndCompare/CompareQuestion.h"

CompareQuestion CompareQuestion::Draw(IRandomSource& random) {
  CompareQuestion q;
  q.Answer = random.Range(0, 2);
  if (q.Answer == 0) {
    // Starting at 2 keeps the next range from being empty: with 2 pictures the number can only be
    // 1.
    q.Objects = random.Range(2, 10);
    q.Number = random.Range(1, q.Objects - 1);
  } else if (q.Answer == 1) {
    q.Objects = q.Number = random.Range(1, 10);
  } else {
    q.Number = random.Range(2, 10);
    q.Objects = random.Range(1, q.Number - 1);
  }
  return q;
}
