/*
 * Opens a video panel and pauses the page's sound while it is up. OpenKnowVideo takes a finished
 * address, OpenPanel builds one from a name, and both go through Open first. The sound resumes in
 * OnDisable and not in ClosePanel, so hiding the panel by another route brings it back too.
 */
#include "app/pages/Specialteam/SpeciaVideoPlay.h"

#include "app/framework/model/request/SetActiveRequest.h"
#include "app/framework/tools/MediaAddress.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(SpeciaVideoPlay) {
  t.Field("LoadVideo", &SpeciaVideoPlay::LoadVideo);
  t.Field("Source", &SpeciaVideoPlay::Source);
  t.Handler("OpenPanel", &SpeciaVideoPlay::OpenPanel);
  t.Handler("ClosePanel", &SpeciaVideoPlay::ClosePanel);
}

std::string SpeciaVideoPlay::PageVideoUrl(const std::string& name) {
  return MediaAddress::Of("/VideoPlayer/Specialteam/", name, ".mp4");
}

void SpeciaVideoPlay::Open() {
  if (SetActiveRequest::Instance) SetActiveRequest::Instance->OpenObject(Owner());
  if (Source) Source->Pause();
}

void SpeciaVideoPlay::OpenKnowVideo(const std::string& url) {
  Open();
  if (LoadVideo) LoadVideo->VideoLoading("视频宝典", url);
}

void SpeciaVideoPlay::OpenPanel(std::string Video) {
  Open();
  if (LoadVideo) LoadVideo->VideoLoading(Owner()->Name(), PageVideoUrl(Video));
}

void SpeciaVideoPlay::ClosePanel() {
  if (SetActiveRequest::Instance) SetActiveRequest::Instance->CloseObject(Owner());
}

void SpeciaVideoPlay::OnDisable() {
  // The IsPaused test leaves alone a source that is not paused, for instance when the panel is
  // disabled without having been opened.
  if (Source && Source->IsPaused()) Source->UnPause();
}
