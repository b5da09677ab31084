#include "app/pages/VisualDevelopment/VisualTeacherView.h"

#include <algorithm>

#include "app/framework/model/request/SetActiveRequest.h"
#include "app/framework/tools/MediaUrl.h"
#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Tween.h"

LUMI_COMPONENT(VisualTeacherView) {
  t.Field("TeacherIetem", &VisualTeacherView::TeacherIetem);
  t.Field("TeacherContent", &VisualTeacherView::TeacherContent);
  t.Handler("ButAllTeacherVideo", &VisualTeacherView::ButAllTeacherVideo);
}

void VisualTeacherView::InitPanel() {
  const auto& result = VisualDevelopmentMgr::GetInstance().TeacherInfoResult();
  RestTeacherList(result.list.value_or(std::vector<VisualDevelopmentConfig::TeacherInfo>{}));
}

void VisualTeacherView::RestTeacherList(
    const std::vector<VisualDevelopmentConfig::TeacherInfo>& list) {
  engine::GameObject* content = TeacherContent.Get();
  if (!content) return;
  auto children = content->Children();
  for (size_t i = 0; i < std::max(list.size(), children.size()); ++i) {
    engine::GameObject* card = i < children.size() ? children[i] : nullptr;
    if (i >= list.size()) {
      card->SetActive(false);
      continue;
    }
    if (!card && TeacherIetem)
      card = engine::Engine::Current()->Instantiate(TeacherIetem->Owner(), content);
    if (auto* item = card ? card->GetComponent<VisualTeacherIetem>() : nullptr)
      item->InitItem(list[i]);
  }
  // Back to the top of the scroll view: the content is anchored at the view's top.
  engine::Tween::MoveAnchoredY(content, 0, 1.0f);
}

void VisualTeacherView::ButAllTeacherVideo(engine::GameObject* loadVideo) {
  auto* loader = loadVideo ? loadVideo->GetComponent<LoadVideoUrl>() : nullptr;
  if (!loader) return;
  // The player sits in a popup: the hidden object that holds it opens on the popup stack.
  for (engine::GameObject* g = loadVideo; g && SetActiveRequest::Instance; g = g->Parent())
    if (!g->ActiveSelf()) {
      SetActiveRequest::Instance->OpenObject(g);
      break;
    }
  const auto& result = VisualDevelopmentMgr::GetInstance().TeacherInfoResult();
  loader->VideoLoading("团队真人秀", MediaUrl::FromReply(result.realityShowVideo));
}
