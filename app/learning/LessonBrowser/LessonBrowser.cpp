#include "app/learning/LessonBrowser/LessonBrowser.h"

#include "app/framework/model/request/AssetPackageRequest.h"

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

void LessonBrowser::BackToMenu() {
  if (AssetPackageRequest::Instance) AssetPackageRequest::Instance->UpdatePackage(MENU_PACKAGE);
}
