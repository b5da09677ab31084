/*
 * Scores one answer against the direction shown, moves the counters, and reports whether the run
 * stays, advances or ends.
 */
#include "app/vision/VisualTest/VisualTestWalk.h"

VisualTestWalk::Step VisualTestWalk::Answer(int dir, int currentDir, int levelCount, bool* right) {
  if (dir == CannotSee) return Step::Over;
  if (dir == currentDir) {
    if (right) *right = true;
    if (++correctNum == 2) {
      rowIndex = correctNum = wrongNum = 0;
      // Passing the last level advances too, so PassedLevel() includes it.
      ++currentIndex;
      return currentIndex >= levelCount ? Step::Over : Step::NextLevel;
    }
    ++rowIndex;
    return Step::SameLevel;
  }
  if (right) *right = false;
  ++wrongNum;
  ++rowIndex;
  return wrongNum == 2 ? Step::Over : Step::SameLevel;
}
