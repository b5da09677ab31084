/*
 * Judges one answer at a time and moves the walk on or ends it with a score.
 */
#include "app/vision/FatigueTest/FatigueWalk.h"

FatigueWalk::Step FatigueWalk::Answer(bool right, int validate, int count, int& score) {
  if (right) {
    if (isValidate) {
      isValidate = false;
      return Step::SameOptotype;
    }
    score = FullScore - currentIndex;
    return Step::Over;
  }
  if (validate == 2) isValidate = true;
  if (currentIndex >= count - 1) {
    // With 20 optotypes a miss on the last gives 37; an accepted right answer there gives 57 - 19
    // = 38.
    score = FullScore - count;
    return Step::Over;
  }
  ++currentIndex;
  return Step::NextOptotype;
}
