// LessonSequence: the one play-through sequence of the lessons. A lesson gives the number of
// items, each item's clip, and what playing an item means (its mark, its highlight); the sequence
// follows LessonSchedule's plan while KeepGoing holds, and calls Finished when it ran out of
// items (the lesson turns its switch off there). Started with the owner's StartCoroutine.
#pragma once
#include <functional>

#include "app/learning/LessonBrowser/LessonSchedule.h"
#include "engine/task/Task.h"
#include "engine/ui/Toggle.h"

struct LessonPass {
  int Count = 0;
  std::function<engine::AudioClipRef(int)> ClipOf;
  std::function<void(int)> Play;       // starts item i
  std::function<void(int)> AfterClip;  // item i's clip is over (may be empty)
  std::function<bool()> KeepGoing;     // the switch is still on
  std::function<void()> Finished;      // the last pass is over with the switch still on
  double Pause = 0;
  bool SkipMissing = false;
  bool Loop = false;
};

class LessonSequence {
 public:
  static engine::Task Run(LessonPass pass);
  // The loop play of a lesson's list: item after item with no pause, round again while `toggle`
  // is on. A pass that had nothing to play ends it: the switch goes off (without its change
  // handler) and `ended` runs.
  static LessonPass LoopWhileOn(engine::Handle<engine::Toggle> toggle, int count,
                                std::function<engine::AudioClipRef(int)> clipOf,
                                std::function<void(int)> play, std::function<void()> ended);
};
