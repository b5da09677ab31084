// PersonalCenterCtr: the controller of the personal center. On its first frame it takes the view
// of its child "PersonalCenter" and fills it. It posts the account cancellation (then logs out),
// the report and the password panel's requests through HttpWeb.PostJson, which reports every
// failure; it empties the popup stack when its scene goes.
#pragma once
#include <functional>
#include <string>

#include "app/framework/tools/BehaviourSingleton.h"
#include "app/pages/LoginRegister/PasswordPanelHost.h"
#include "engine/core/GameObject.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class PersonalCenterView;

class PersonalCenterCtr : public BehaviourSingleton<PersonalCenterCtr>, public PasswordPanelHost {
 public:
  static constexpr const char* VIEW_CHILD = "PersonalCenter";
  static constexpr const char* CANCELLED_TIP = "您已注销账号成功！\n感谢您的信任与陪伴！";
  static constexpr const char* REPORT_CHANNEL = "Zelvino";

  void PostCancelAccount();
  // Posts `text` as a report (type "2"); `sent` runs after a successful reply.
  void PostReport(const std::string& text, std::function<void()> sent);
  void PostSendCode(LoginRegistConfig::GetCodePlugin plugin, engine::Button* buttonObtain) override;
  void PostModifyPassword(LoginRegistConfig::ModifyPasswordPlugin plugin, Done value) override;
  void IsShowPassword(engine::GameObject* inputFieldPassword);
  void BtnBackHome();
  void ButTouchTeacher();
  void OpenObject(engine::GameObject* go);
  void CloseObject(engine::GameObject* go);

  PersonalCenterView* View() const { return _view.Get(); }

  void OnStart() override;
  void OnDestroy() override;

 protected:
  void OnCreated() override;

 private:
  engine::Handle<PersonalCenterView> _view;
};
