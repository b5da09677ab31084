/*
 * Sends the personal center's requests and passes button taps on to the popup stack, the scene
 * switcher and the URL opener. The view reaches PostReport and PostCancelAccount through Instance,
 * while PostSendCode and PostModifyPassword implement the PasswordPanelHost interface. Requests
 * built here carry a callback for the successful reply, and those callbacks capture no pointer to
 * the controller, so they do not depend on it still being there.
 */
#include "app/pages/PersonalCenter/PersonalCenterCtr.h"

#include "app/framework/config/GameStatic.h"
#include "app/framework/config/HttpFromConfig.h"
#include "app/framework/config/HttpsConfig.h"
#include "app/framework/model/request/SetActiveRequest.h"
#include "app/framework/platform/UrlOpener.h"
#include "app/framework/tools/HttpWeb.h"
#include "app/framework/tools/JsonUploadStream.h"
#include "app/framework/tools/OtherTool.h"
#include "app/pages/LoginRegister/LoginRegistMgr.h"
#include "app/pages/PageNavigation.h"
#include "app/pages/PersonalCenter/PersonalCenterView.h"
#include "app/pages/VisualDevelopment/VisualDevelopmentConfig.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/task/Scheduler.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

LUMI_COMPONENT(PersonalCenterCtr) {
  t.Handler("PostCancelAccount", &PersonalCenterCtr::PostCancelAccount);
  t.Handler("IsShowPassword", &PersonalCenterCtr::IsShowPassword);
  t.Handler("BtnBackHome", &PersonalCenterCtr::BtnBackHome);
  t.Handler("ButTouchTeacher", &PersonalCenterCtr::ButTouchTeacher);
  t.Handler("OpenObject", &PersonalCenterCtr::OpenObject);
  t.Handler("CloseObject", &PersonalCenterCtr::CloseObject);
}

void PersonalCenterCtr::OnCreated() {
  Register(this, this);
}

void PersonalCenterCtr::OnStart() {
  // If the child or its view component is missing, _view stays empty and the page is not filled.
  if (auto* child = Owner()->FindDeep(VIEW_CHILD))
    _view.Reset(child->GetComponent<PersonalCenterView>());
  if (_view) _view->InitData();
}

void PersonalCenterCtr::OnDestroy() {
  // The popup stack may already be gone when the scene is torn down, hence the check.
  if (SetActiveRequest::Instance) SetActiveRequest::Instance->ClearObject();
}

void PersonalCenterCtr::PostCancelAccount() {
  HttpWeb::PostJson(HttpFromConfig::Make(
      "注销账号", std::string(HttpsConfig::UserWriteOff), nullptr,
      [](HttpFromConfig&) {
        // The tip and the local logout wait for the successful reply, so a request that fails
        // leaves the user logged in.
        OtherTool::TipWarning(CANCELLED_TIP);
        LoginRegistMgr::GetInstance().DeleteMyUserInfoGameStatic();
      },
      nullptr));
}

void PersonalCenterCtr::PostReport(const std::string& text, std::function<void()> sent) {
  VisualDevelopmentConfig::TeacherEvaluationPlugin plugin;
  plugin.type = "2";
  plugin.evaluation = text;
  plugin.channel = REPORT_CHANNEL;
  // The phone number is read when the report is sent, not when the page opens.
  plugin.phone = GameStatic::User_phone;
  HttpWeb::PostJson(HttpFromConfig::Make(
      "举报留言", HttpsConfig::ComFormalUrl, std::string(HttpsConfig::TeacherEvaluation),
      JsonUploadStream::Of(std::move(plugin)),
      [sent](HttpFromConfig&) {
        // The callback holds its own copy of `sent`, which outlives this call. It may be empty,
        // and calling an empty std::function throws.
        if (sent) sent();
      },
      nullptr, true));
}

void PersonalCenterCtr::PostSendCode(LoginRegistConfig::GetCodePlugin plugin,
                                     engine::Button* buttonObtain) {
  SendCodeWithCountdown(this, std::move(plugin), buttonObtain);
}

void PersonalCenterCtr::PostModifyPassword(LoginRegistConfig::ModifyPasswordPlugin plugin,
                                           Done value) {
  HttpWeb::PostJson(HttpFromConfig::Make(
      "设置密码", std::string(HttpsConfig::ModifyPassword), JsonUploadStream::Of(std::move(plugin)),
      [value](HttpFromConfig&) {
        // As with the report, an empty callback is allowed and skipped.
        if (value) value();
      },
      nullptr));
}

void PersonalCenterCtr::IsShowPassword(engine::GameObject* inputFieldPassword) {
  auto* field =
      inputFieldPassword ? inputFieldPassword->GetComponent<engine::InputField>() : nullptr;
  // Reached with a null object as well as with one that has no input field; both are ignored.
  if (!field) return;
  // Switches between two types only: Password becomes Standard, and whatever else the field had
  // becomes Password. A field that starts as neither is therefore hidden by the first tap and
  // never gets its first type back here.
  field->SetContentType(field->GetContentType() == engine::ContentType::Password
                            ? engine::ContentType::Standard
                            : engine::ContentType::Password);
  // Off and on again, so that the field draws its text anew.
  field->SetEnabled(false);
  field->SetEnabled(true);
}

void PersonalCenterCtr::BtnBackHome() {
  PageNavigation::SwitchTo("HomePage");
}

void PersonalCenterCtr::ButTouchTeacher() {
  UrlOpener::OpenUrl(HttpsConfig::ServiceUrl);
}

void PersonalCenterCtr::OpenObject(engine::GameObject* go) {
  // Popups are opened and closed through the stack rather than by SetActive, so the stack knows
  // what is open and OnDestroy can empty it. Without a stack the tap does nothing.
  if (SetActiveRequest::Instance) SetActiveRequest::Instance->OpenObject(go);
}

void PersonalCenterCtr::CloseObject(engine::GameObject* go) {
  if (SetActiveRequest::Instance) SetActiveRequest::Instance->CloseObject(go);
}
