/*
 * Asks for the teacher list when the page starts and passes the reply text to
 * VisualDevelopmentMgr. Only a reply the manager accepts leads to InitPanel on the view. InitPanel
 * gets no arguments, so the list has to be stored before it is called. The other handlers forward
 * navigation and popups.
 */
#include "app/pages/VisualDevelopment/VisualDevelopmentCtr.h"

#include "app/framework/config/HttpFromConfig.h"
#include "app/framework/config/HttpsConfig.h"
#include "app/framework/model/request/SetActiveRequest.h"
#include "app/framework/tools/HttpWeb.h"
#include "app/pages/LoginRegister/LoginRegistMgr.h"
#include "app/pages/PageNavigation.h"
#include "app/pages/VisualDevelopment/VisualDevelopmentMgr.h"
#include "app/pages/VisualDevelopment/VisualTeacherView.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(VisualDevelopmentCtr) {
  t.Handler("ButBackHomePage", &VisualDevelopmentCtr::ButBackHomePage);
  t.Handler("OpenObject", &VisualDevelopmentCtr::OpenObject);
  t.Handler("CloseObject", &VisualDevelopmentCtr::CloseObject);
}

void VisualDevelopmentCtr::OnStart() {
  LoginRegistMgr::GetInstance();
  auto* child = Owner()->Find(VIEW_CHILD);
  // Set before the request goes out, because the reply callback reads it. If it is empty, the list
  // is still stored but no panel is filled.
  _teacherView.Reset(child ? child->GetComponent<VisualTeacherView>() : nullptr);
  PostTeacherInfo();
}

void VisualDevelopmentCtr::OnDestroy() {
  if (SetActiveRequest::Instance) SetActiveRequest::Instance->ClearObject();
}

void VisualDevelopmentCtr::PostTeacherInfo() {
  // The reply can come after the page has been left, so the callback holds a handle and not
  // `this`.
  engine::Handle<VisualDevelopmentCtr> self(this);
  HttpWeb::PostJson(HttpFromConfig::Make(
      "老师真人秀", HttpsConfig::ComFormalUrl, std::string(HttpsConfig::TeacherInfo), nullptr,
      [self](HttpFromConfig& config) {
        // Stored before the page is checked, so a late reply still updates the manager. A refused
        // reply leaves the view as it was.
        if (!VisualDevelopmentMgr::GetInstance().InitTeacherInfo(config.TextContent)) return;
        if (self && self->_teacherView) self->_teacherView->InitPanel();
      },
      nullptr, true));
}

void VisualDevelopmentCtr::ButBackHomePage() {
  // Returns to the "Specialteam" page, whose ButVisualDevelopment leads here, and not to
  // "HomePage".
  PageNavigation::SwitchTo("Specialteam");
}

void VisualDevelopmentCtr::OpenObject(engine::GameObject* go) {
  if (SetActiveRequest::Instance) SetActiveRequest::Instance->OpenObject(go);
}

void VisualDevelopmentCtr::CloseObject(engine::GameObject* go) {
  if (SetActiveRequest::Instance) SetActiveRequest::Instance->CloseObject(go);
}
