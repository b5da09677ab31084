// FatigueWalk: one eye's run of the fatigue test. The optotypes go from the one that scores 57
// (index 0, the smallest E) on; every wrong answer moves to the next, and the first accepted right
// answer ends the run with 57 - its index. A right answer is accepted at once unless it must be
// confirmed (isValidate): then the same optotype is drawn again. Validate 1: no confirmation;
// 2: confirmation at the start and again after every wrong answer; any other value: the first
// right answer of the run only. A wrong answer at the last optotype ends the run one below its
// score (57 - n), so seeing none never scores like seeing the last one.
#pragma once

struct FatigueWalk {
  static constexpr int FullScore = 57;
  enum class Step { SameOptotype, NextOptotype, Over };

  int currentIndex = 0;
  bool isValidate = false;

  // As the optotype panel becomes visible.
  void Start(int validate) {
    currentIndex = 0;
    isValidate = validate != 1;
  }
  // Applies one answer for a list of `count` optotypes; sets `score` when the run is over.
  Step Answer(bool right, int validate, int count, int& score);
};
