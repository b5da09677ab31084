/*
 * Starts the page by finding its view child and launching the form offer, then forwards scene
 * events to the link opener or to the popup stack. The popup stack is the shared SetActiveRequest
 * instance, which may be absent, so each use is guarded.
 */
#include "app/pages/Specialteam/SpecialteamCtr.h"

#include "app/framework/config/HttpsConfig.h"
#include "app/framework/model/request/SetActiveRequest.h"
#include "app/framework/platform/UrlOpener.h"
#include "app/pages/LoginRegister/LoginRegistMgr.h"
#include "app/pages/Specialteam/SpecialteamView.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/task/Scheduler.h"

LUMI_COMPONENT(SpecialteamCtr) {
  t.Handler("OpenURL", &SpecialteamCtr::OpenURL);
  t.Handler("ButTouchTeacher", &SpecialteamCtr::ButTouchTeacher);
  t.Handler("OpenObject", &SpecialteamCtr::OpenObject);
  t.Handler("CloseObject", &SpecialteamCtr::CloseObject);
}

void SpecialteamCtr::OnStart() {
  // The result is dropped: the call is made for what GetInstance itself does.
  LoginRegistMgr::GetInstance();
  auto* child = Owner()->Find(VIEW_CHILD);
  // A missing child or component leaves the handle empty, and the page then runs without the
  // offer.
  _view.Reset(child ? child->GetComponent<SpecialteamView>() : nullptr);
  // The offer runs on this controller, so leaving the page ends its wait.
  if (_view && _view->QelFromSubmitInfo) StartCoroutine(_view->QelFromSubmitInfo->OpenPanel());
}

void SpecialteamCtr::OnDestroy() {
  // Keeps the shared stack from listing objects of this page after it has gone.
  if (SetActiveRequest::Instance) SetActiveRequest::Instance->ClearObject();
}

void SpecialteamCtr::OpenURL(std::string url) {
  UrlOpener::OpenUrl(url);
}

void SpecialteamCtr::ButTouchTeacher() {
  // The address comes from HttpsConfig, whereas OpenURL takes its address from the event.
  UrlOpener::OpenUrl(HttpsConfig::ServiceUrl);
}

void SpecialteamCtr::OpenObject(engine::GameObject* go) {
  if (SetActiveRequest::Instance) SetActiveRequest::Instance->OpenObject(go);
}

void SpecialteamCtr::CloseObject(engine::GameObject* go) {
  if (SetActiveRequest::Instance) SetActiveRequest::Instance->CloseObject(go);
}
