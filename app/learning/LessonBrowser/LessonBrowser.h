// LessonBrowser: what the picture-and-sound lessons share besides their play-through sequence:
// playing one clip on a player (the previous sound stops first, so voices never overlap), and
// the way back to the lesson menu.
#pragma once
#include "engine/media/AudioSource.h"

class LessonBrowser {
 public:
  static constexpr const char* MENU_PACKAGE = "LearnLearn";

  // Stops the player, sets the clip and plays it; a missing player or clip only stops.
  static void PlayAudio(engine::AudioSource* source, const engine::AudioClipRef& clip);
  static void StopAudio(engine::AudioSource* source);
  // The switch to the lesson menu, when the scene switcher is alive.
  static void BackToMenu();
};
