/*
 * Shows one teacher's detail and keeps the record for the buttons pressed afterwards. OpenPanel
 * stores the record, then loads the picture, the video and the scores; the voice clip waits for
 * its own button and is then loaded from the stored copy. The two play buttons make the media give
 * way to each other: voice pauses the video, and video stops the voice. Showing and hiding the
 * panel goes through the shared SetActiveRequest.
 */
#include "app/pages/VisualDevelopment/VisualTeacherInfo.h"

#include <cstdio>

#include "app/framework/model/request/SetActiveRequest.h"
#include "app/framework/tools/MediaUrl.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/task/Scheduler.h"

LUMI_COMPONENT(VisualTeacherInfo) {
  t.Field("Picture", &VisualTeacherInfo::Picture);
  t.Field("VideoPlayer", &VisualTeacherInfo::VideoPlayer);
  t.Field("AudioPlayer", &VisualTeacherInfo::AudioPlayer);
  t.Field("Overall", &VisualTeacherInfo::Overall);
  t.Field("Service", &VisualTeacherInfo::Service);
  t.Field("Parent", &VisualTeacherInfo::Parent);
  t.Field("Baby", &VisualTeacherInfo::Baby);
  t.Field("TextOverall", &VisualTeacherInfo::TextOverall);
  t.Field("TextService", &VisualTeacherInfo::TextService);
  t.Field("TextParent", &VisualTeacherInfo::TextParent);
  t.Field("TextBaby", &VisualTeacherInfo::TextBaby);
  t.Field("TeacherEvaluation", &VisualTeacherInfo::TeacherEvaluation);
  t.Handler("ButAudioPlay", &VisualTeacherInfo::ButAudioPlay);
  t.Handler("ButtonVideoPlay", &VisualTeacherInfo::ButtonVideoPlay);
  t.Handler("ButEvaluation", &VisualTeacherInfo::ButEvaluation);
  t.Handler("ClosePanel", &VisualTeacherInfo::ClosePanel);
}

namespace {
std::string F1(float v) {
  char buf[32];
  // One decimal is kept, so 4 reads "4.0" and 4.86 reads "4.9". The size limit makes snprintf cut
  // a longer text rather than write past the buffer.
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
  return buf;
}
}  // namespace

void VisualTeacherInfo::OpenPanel(const VisualDevelopmentConfig::TeacherInfo& config) {
  if (SetActiveRequest::Instance) SetActiveRequest::Instance->OpenObject(Owner());
  // A clip started for the teacher shown before would otherwise go on playing under the new one.
  if (AudioPlayer) AudioPlayer->StopClip();
  _config = config;
  if (Picture)
    Picture->LoadImage(config.name + "配置", MediaUrl::FromReply(config.introductionImage), false);
  if (VideoPlayer) {
    std::string video = MediaUrl::FromReply(config.video);
    // The player's object is switched both ways, because a teacher without a video may be followed
    // by one who has a video. It is active before the load starts.
    VideoPlayer->Owner()->SetActive(!video.empty());
    if (!video.empty()) VideoPlayer->VideoLoading(config.name + "真人秀视频", video);
  }
  // One row ties a score to its stars and its text. A null in either column skips that widget
  // alone, so the other still shows the value.
  struct Score {
    VisualStarSet* stars;
    engine::Text* text;
    float value;
  } scores[] = {{Overall.Get(), TextOverall.Get(), config.overallScore},
                {Service.Get(), TextService.Get(), config.serviceQuality},
                {Parent.Get(), TextParent.Get(), config.parentExperience},
                {Baby.Get(), TextBaby.Get(), config.babyLike}};
  for (const auto& s : scores) {
    if (s.stars) s.stars->SetStar(s.value);
    if (s.text) s.text->SetText(F1(s.value));
  }
}

void VisualTeacherInfo::ButAudioPlay() {
  // The load runs as a coroutine, so the pause below follows its start and does not wait for the
  // clip to arrive.
  if (AudioPlayer)
    StartCoroutine(AudioPlayer->LoadAudio(_config.name + "真人秀语音",
                                          MediaUrl::FromReply(_config.voice)));
  if (VideoPlayer) VideoPlayer->ButtonVideoPause();
}

void VisualTeacherInfo::ButtonVideoPlay() {
  if (VideoPlayer) VideoPlayer->ButtonVideoPlay();
  if (AudioPlayer) AudioPlayer->StopClip();
}

void VisualTeacherInfo::ButEvaluation() {
  if (TeacherEvaluation) TeacherEvaluation->OpenPanel(_config);
}

void VisualTeacherInfo::ClosePanel() {
  if (SetActiveRequest::Instance) SetActiveRequest::Instance->CloseObject(Owner());
}
