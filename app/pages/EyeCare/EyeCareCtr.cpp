/*
 * Connects the page's buttons to scene switches, web pages and popups, and decides on start
 * whether the questionnaire is due. OnStart goes on to PostUserInfo only for a logged-in user. The
 * reply is stored in HomePageMgr first, and the callback reads it from there instead of receiving
 * it as an argument. Panels go through SetActiveRequest, so OpenObject and CloseObject do nothing
 * while it has no instance.
 */
#include "app/pages/EyeCare/EyeCareCtr.h"

#include "app/framework/config/GameStatic.h"
#include "app/framework/config/HttpsConfig.h"
#include "app/framework/model/request/SetActiveRequest.h"
#include "app/framework/platform/UrlOpener.h"
#include "app/pages/HomePage/HomePageMgr.h"
#include "app/pages/LoginRegister/LoginRegistMgr.h"
#include "app/pages/PageNavigation.h"
#include "app/pages/Webvora/WebViewControl.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(EyeCareCtr) {
  t.Field("ConditionPanel", &EyeCareCtr::ConditionPanel);
  t.Field("BannerTest", &EyeCareCtr::BannerTest);
  t.Handler("BtnStrabismusSelfTest", &EyeCareCtr::BtnStrabismusSelfTest);
  t.Handler("BtnFatigueTest", &EyeCareCtr::BtnFatigueTest);
  t.Handler("BtnVisualTest", &EyeCareCtr::BtnVisualTest);
  t.Handler("BtnQuantitativeHyperopia", &EyeCareCtr::BtnQuantitativeHyperopia);
  t.Handler("BtnAstigmatismSelfTest", &EyeCareCtr::BtnAstigmatismSelfTest);
  t.Handler("BtnRelaxationTrain", &EyeCareCtr::BtnRelaxationTrain);
  t.Handler("BtnAiWebUrl", &EyeCareCtr::BtnAiWebUrl);
  t.Handler("ButTouchTeacher", &EyeCareCtr::ButTouchTeacher);
  t.Handler("BtnBackHome", &EyeCareCtr::BtnBackHome);
  t.Handler("OpenObject", &EyeCareCtr::OpenObject);
  t.Handler("CloseObject", &EyeCareCtr::CloseObject);
}

void EyeCareCtr::OnStart() {
  // Called for its effect, not its result: the saved login is restored here, so it has to come
  // before IsLogin is read.
  LoginRegistMgr::GetInstance();
  if (GameStatic::IsLogin) PostUserInfo();
}

void EyeCareCtr::OnDestroy() {
  // The stack may already be gone when the scene is torn down, so its instance is tested first.
  if (SetActiveRequest::Instance) SetActiveRequest::Instance->ClearObject();
}

void EyeCareCtr::PostUserInfo() {
  // The reply can come after the page is destroyed; the handle then tests false, where a captured
  // raw pointer would dangle.
  engine::Handle<EyeCareCtr> self(this);
  HomePageMgr::PostUserInfo([self] {
    if (!self) return;
    const auto& result = HomePageMgr::GetInstance().HomePageResult();
    // One questionnaire a visit, also when a second reply comes in while it is open.
    if (!result || result->visionLabels || self->_questionnaireShown) return;
    // The flag belongs to the component, so a newly created page starts again with false.
    self->_questionnaireShown = true;
    self->OpenObject(self->ConditionPanel.Get());
  });
}

void EyeCareCtr::BtnStrabismusSelfTest() {
  PageNavigation::SwitchTo("StrabismusSelfTest");
}
void EyeCareCtr::BtnFatigueTest() {
  PageNavigation::SwitchTo("FatigueTest");
}
void EyeCareCtr::BtnVisualTest() {
  PageNavigation::SwitchTo("VisualTest");
}
void EyeCareCtr::BtnQuantitativeHyperopia() {
  PageNavigation::SwitchTo("QuantitativeHyperopia");
}
void EyeCareCtr::BtnAstigmatismSelfTest() {
  PageNavigation::SwitchTo("AstigmatismSelfTest");
}

void EyeCareCtr::BtnRelaxationTrain(std::string Name) {
  // The course name is a static that outlives this page. It is set before the switch so that it is
  // in place when the next scene starts.
  GameStatic::CourseName = Name;
  PageNavigation::SwitchTo("RelaxationTrain");
}

void EyeCareCtr::BtnAiWebUrl(std::string url) {
  // The last argument names the scene to return to, so it has to change along with this page's
  // scene name.
  WebViewControl::Open(url, true, "EyeCare");
}

void EyeCareCtr::ButTouchTeacher() {
  UrlOpener::OpenUrl(HttpsConfig::ServiceUrl);
}

void EyeCareCtr::BtnBackHome() {
  PageNavigation::SwitchTo("HomePage");
}

void EyeCareCtr::OpenObject(engine::GameObject* go) {
  if (SetActiveRequest::Instance) SetActiveRequest::Instance->OpenObject(go);
}

void EyeCareCtr::CloseObject(engine::GameObject* go) {
  if (SetActiveRequest::Instance) SetActiveRequest::Instance->CloseObject(go);
}
