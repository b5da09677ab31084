// LoginRegistCtr: the controller of the login page. On its first frame it takes the view of its
// child "LoginRegister" and shows the privacy-statement popup when needed. It posts the send-code,
// code-login, password-login and set-password requests through HttpWeb.PostJson (waiting overlay,
// success callback only; the request layer reports every failure). A successful login goes to
// LoginRegistMgr, which stores it and opens "HomePage", then the analytics event follows. It also
// hosts the password panel's requests and empties the popup stack when its scene goes.
#pragma once
#include "app/framework/tools/BehaviourSingleton.h"
#include "app/pages/LoginRegister/LoginRegistConfig.h"
#include "app/pages/LoginRegister/PasswordPanelHost.h"
#include "engine/core/GameObject.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class LoginRegistView;

class LoginRegistCtr : public BehaviourSingleton<LoginRegistCtr>, public PasswordPanelHost {
 public:
  static constexpr const char* VIEW_CHILD = "LoginRegister";

  void PostSendCode(LoginRegistConfig::GetCodePlugin plugin, engine::Button* buttonObtain) override;
  void PostCodeLogin(LoginRegistConfig::CodeLoginPlugin plugin);
  void PostPasswordLogin(LoginRegistConfig::PasswordLoginPlugin plugin);
  void PostModifyPassword(LoginRegistConfig::ModifyPasswordPlugin plugin, Done value) override;

  // The input field on `pwdInputField` switches between hidden (password) and shown (standard).
  void SetPasswordVisible(engine::GameObject* pwdInputField);
  void BtnExit();
  void OpenObject(engine::GameObject* panel);
  void CloseObject(engine::GameObject* panel);

  LoginRegistView* View() const;

  void OnStart() override;
  void OnDestroy() override;

 protected:
  void OnCreated() override;

 private:
  engine::Handle<LoginRegistView> _view;
};
