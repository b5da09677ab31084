// StandInLogin: the code login of the minimal login scene that the "LoginRegister" package holds
// until the login page exists: "获取验证码" posts the send-code request for the typed phone,
// "登录" posts the code login and hands a successful reply to LoginRegistMgr, which stores the
// login and opens "HomePage"; then the registration event goes to the analytics SDK.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/InputField.h"

class StandInLogin : public engine::Component {
 public:
  engine::Handle<engine::InputField> PhoneInput;
  engine::Handle<engine::InputField> CodeInput;

  void SendCode();
  void CodeLogin();
};
