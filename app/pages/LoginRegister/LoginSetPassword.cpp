/*
 * Collects a phone, a code and a new password and posts them through the hosts in
 * PasswordPanelHost, so the panel needs no knowledge of the page around it. BtnGetCode needs the
 * phone alone; BtnConfirmModify needs all three. The way back is a callback: the host runs it on
 * success, and it tips and closes the panel. Opening and closing go through the popup stack of
 * SetActiveRequest.
 */
#include "app/pages/LoginRegister/LoginSetPassword.h"

#include "app/framework/config/GameStatic.h"
#include "app/framework/model/request/SetActiveRequest.h"
#include "app/framework/tools/OtherTool.h"
#include "app/pages/LoginRegister/LoginRegistView.h"
#include "app/pages/LoginRegister/PasswordPanelHost.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(LoginSetPassword) {
  t.Field("InputFieldPhone", &LoginSetPassword::InputFieldPhone);
  t.Field("InputFieldCode", &LoginSetPassword::InputFieldCode);
  t.Field("InputFieldPassword", &LoginSetPassword::InputFieldPassword);
  t.Field("ButCode", &LoginSetPassword::ButCode);
  t.Field("SetPasswordTitle", &LoginSetPassword::SetPasswordTitle);
  t.Field("ForgetPasswordTitle", &LoginSetPassword::ForgetPasswordTitle);
  t.Handler("OpenPanel", &LoginSetPassword::OpenPanel);
  t.Handler("ClosePanel", &LoginSetPassword::ClosePanel);
  t.Handler("BtnGetCode", &LoginSetPassword::BtnGetCode);
  t.Handler("BtnConfirmModify", &LoginSetPassword::BtnConfirmModify);
}

namespace {
std::string Typed(const engine::Handle<engine::InputField>& field) {
  return field ? field->GetText() : std::string();
}
}  // namespace

void LoginSetPassword::OpenPanel(bool isSet) {
  if (SetActiveRequest::Instance) SetActiveRequest::Instance->OpenObject(Owner());
  // The two titles are opposites, so one of them shows at a time: "set" for true, "forgot" for
  // false.
  if (SetPasswordTitle) SetPasswordTitle->SetActive(isSet);
  if (ForgetPasswordTitle) ForgetPasswordTitle->SetActive(!isSet);
  // A logged-in user gets the known phone filled in. Without one the field keeps its text, so a
  // number typed earlier is still there when the panel opens again.
  if (!IsNullOrEmpty(GameStatic::User_phone) && InputFieldPhone)
    InputFieldPhone->SetText(Str(GameStatic::User_phone));
}

void LoginSetPassword::ClosePanel() {
  if (SetActiveRequest::Instance) SetActiveRequest::Instance->CloseObject(Owner());
}

void LoginSetPassword::BtnGetCode() {
  std::string phone = Typed(InputFieldPhone);
  if (phone.empty()) {
    OtherTool::TipWarning(LoginRegistView::TIP_NO_PHONE);
    return;
  }
  LoginRegistConfig::GetCodePlugin plugin;
  plugin.phone = phone;
  plugin.type = "2";
  // The record is copied for each host, since PostSendCode takes it by value and may move from it.
  // With no host alive nothing is sent.
  for (auto* host : PasswordPanelHost::Alive()) host->PostSendCode(plugin, ButCode.Get());
}

void LoginSetPassword::BtnConfirmModify() {
  std::string phone = Typed(InputFieldPhone), password = Typed(InputFieldPassword),
              code = Typed(InputFieldCode);
  // Phone, then password, then code: with all three empty the user sees the phone tip alone, and
  // the others follow on later presses.
  if (phone.empty()) {
    OtherTool::TipWarning(LoginRegistView::TIP_NO_PHONE);
    return;
  }
  if (password.empty()) {
    OtherTool::TipWarning(LoginRegistView::TIP_NO_PASSWORD);
    return;
  }
  if (code.empty()) {
    OtherTool::TipWarning(LoginRegistView::TIP_NO_CODE);
    return;
  }
  LoginRegistConfig::ModifyPasswordPlugin plugin;
  plugin.phone = phone;
  plugin.code = code;
  plugin.password = password;
  // The panel can be destroyed while the request is under way. The callback then still shows the
  // tip, which needs no panel, and skips the closing.
  engine::Handle<LoginSetPassword> self(this);
  auto done = [self] {
    OtherTool::TipWarning(DONE_TIP);
    if (self) self->ClosePanel();
  };
  for (auto* host : PasswordPanelHost::Alive()) host->PostModifyPassword(plugin, done);
}
