/*
 * Starts the home page: finds the view, restores the login and requests the home data. The reply
 * goes into HomePageMgr before the callback runs, so InitData can read it from there.
 */
#include "app/pages/HomePage/HomePageCtr.h"

#include "app/framework/config/GameStatic.h"
#include "app/framework/model/request/SetActiveRequest.h"
#include "app/pages/HomePage/HomePageMgr.h"
#include "app/pages/HomePage/HomePageView.h"
#include "app/pages/LoginRegister/LoginRegistMgr.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(HomePageCtr) {
  t.Handler("OpenObject", &HomePageCtr::OpenObject);
  t.Handler("CloseObject", &HomePageCtr::CloseObject);
}

void HomePageCtr::OnStart() {
  // If the child or its component is absent, _view stays empty; the data is still requested and
  // stored, but no view is bound.
  if (auto* child = Owner()->FindDeep(VIEW_CHILD)) _view.Reset(child->GetComponent<HomePageView>());
  // Has to run before the test of IsLogin, which relies on the restored login.
  LoginRegistMgr::GetInstance();
  if (GameStatic::IsLogin) PostUserInfo();
}

void HomePageCtr::PostUserInfo() {
  engine::Handle<HomePageCtr> self(this);
  HomePageMgr::PostUserInfo([self] {
    // Page and view are held by separate handles, and either may be gone when the reply arrives.
    if (self && self->_view) self->_view->InitData();
  });
}

void HomePageCtr::OpenObject(engine::GameObject* go) {
  if (SetActiveRequest::Instance) SetActiveRequest::Instance->OpenObject(go);
}

void HomePageCtr::CloseObject(engine::GameObject* go) {
  if (SetActiveRequest::Instance) SetActiveRequest::Instance->CloseObject(go);
}

void HomePageCtr::OnDestroy() {
  if (SetActiveRequest::Instance) SetActiveRequest::Instance->ClearObject();
}
