// VisualTeacherView: the list of teacher cards (reused by index) and the team video.
#pragma once
#include <vector>

#include "app/framework/model/common/LoadVideoUrl.h"
#include "app/pages/VisualDevelopment/VisualDevelopmentMgr.h"
#include "app/pages/VisualDevelopment/VisualTeacherIetem.h"
#include "engine/core/Component.h"

class VisualTeacherView : public engine::Component {
 public:
  engine::Handle<VisualTeacherIetem> TeacherIetem;
  engine::Handle<engine::GameObject> TeacherContent;

  void InitPanel();
  void RestTeacherList(const std::vector<VisualDevelopmentConfig::TeacherInfo>& list);
  void ButAllTeacherVideo(engine::GameObject* loadVideo);
};
