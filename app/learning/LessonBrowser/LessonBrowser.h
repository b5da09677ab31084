// LessonBrowser: what the picture-and-sound lessons share besides their play-through sequence:
// playing one clip on a player (the previous sound stops first, so voices never overlap), and
// the way back to the lesson menu.
#pragma once
#include <functional>

#include "engine/media/AudioSource.h"
#include "engine/task/Task.h"

class LessonBrowser {
 public:
  static constexpr const char* MENU_PACKAGE = "LearnLearn";

  // Stops the player, sets the clip and plays it; a missing player or clip only stops.
  static void PlayAudio(engine::AudioSource* source, const engine::AudioClipRef& clip);
  static void StopAudio(engine::AudioSource* source);
  // One item's sound with its mark, as a sequence of the item: plays the clip (what the player
  // played stops first), marks the item, waits for the clip's length and unmarks it. Without a
  // clip nothing plays and the mark shows for one frame, as a sign that the tap was seen.
  static engine::Task PlayMarked(engine::AudioSource* source, engine::AudioClipRef clip,
                                 std::function<void(bool)> mark);
  // The switch to the lesson menu, when the scene switcher is alive.
  static void BackToMenu();
};
