// LoginRegistView: the login page's fields and handlers. InitView shows the privacy-statement
// popup while the preference "MyUserStatement" is not 1 (shown directly, not through the popup
// stack). BtnGetCode and BtnLogin check their inputs in a fixed order and tip about the first one
// missing, sending nothing then; the page is in password mode while the password input is active.
// InitPasswordLogin fills phone and password after a password change and empties the code.
#pragma once
#include <string>

#include "app/pages/LoginRegister/LoginRegistConfig.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"

class LoginSetPassword;

class LoginRegistView : public engine::Component {
 public:
  static constexpr const char* STATEMENT_KEY = "MyUserStatement";
  static constexpr const char* TIP_NO_PHONE = "检测手机号为空！";
  static constexpr const char* TIP_NO_CONSENT = "请先同意隐私政策！";
  static constexpr const char* TIP_NO_PASSWORD = "检测密码为空！";
  static constexpr const char* TIP_NO_CODE = "检测验证码为空！";

  engine::Handle<engine::GameObject> PolicyPop;
  engine::Handle<LoginSetPassword> SetPassword;
  engine::Handle<engine::InputField> InputFieldPhone;
  engine::Handle<engine::InputField> InputFieldCode;
  engine::Handle<engine::InputField> InputFieldPassword;
  engine::Handle<engine::Toggle> TogglePolicy;
  engine::Handle<engine::Button> ButCode;

  void InitView();
  void BtnAgreePolicy();
  void BtnGetCode();
  void BtnLogin();
  void BtnOpenSetPassword(bool isSet);
  void InitPasswordLogin(const LoginRegistConfig::ModifyPasswordPlugin& plugin);

 private:
  bool Consented() const;
};
