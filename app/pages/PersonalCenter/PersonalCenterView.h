// PersonalCenterView: the personal center's page: version line, nickname and avatar (kept only in
// the preferences "HomeUserName" and "HomeUserHead"), the edit panel with a random nickname and
// the avatar toggles (each named by its avatar index), the report form, logout and the account
// cancellation, which asks again in a popup before anything is sent. A stored avatar index or a
// toggle name that names no avatar is never used as one.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/media/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

class PersonalCenterView : public engine::Component {
 public:
  static constexpr const char* NAME_KEY = "HomeUserName";
  static constexpr const char* HEAD_KEY = "HomeUserHead";
  static constexpr const char* DEFAULT_NAME = "视觉训练";
  static constexpr const char* SAVED_TIP = "个人信息修改成功!";
  static constexpr const char* EMPTY_REPORT_TIP = "检测举报留言为空！";
  static constexpr const char* REPORT_SENT_TIP = "感谢您的举报留言\n欢迎您的监督和支持！";
  static constexpr const char* NO_CONSENT_TIP = "请先同意注销协议！";
  static constexpr const char* LOGGED_OUT_TIP = "您已退出登录！\n感谢您的信任与陪伴！";
  static constexpr const char* NO_STORE_TIP = "电脑版没有应用商店，请到官网获取新版本";

  engine::Handle<engine::Text> NameText;
  engine::Handle<engine::Text> ChangeNameText;
  engine::Handle<engine::Text> VersionText;
  engine::Handle<engine::Image> HeadImage;
  engine::Handle<engine::ToggleGroup> HeadGroup;
  std::vector<engine::SpriteRef> Heads;
  // The popup that asks once more before the account is cancelled.
  engine::Handle<engine::GameObject> ConfirmCancel;

  void InitData();
  void BtnRandomNickName();
  void BtnHeadSave(engine::GameObject* ChangeHead);
  void BtnReportSubmit(engine::GameObject* InputFieldCommend);
  void BtnCancelAccount(engine::GameObject* ToggleCancelAccount);
  void BtnConfirmCancelAccount();
  void BtnQuitLogin();
  void ButCheckUpdates();
  void BtnHomePage();

  // The avatar index as stored, when it names one of Heads.
  std::optional<int> StoredHead() const;
  // The avatar index a toggle's object name gives, when it is the decimal form of one of Heads.
  std::optional<int> HeadIndexOf(const std::string& toggleName) const;

 private:
  void ShowHead();
  std::vector<engine::Toggle*> HeadToggles() const;

  std::vector<std::string> _nickNames;
};
