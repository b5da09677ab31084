/*
 * Plays lesson clips on a player supplied by the caller and asks for the menu package. PlayMarked
 * builds on PlayAudio and suspends between setting and clearing the mark.
 */
#include "app/learning/LessonBrowser/LessonBrowser.h"

#include "app/framework/model/request/AssetPackageRequest.h"
#include "app/learning/LessonBrowser/LessonSchedule.h"

void LessonBrowser::PlayAudio(engine::AudioSource* source, const engine::AudioClipRef& clip) {
  if (!source) return;
  source->Stop();
  if (!clip) return;
  source->SetClip(clip);
  source->Play();
}

void LessonBrowser::StopAudio(engine::AudioSource* source) {
  if (source) source->Stop();
}

// The clip and the callback are taken by value because they are used after the wait, when
// references to the caller's temporaries would no longer be valid.
engine::Task LessonBrowser::PlayMarked(engine::AudioSource* source, engine::AudioClipRef clip,
                                       std::function<void(bool)> mark) {
  PlayAudio(source, clip);
  if (mark) mark(true);
  double length = LessonSchedule::LengthOf(clip);
  if (length > 0)
    co_await engine::WaitSeconds{static_cast<float>(length)};
  else
    co_await engine::NextFrame();
  if (mark) mark(false);
}

void LessonBrowser::BackToMenu() {
  if (AssetPackageRequest::Instance) AssetPackageRequest::Instance->UpdatePackage(MENU_PACKAGE);
}
