// VisualTestWalk: the level walk of the acuity test. At each level two right answers pass it and
// two wrong ones end the run; a right answer does not cancel an earlier wrong one, so a level
// shows at most three optotypes (rows 0, 1, 2). "Cannot see" (answer 4) ends the run at once.
// The result is the last level passed; none passed is "below the first level" (PassedLevel -1).
#pragma once

struct VisualTestWalk {
  static constexpr int CannotSee = 4;
  enum class Step { SameLevel, NextLevel, Over };

  int currentIndex = 0;
  int correctNum = 0;
  int wrongNum = 0;
  int rowIndex = 0;

  void Clear() { *this = {}; }
  // Applies the answer `dir` to the E shown turned `currentDir`, for a table of `levelCount`
  // levels. Right answers report through `right` (true/false; untouched for cannot-see).
  Step Answer(int dir, int currentDir, int levelCount, bool* right = nullptr);
  // The index of the last level passed; -1 when none was.
  int PassedLevel() const { return currentIndex - 1; }
};
