/*
 * Plays a pass step by step as a coroutine: measure the clips, get the plan, then for each step
 * call Play, wait for the clip, call AfterClip and wait for the pause. KeepGoing is asked between
 * steps, not during a wait, so a switch turned off lets the current step run out. LoopWhileOn
 * builds such a pass around a toggle.
 */
#include "app/learning/LessonBrowser/LessonSequence.h"

#include <vector>

// The pass is held by value, so its callbacks stay alive across the waits.
engine::Task LessonSequence::Run(LessonPass pass) {
  for (;;) {
    // Clips are read at each pass: a lesson may change its data between passes.
    std::vector<double> lengths;
    // Without ClipOf the items count as having no clip.
    for (int i = 0; i < pass.Count; ++i)
      lengths.push_back(LessonSchedule::LengthOf(pass.ClipOf ? pass.ClipOf(i) : nullptr));
    LessonPlan plan = LessonSchedule::Plan(lengths, pass.Pause, pass.SkipMissing, pass.Loop);
    for (const LessonStep& step : plan.Steps) {
      if (pass.KeepGoing && !pass.KeepGoing()) co_return;
      if (pass.Play) pass.Play(step.Index);
      if (step.WaitsAFrame()) co_await engine::NextFrame();
      if (step.ClipWait > 0) co_await engine::WaitSeconds{static_cast<float>(step.ClipWait)};
      if (pass.AfterClip) pass.AfterClip(step.Index);
      if (step.PauseWait > 0) co_await engine::WaitSeconds{static_cast<float>(step.PauseWait)};
    }
    if (!plan.Repeats) break;
  }
  // Catches a switch turned off during the last step, which has no later step to notice it;
  // Finished is then not called.
  if (pass.KeepGoing && !pass.KeepGoing()) co_return;
  if (pass.Finished) pass.Finished();
}

LessonPass LessonSequence::LoopWhileOn(engine::Handle<engine::Toggle> toggle, int count,
                                       std::function<engine::AudioClipRef(int)> clipOf,
                                       std::function<void(int)> play, std::function<void()> ended) {
  LessonPass pass;
  pass.Count = count;
  pass.ClipOf = std::move(clipOf);
  pass.Play = std::move(play);
  // The handle is copied into the callbacks, which outlive this call. An empty one counts as
  // switched off.
  pass.KeepGoing = [toggle] { return toggle && toggle->GetIsOn(); };
  pass.Finished = [toggle, ended = std::move(ended)] {
    if (toggle) toggle->SetIsOnWithoutNotify(false);
    if (ended) ended();
  };
  pass.Loop = true;
  return pass;
}
