// LoginSetPassword: the password panel, for a first password (isSet) or a forgotten one. It
// checks its inputs in a fixed order, tipping about the first one missing, and sends its requests
// through every password-panel host alive (the controller of the scene it is placed in). After a
// successful change it tips and closes; the host fills its own page.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

class LoginSetPassword : public engine::Component {
 public:
  static constexpr const char* DONE_TIP = "密码修改成功\n请重新登录吧";

  engine::Handle<engine::InputField> InputFieldPhone;
  engine::Handle<engine::InputField> InputFieldCode;
  engine::Handle<engine::InputField> InputFieldPassword;
  engine::Handle<engine::Button> ButCode;
  engine::Handle<engine::GameObject> SetPasswordTitle;
  engine::Handle<engine::GameObject> ForgetPasswordTitle;

  void OpenPanel(bool isSet);
  void ClosePanel();
  void BtnGetCode();
  void BtnConfirmModify();
};
