// VisualTeacherInfo: a teacher's detail panel: introduction picture, video (hidden when the
// teacher has none), voice clip, four scores on stars and as text, and the rating form.
#pragma once
#include "app/framework/model/common/LoadAudioUrl.h"
#include "app/framework/model/common/LoadTextureUrl.h"
#include "app/framework/model/common/LoadVideoUrl.h"
#include "app/pages/VisualDevelopment/VisualDevelopmentConfig.h"
#include "app/pages/VisualDevelopment/VisualStarSet.h"
#include "app/pages/VisualDevelopment/VisualTeacherEvaluation.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

class VisualTeacherInfo : public engine::Component {
 public:
  engine::Handle<LoadTextureUrl> Picture;
  engine::Handle<LoadVideoUrl> VideoPlayer;
  engine::Handle<LoadAudioUrl> AudioPlayer;
  engine::Handle<VisualStarSet> Overall, Service, Parent, Baby;
  engine::Handle<engine::Text> TextOverall, TextService, TextParent, TextBaby;
  engine::Handle<VisualTeacherEvaluation> TeacherEvaluation;

  void OpenPanel(const VisualDevelopmentConfig::TeacherInfo& config);
  void ButAudioPlay();
  void ButtonVideoPlay();
  void ButEvaluation();
  void ClosePanel();
  const VisualDevelopmentConfig::TeacherInfo& Config() const { return _config; }

 private:
  VisualDevelopmentConfig::TeacherInfo _config;
};
