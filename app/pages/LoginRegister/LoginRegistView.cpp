/*
 * Guards the login page's requests: a handler reads the fields, tips and stops at the first
 * missing input, and otherwise hands a filled record to LoginRegistCtr. Which login is sent
 * depends on which input is showing, not on a stored mode. Consent has two separate sources: the
 * toggle is tested on each press, while the privacy popup leaves a preference that InitView reads
 * at the next start. The controller calls in twice, with InitView on start and with
 * InitPasswordLogin after a password change.
 */
#include "app/pages/LoginRegister/LoginRegistView.h"

#include "app/framework/config/GameStatic.h"
#include "app/framework/control/HotUpdateCtr.h"
#include "app/framework/model/VersionOSManager.h"
#include "app/framework/model/request/SetActiveRequest.h"
#include "app/framework/tools/LocalPrefs.h"
#include "app/framework/tools/OtherTool.h"
#include "app/pages/LoginRegister/LoginRegistCtr.h"
#include "app/pages/LoginRegister/LoginSetPassword.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(LoginRegistView) {
  t.Field("PolicyPop", &LoginRegistView::PolicyPop);
  t.Field("SetPassword", &LoginRegistView::SetPassword);
  t.Field("InputFieldPhone", &LoginRegistView::InputFieldPhone);
  t.Field("InputFieldCode", &LoginRegistView::InputFieldCode);
  t.Field("InputFieldPassword", &LoginRegistView::InputFieldPassword);
  t.Field("TogglePolicy", &LoginRegistView::TogglePolicy);
  t.Field("ButCode", &LoginRegistView::ButCode);
  t.Handler("BtnAgreePolicy", &LoginRegistView::BtnAgreePolicy);
  t.Handler("BtnGetCode", &LoginRegistView::BtnGetCode);
  t.Handler("BtnLogin", &LoginRegistView::BtnLogin);
  t.Handler("BtnOpenSetPassword", &LoginRegistView::BtnOpenSetPassword);
}

namespace {
// A field that is not set or already destroyed reads as empty text, so the callers answer it with
// the same tip as an empty input.
std::string Typed(const engine::Handle<engine::InputField>& field) {
  return field ? field->GetText() : std::string();
}
}  // namespace

bool LoginRegistView::Consented() const {
  // A missing toggle counts as no consent, which blocks the requests instead of letting them
  // through.
  return TogglePolicy && TogglePolicy->GetIsOn();
}

void LoginRegistView::InitView() {
  // The default 0 stands for a first start without the preference, so the popup shows; after
  // BtnAgreePolicy has stored 1 it stays hidden.
  if (PolicyPop) PolicyPop->SetActive(LocalPrefs::GetInt(STATEMENT_KEY, 0) != 1);
}

void LoginRegistView::BtnAgreePolicy() {
  // Must come before the flag is set below: the flag still being false is what marks the first
  // agreement in this run, so a second press does not start the ads again.
  if (!GameStatic::IsMyUserStatement && HotUpdateCtr::Instance) HotUpdateCtr::Instance->InitAd();
  LocalPrefs::SetInt(STATEMENT_KEY, 1);
  GameStatic::IsMyUserStatement = true;
  if (SetActiveRequest::Instance) SetActiveRequest::Instance->CloseObject(PolicyPop.Get());
}

void LoginRegistView::BtnGetCode() {
  std::string phone = Typed(InputFieldPhone);
  if (phone.empty()) {
    OtherTool::TipWarning(TIP_NO_PHONE);
    return;
  }
  if (!Consented()) {
    OtherTool::TipWarning(TIP_NO_CONSENT);
    return;
  }
  if (!LoginRegistCtr::Instance) return;
  LoginRegistConfig::GetCodePlugin plugin;
  plugin.phone = phone;
  // Sets this request apart from the one the password panel sends, which uses "2".
  plugin.type = "1";
  LoginRegistCtr::Instance->PostSendCode(plugin, ButCode.Get());
}

void LoginRegistView::BtnLogin() {
  // Consent is tested before the phone here, the reverse of BtnGetCode. With the toggle off and an
  // empty phone, this button tips about consent and the other one about the phone.
  if (!Consented()) {
    OtherTool::TipWarning(TIP_NO_CONSENT);
    return;
  }
  std::string phone = Typed(InputFieldPhone);
  if (phone.empty()) {
    OtherTool::TipWarning(TIP_NO_PHONE);
    return;
  }
  // The whole hierarchy is asked, so hiding a parent of the password input is enough to put the
  // page in code mode. The branch returns on each path, so a password login never falls through to
  // the code check.
  if (InputFieldPassword && InputFieldPassword->Owner()->ActiveInHierarchy()) {
    std::string password = Typed(InputFieldPassword);
    if (password.empty()) {
      OtherTool::TipWarning(TIP_NO_PASSWORD);
      return;
    }
    if (!LoginRegistCtr::Instance) return;
    LoginRegistConfig::PasswordLoginPlugin plugin;
    plugin.phone = phone;
    plugin.password = password;
    LoginRegistCtr::Instance->PostPasswordLogin(plugin);
    return;
  }
  std::string code = Typed(InputFieldCode);
  if (code.empty()) {
    OtherTool::TipWarning(TIP_NO_CODE);
    return;
  }
  if (!LoginRegistCtr::Instance) return;
  LoginRegistConfig::CodeLoginPlugin plugin;
  plugin.phone = phone;
  plugin.code = code;
  plugin.deviceType = VersionOSManager::GetInstance().GetVersionOSInfo();
  LoginRegistCtr::Instance->PostCodeLogin(plugin);
}

void LoginRegistView::BtnOpenSetPassword(bool isSet) {
  // The panel does not test consent itself, so this is the place where the login page asks for it.
  if (!Consented()) {
    OtherTool::TipWarning(TIP_NO_CONSENT);
    return;
  }
  if (SetPassword) SetPassword->OpenPanel(isSet);
}

// Fills the fields whether or not the password input is showing, and does not switch the mode; the
// user still has to press login.
void LoginRegistView::InitPasswordLogin(const LoginRegistConfig::ModifyPasswordPlugin& plugin) {
  if (InputFieldPhone) InputFieldPhone->SetText(plugin.phone);
  if (InputFieldPassword) InputFieldPassword->SetText(plugin.password);
  if (InputFieldCode) InputFieldCode->SetText("");
}
