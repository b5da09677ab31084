/*
 * Passes requests to open or close a panel on to the popup stack. The instance is looked up anew
 * on each call, and without one the request is dropped.
 */
#include "app/pages/LearnPractice/ClassHomeCtr.h"

#include "app/framework/model/request/SetActiveRequest.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(ClassHomeCtr) {
  t.Handler("OpenObject", &ClassHomeCtr::OpenObject);
  t.Handler("CloseObject", &ClassHomeCtr::CloseObject);
}

void ClassHomeCtr::OpenObject(engine::GameObject* go) {
  if (SetActiveRequest::Instance) SetActiveRequest::Instance->OpenObject(go);
}

void ClassHomeCtr::CloseObject(engine::GameObject* go) {
  if (SetActiveRequest::Instance) SetActiveRequest::Instance->CloseObject(go);
}
