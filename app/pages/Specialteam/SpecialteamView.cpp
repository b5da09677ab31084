/*
 * Registers the view's fields and lets InitView run the form offer as a coroutine of the view,
 * whereas SpecialteamCtr::OnStart runs it on the controller.
 */
#include "app/pages/Specialteam/SpecialteamView.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/task/Scheduler.h"

LUMI_COMPONENT(SpecialteamView) {
  t.Field("IosObjs", &SpecialteamView::IosObjs);
  t.Field("QelFromSubmitInfo", &SpecialteamView::QelFromSubmitInfo);
}

void SpecialteamView::InitView() {
  if (QelFromSubmitInfo) StartCoroutine(QelFromSubmitInfo->OpenPanel());
}
