/*
 * Fills one teacher card from a record and keeps a copy of that record, which a click later hands
 * on to the detail panel.
 */
#include "app/pages/VisualDevelopment/VisualTeacherIetem.h"

#include "app/framework/tools/MediaUrl.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(VisualTeacherIetem) {
  t.Field("Picture", &VisualTeacherIetem::Picture);
  t.Field("TeacherInfo", &VisualTeacherIetem::TeacherInfo);
  t.Field("StarSet", &VisualTeacherIetem::StarSet);
  t.Field("NameText", &VisualTeacherIetem::NameText);
  t.Handler("ButOnClick", &VisualTeacherIetem::ButOnClick);
}

void VisualTeacherIetem::InitItem(const VisualDevelopmentConfig::TeacherInfo& config) {
  Owner()->SetActive(true);
  _config = config;
  // Each handle is tested on its own, so a card without a name, picture or stars still shows the
  // rest and still opens the detail.
  if (NameText) NameText->SetText(config.name);
  if (Picture) Picture->LoadImage(config.name + "封面", MediaUrl::FromReply(config.coverImage), false);
  if (StarSet) StarSet->SetStar(config.overallScore);
}

void VisualTeacherIetem::ButOnClick() {
  if (TeacherInfo) TeacherInfo->OpenPanel(_config);
}
