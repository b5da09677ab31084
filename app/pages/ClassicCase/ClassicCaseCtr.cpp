/*
 * Runs the classic-case page: it posts a filter request, stores the reply in ClassicCaseMgr and
 * then has the view redraw from there. The buttons of the page arrive through the handlers
 * registered by name, and opening or closing objects is passed on to SetActiveRequest.
 */
#include "app/pages/ClassicCase/ClassicCaseCtr.h"

#include "app/framework/config/HttpFromConfig.h"
#include "app/framework/config/HttpsConfig.h"
#include "app/framework/model/request/SetActiveRequest.h"
#include "app/framework/tools/HttpWeb.h"
#include "app/framework/tools/JsonUploadStream.h"
#include "app/pages/ClassicCase/ClassicCaseMgr.h"
#include "app/pages/ClassicCase/ClassicCaseView.h"
#include "app/pages/LoginRegister/LoginRegistMgr.h"
#include "app/pages/PageNavigation.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(ClassicCaseCtr) {
  t.Handler("ButBack", &ClassicCaseCtr::ButBack);
  t.Handler("OpenObject", &ClassicCaseCtr::OpenObject);
  t.Handler("CloseObject", &ClassicCaseCtr::CloseObject);
}

void ClassicCaseCtr::OnStart() {
  LoginRegistMgr::GetInstance();
  auto* child = Owner()->Find(VIEW_CHILD);
  // A missing child leaves the handle empty, and the page then neither picks a case type nor
  // redraws on replies.
  _view.Reset(child ? child->GetComponent<ClassicCaseView>() : nullptr);
  if (_view) _view->ButSetClassicCaseType(2);
}

void ClassicCaseCtr::OnDestroy() {
  if (SetActiveRequest::Instance) SetActiveRequest::Instance->ClearObject();
}

void ClassicCaseCtr::PostClassicCase(ClassicCaseConfig::ClassicCasePlugin plugin) {
  // The reply may arrive after the page is gone, so the callback holds a handle it can test
  // instead of a bare this.
  engine::Handle<ClassicCaseCtr> self(this);
  HttpWeb::PostJson(HttpFromConfig::Make(
      "经典视力案例", HttpsConfig::ComFormalUrl, std::string(HttpsConfig::ClassicCase),
      JsonUploadStream::Of(std::move(plugin)),
      [self](HttpFromConfig& config) {
        // The list must be stored before the redraw, which reads it from the manager. An
        // unreadable reply leaves the shown cards as they are.
        if (!ClassicCaseMgr::GetInstance().InitClassicCase(config.TextContent)) return;
        if (self && self->_view) self->_view->InitPanel();
      },
      nullptr, true));
}

void ClassicCaseCtr::ButBack() {
  PageNavigation::SwitchTo("Specialteam");
}

void ClassicCaseCtr::OpenObject(engine::GameObject* go) {
  if (SetActiveRequest::Instance) SetActiveRequest::Instance->OpenObject(go);
}

void ClassicCaseCtr::CloseObject(engine::GameObject* go) {
  if (SetActiveRequest::Instance) SetActiveRequest::Instance->CloseObject(go);
}
