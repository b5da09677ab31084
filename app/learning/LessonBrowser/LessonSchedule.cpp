/*
 * Turns clip lengths into the steps of one pass and decides whether another may follow, without
 * playing or waiting itself.
 */
#include "app/learning/LessonBrowser/LessonSchedule.h"

LessonPlan LessonSchedule::Plan(const std::vector<double>& clipLengths, double pause,
                                bool skipMissing, bool loop) {
  LessonPlan plan;
  bool anyPlays = false;
  for (int i = 0; i < static_cast<int>(clipLengths.size()); ++i) {
    double length = clipLengths[i] > 0 ? clipLengths[i] : 0;
    if (length <= 0 && skipMissing) continue;
    LessonStep step;
    // The index refers to the full list, not to the steps: lengths 2, 0, 3 with skipMissing give
    // steps for items 0 and 2.
    step.Index = i;
    step.Plays = length > 0;
    step.ClipWait = length;
    step.PauseWait = pause > 0 ? pause : 0;
    anyPlays = anyPlays || step.Plays;
    plan.Steps.push_back(step);
  }
  plan.Repeats = loop && anyPlays;
  return plan;
}

double LessonSchedule::LengthOf(const engine::AudioClipRef& clip) {
  return clip ? clip->Length() : 0;
}

int LessonSchedule::Wrap(int index, int count) {
  if (count <= 0) return 0;
  // Jumps to the far end instead of counting on past it: with 5 items both -1 and -3 give 4.
  if (index < 0) return count - 1;
  if (index >= count) return 0;
  return index;
}
