/*
 * Keeps the current case kind and steers the matching list and filter panel by it.
 * ButSetClassicCaseType stores the kind and posts a request; the lists themselves switch in
 * InitPanel, which reads the stored kind. ButScreening passes the kind on to that kind's
 * ClassicCaseScreen.
 */
#include "app/pages/ClassicCase/ClassicCaseView.h"

#include "app/pages/ClassicCase/ClassicCaseCtr.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(ClassicCaseView) {
  t.Field("AmblyopiaList", &ClassicCaseView::AmblyopiaList);
  t.Field("StrabismusList", &ClassicCaseView::StrabismusList);
  t.Field("AmblyopiaScreen", &ClassicCaseView::AmblyopiaScreen);
  t.Field("StrabismusScreen", &ClassicCaseView::StrabismusScreen);
  t.Handler("ButSetClassicCaseType", &ClassicCaseView::ButSetClassicCaseType);
  t.Handler("ButScreening", &ClassicCaseView::ButScreening);
}

void ClassicCaseView::ButSetClassicCaseType(int type) {
  _type = type;
  ClassicCaseConfig::ClassicCasePlugin plugin;
  plugin.type = type;
  if (ClassicCaseCtr::Instance) ClassicCaseCtr::Instance->PostClassicCase(plugin);
}

void ClassicCaseView::InitPanel() {
  if (StrabismusList) StrabismusList->Owner()->SetActive(_type == 1);
  if (AmblyopiaList) AmblyopiaList->Owner()->SetActive(_type == 2);
  // A kind other than 1 or 2 has hidden both lists above and fills neither.
  ClassicCaseList* shown = _type == 1 ? StrabismusList.Get() : _type == 2 ? AmblyopiaList.Get()
                                                                          : nullptr;
  if (shown) shown->InitPanel();
}

void ClassicCaseView::ButScreening() {
  // The argument becomes the panel's own kind, which starts as 2 there, so the strabismus panel
  // has to be given 1 before it confirms.
  if (_type == 1 && StrabismusScreen) StrabismusScreen->SetActivePanel(1);
  if (_type == 2 && AmblyopiaScreen) AmblyopiaScreen->SetActivePanel(2);
}
