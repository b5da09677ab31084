/*
 * Builds the teacher cards from the reply held by the manager and plays the team video from that
 * same reply. InitPanel takes the list out of the reply, and RestTeacherList fills the cards and
 * moves the content back to its top. ButAllTeacherVideo works apart from the cards: it brings the
 * player into view first and then starts the load.
 */
#include "app/pages/VisualDevelopment/VisualTeacherView.h"

#include "app/framework/model/request/SetActiveRequest.h"
#include "app/framework/tools/MediaUrl.h"
#include "app/framework/view/CardList.h"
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
  // A reply without a list becomes an empty vector, so the fill still runs, with a count of zero.
  RestTeacherList(result.list.value_or(std::vector<VisualDevelopmentConfig::TeacherInfo>{}));
}

void VisualTeacherView::RestTeacherList(
    const std::vector<VisualDevelopmentConfig::TeacherInfo>& list) {
  engine::GameObject* content = TeacherContent.Get();
  if (!content) return;
  // The lambda holds the list by reference, and InitPanel passes a temporary, so it must not be
  // kept for use after this function returns.
  CardList::Fill(content, TeacherIetem ? TeacherIetem->Owner() : nullptr, list.size(),
                 [&list](engine::GameObject* card, size_t i) {
                   if (auto* item = card->GetComponent<VisualTeacherIetem>())
                     item->InitItem(list[i]);
                 });
  // Back to the top of the scroll view: the content is anchored at the view's top.
  engine::Tween::MoveAnchoredY(content, 0, 1.0f);
}

void VisualTeacherView::ButAllTeacherVideo(engine::GameObject* loadVideo) {
  auto* loader = loadVideo ? loadVideo->GetComponent<LoadVideoUrl>() : nullptr;
  // Checked before the popup opens, so an object without a player brings up nothing.
  if (!loader) return;
  // The player sits in a popup: the hidden object that holds it opens on the popup stack.
  for (engine::GameObject* g = loadVideo; g && SetActiveRequest::Instance; g = g->Parent())
    if (!g->ActiveSelf()) {
      // The walk starts at the player itself and goes up; the first object found switched off is
      // the one opened, and the search ends there.
      SetActiveRequest::Instance->OpenObject(g);
      break;
    }
  const auto& result = VisualDevelopmentMgr::GetInstance().TeacherInfoResult();
  loader->VideoLoading("团队真人秀", MediaUrl::FromReply(result.realityShowVideo));
}
