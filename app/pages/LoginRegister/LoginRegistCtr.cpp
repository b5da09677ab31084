/*
 * Carries the login page's inputs to the server and the replies back. The view collects and checks
 * the inputs, the Post methods wrap them as JSON and hand them to HttpWeb, and a success callback
 * passes the reply text to LoginRegistMgr or fills the view again. The password panel reaches this
 * controller through the host list, which OnCreated joins, while the view reaches it through
 * Instance. The view is looked up once, in OnStart, and held by a handle that is tested before
 * use, because a reply can arrive after the page is gone.
 */
#include "app/pages/LoginRegister/LoginRegistCtr.h"

#include "app/framework/config/HttpFromConfig.h"
#include "app/framework/config/HttpsConfig.h"
#include "app/framework/control/HotUpdateCtr.h"
#include "app/framework/model/VersionOSManager.h"
#include "app/framework/model/request/SetActiveRequest.h"
#include "app/framework/tools/HttpWeb.h"
#include "app/framework/tools/JsonUploadStream.h"
#include "app/framework/tools/PlatformUtility.h"
#include "app/pages/LoginRegister/LoginRegistMgr.h"
#include "app/pages/LoginRegister/LoginRegistView.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/task/Scheduler.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

LUMI_COMPONENT(LoginRegistCtr) {
  t.Handler("SetPasswordVisible", &LoginRegistCtr::SetPasswordVisible);
  t.Handler("BtnExit", &LoginRegistCtr::BtnExit);
  t.Handler("OpenObject", &LoginRegistCtr::OpenObject);
  t.Handler("CloseObject", &LoginRegistCtr::CloseObject);
}

namespace {
// A successful login reply: stored by the saved login (which opens the home page), then the
// analytics event of `event` (1 registration, 2 login).
void LoggedIn(HttpFromConfig& config, int event) {
  // A reply can count as a successful request and still hold no token. InitLoginRegist has then
  // already tipped the user, and no event is sent, so the events count stored logins and not
  // answered requests.
  if (!LoginRegistMgr::GetInstance().InitLoginRegist(config.TextContent)) return;
  if (HotUpdateCtr::Instance) HotUpdateCtr::Instance->UploadEvent(event);
}
}  // namespace

void LoginRegistCtr::OnCreated() {
  // The first argument is the component whose lifetime is watched, the second the same object seen
  // as a host. The list tests the first before it hands out the second.
  Register(this, this);
}

void LoginRegistCtr::OnStart() {
  if (auto* child = Owner()->FindDeep(VIEW_CHILD))
    _view.Reset(child->GetComponent<LoginRegistView>());
  if (_view) _view->InitView();
}

void LoginRegistCtr::OnDestroy() {
  if (SetActiveRequest::Instance) SetActiveRequest::Instance->ClearObject();
}

LoginRegistView* LoginRegistCtr::View() const {
  return _view.Get();
}

void LoginRegistCtr::PostSendCode(LoginRegistConfig::GetCodePlugin plugin,
                                  engine::Button* buttonObtain) {
  // Passing this controller makes it the owner of the countdown coroutine, which therefore does
  // not depend on the panel that holds the button.
  SendCodeWithCountdown(this, std::move(plugin), buttonObtain);
}

// One request serves both registration and login by code, so each stored code login is reported as
// event 1, a returning user's too.
void LoginRegistCtr::PostCodeLogin(LoginRegistConfig::CodeLoginPlugin plugin) {
  HttpWeb::PostJson(HttpFromConfig::Make(
      "验证码注册登录", std::string(HttpsConfig::CodeLogin),
      JsonUploadStream::Of(std::move(plugin)), [](HttpFromConfig& config) { LoggedIn(config, 1); },
      nullptr));
}

void LoginRegistCtr::PostPasswordLogin(LoginRegistConfig::PasswordLoginPlugin plugin) {
  HttpWeb::PostJson(HttpFromConfig::Make(
      "账号密码登录", std::string(HttpsConfig::PasswordLogin),
      JsonUploadStream::Of(std::move(plugin)), [](HttpFromConfig& config) { LoggedIn(config, 2); },
      nullptr));
}

void LoginRegistCtr::PostModifyPassword(LoginRegistConfig::ModifyPasswordPlugin plugin,
                                        Done value) {
  // The reply comes later, when the scene may have changed; the handle lets the callback find out
  // whether this controller still exists.
  engine::Handle<LoginRegistCtr> self(this);
  // Shared, because two users need the same record at different times: the upload stream while
  // sending, and the callback when it fills the login page with the new phone and password.
  auto record = std::make_shared<LoginRegistConfig::ModifyPasswordPlugin>(std::move(plugin));
  HttpWeb::PostJson(HttpFromConfig::Make(
      "设置密码", std::string(HttpsConfig::ModifyPassword), JsonUploadStream::Over(record),
      [self, record, value](HttpFromConfig&) {
        // Runs before the controller is tested, so the panel's own ending (tip and close) takes
        // place even when this controller has been destroyed.
        if (value) value();
        if (self && self->_view) self->_view->InitPasswordLogin(*record);
      },
      nullptr));
}

void LoginRegistCtr::SetPasswordVisible(engine::GameObject* pwdInputField) {
  auto* field = pwdInputField ? pwdInputField->GetComponent<engine::InputField>() : nullptr;
  if (!field) return;
  // Any type other than Password turns into Password, so a field that starts as neither of the two
  // is hidden by the first press and shown by the second.
  field->SetContentType(field->GetContentType() == engine::ContentType::Password
                            ? engine::ContentType::Standard
                            : engine::ContentType::Password);
  // Off and on again, so that the field draws its text anew.
  field->SetEnabled(false);
  field->SetEnabled(true);
}

void LoginRegistCtr::BtnExit() {
  UtilityTool::PlatformUtility::QuitSoftware();
}

void LoginRegistCtr::OpenObject(engine::GameObject* panel) {
  if (SetActiveRequest::Instance) SetActiveRequest::Instance->OpenObject(panel);
}

void LoginRegistCtr::CloseObject(engine::GameObject* panel) {
  if (SetActiveRequest::Instance) SetActiveRequest::Instance->CloseObject(panel);
}
