// QelFromSubmitInfo: the daily lead form of the specialist-team page (contact phone, messaging id,
// child's age). OpenPanel offers it eight seconds after the page opens to a signed-in user who has
// not sent it from this device and has not switched it off for today; ButConfirm posts it.
#pragma once
#include <string>

#include "app/pages/HomePage/HomePageConfig.h"
#include "engine/core/Component.h"
#include "engine/core/LocalTime.h"
#include "engine/task/Task.h"
#include "engine/ui/InputField.h"

class QelFromSubmitInfo : public engine::Component {
 public:
  static constexpr const char* SENT_KEY = "QelFromSubmitInfo";
  static constexpr const char* DAY_KEY_PREFIX = "qel";
  static constexpr const char* NO_PHONE_TIP = "检测您没有输入手机号码！";
  static constexpr float OFFER_DELAY_SECONDS = 8.0f;

  engine::Handle<engine::InputField> InputFieldPhone;
  engine::Handle<engine::InputField> InputFieldWx;
  engine::Handle<engine::InputField> InputFieldAge;

  // "qel" + the local date of `day` as yyyyMMdd.
  static std::string DayKey(const engine::DateTime& day);
  // Removes the switch-off keys of days before `today` (yesterday's included): only today's
  // choice is ever read, and one key a day would otherwise pile up.
  static void RemoveOldDayKeys(const engine::DateTime& today);

  engine::Task OpenPanel();
  void BtnCloseExchangePanel(bool isOn);
  void ButConfirm();
  void PostGeneralClickLog(HomePageConfig::FromSubmitInfoPlugin plugin);
  void ClosePanel();
};
