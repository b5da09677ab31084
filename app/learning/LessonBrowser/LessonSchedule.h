// LessonSchedule: the timing of the lessons' play-through sequences (loop play of a list,
// auto-play of a detail page), worked out from the clip lengths alone so that it can be checked
// without a scene. A pass plays the items in order; each step waits for its clip and then the
// pause. A missing or empty clip is given as a length of 0 or less.
#pragma once
#include <vector>

#include "engine/media/AudioClip.h"

struct LessonStep {
  int Index = 0;
  bool Plays = false;    // the item has a clip of some length
  double ClipWait = 0;   // seconds waited for the clip
  double PauseWait = 0;  // seconds waited after it
  // A step that would wait no time at all waits one frame, so a sequence never spins.
  bool WaitsAFrame() const { return ClipWait <= 0 && PauseWait <= 0; }
};

struct LessonPlan {
  std::vector<LessonStep> Steps;
  // Loop play starts the next pass: only when asked and when this pass played something, so a
  // loop over nothing but missing clips ends instead of spinning.
  bool Repeats = false;
};

class LessonSchedule {
 public:
  // Items without a clip are left out of the pass (skipMissing) or cost only the pause.
  static LessonPlan Plan(const std::vector<double>& clipLengths, double pause, bool skipMissing,
                         bool loop);
  // Length of a clip in seconds, 0 for none.
  static double LengthOf(const engine::AudioClipRef& clip);
  // An index moved past either end of count items wraps to the other end; 0 with no items.
  static int Wrap(int index, int count);
};
