/*
 * Decides whether to offer a contact form, waits, opens it as a popup and posts what was typed.
 * The state lives in LocalPrefs: SENT_KEY marks a form already sent, and a key per day holds the
 * switch-off choice. OpenPanel consults both before its delay. ButConfirm hands the input to
 * PostGeneralClickLog, whose callback sets SENT_KEY and closes the panel, which ends later offers
 * on this device.
 */
#include "app/pages/Specialteam/QelFromSubmitInfo.h"

#include <cstdio>

#include "app/framework/config/GameStatic.h"
#include "app/framework/config/HttpFromConfig.h"
#include "app/framework/config/HttpsConfig.h"
#include "app/framework/model/request/SetActiveRequest.h"
#include "app/framework/tools/HttpWeb.h"
#include "app/framework/tools/JsonUploadStream.h"
#include "app/framework/tools/LocalPrefs.h"
#include "app/framework/tools/OtherTool.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(QelFromSubmitInfo) {
  t.Field("InputFieldPhone", &QelFromSubmitInfo::InputFieldPhone);
  t.Field("InputFieldWx", &QelFromSubmitInfo::InputFieldWx);
  t.Field("InputFieldAge", &QelFromSubmitInfo::InputFieldAge);
  t.Handler("BtnCloseExchangePanel", &QelFromSubmitInfo::BtnCloseExchangePanel);
  t.Handler("ButConfirm", &QelFromSubmitInfo::ButConfirm);
  t.Handler("ClosePanel", &QelFromSubmitInfo::ClosePanel);
}

namespace {

// Zero padding keeps the width at eight for four-digit years: 5 March 2024 gives "20240305".
std::string DateDigits(const engine::DateTime& d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", d.Year, d.Month, d.Day);
  return buf;
}

// Asks for exactly eight ASCII digits and does not check the calendar: "99999999" passes,
// "2024035" does not.
bool IsDateDigits(const std::string& s) {
  if (s.size() != 8) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}
}  // namespace

std::string QelFromSubmitInfo::DayKey(const engine::DateTime& day) {
  return DAY_KEY_PREFIX + DateDigits(day);
}

void QelFromSubmitInfo::RemoveOldDayKeys(const engine::DateTime& today) {
  const std::string prefix = DAY_KEY_PREFIX;
  const std::string todayDigits = DateDigits(today);
  for (const auto& key : LocalPrefs::KeysWithPrefix(prefix)) {
    // With today at "20240305", the key "qel20240304" is deleted; today's key and later ones stay.
    std::string digits = key.substr(prefix.size());
    // Same-width digit texts compare as dates; other keys of the prefix are not ours.
    if (IsDateDigits(digits) && digits < todayDigits) LocalPrefs::DeleteKey(key);
  }
}

engine::Task QelFromSubmitInfo::OpenPanel() {
  if (LocalPrefs::HasKey(SENT_KEY) || !GameStatic::IsLogin) co_return;
  // One clock reading serves both the cleanup and the lookup, so they agree on the day even around
  // midnight.
  const engine::DateTime today = engine::LocalTime::Now();
  RemoveOldDayKeys(today);
  // A missing key reads as 0, the same value a toggle switched back stores, so either way the
  // offer goes on.
  if (LocalPrefs::GetInt(DayKey(today), 0) != 0) co_return;
  // Taken before the wait, since the component can be destroyed during it; after resuming, members
  // are reached only through this handle.
  engine::Handle<QelFromSubmitInfo> self(this);
  co_await engine::WaitSeconds{OFFER_DELAY_SECONDS};
  // The page may have been left meanwhile; then the form is gone and nothing opens.
  if (!self || !SetActiveRequest::Instance) co_return;
  SetActiveRequest::Instance->OpenObject(self->Owner());
}

void QelFromSubmitInfo::BtnCloseExchangePanel(bool isOn) {
  // The key is that of the day of the click, so a form left open past midnight sets the choice for
  // the new day.
  LocalPrefs::SetInt(DayKey(engine::LocalTime::Now()), isOn ? 1 : 0);
}

void QelFromSubmitInfo::ButConfirm() {
  std::string phone = InputFieldPhone ? InputFieldPhone->GetText() : "";
  // Only the phone is required, and an unset phone field counts as empty. The other two values may
  // go out as empty text.
  if (phone.empty()) {
    OtherTool::TipWarning(NO_PHONE_TIP);
    return;
  }
  HomePageConfig::FromSubmitInfoPlugin plugin;
  plugin.phone = phone;
  plugin.wx = InputFieldWx ? InputFieldWx->GetText() : "";
  plugin.age = InputFieldAge ? InputFieldAge->GetText() : "";
  PostGeneralClickLog(std::move(plugin));
}

void QelFromSubmitInfo::PostGeneralClickLog(HomePageConfig::FromSubmitInfoPlugin plugin) {
  engine::Handle<QelFromSubmitInfo> self(this);
  HttpWeb::PostJson(HttpFromConfig::Make(
      "表单提交", HttpsConfig::ComFormalUrl, std::string(HttpsConfig::FromSubmitInfo),
      JsonUploadStream::Of(std::move(plugin)),
      [self](HttpFromConfig&) {
        // Written before the handle is checked, so the form counts as sent even when it is gone by
        // the time the callback runs.
        LocalPrefs::SetInt(SENT_KEY, 1);
        if (self) self->ClosePanel();
      },
      nullptr, true));
}

void QelFromSubmitInfo::ClosePanel() {
  if (SetActiveRequest::Instance) SetActiveRequest::Instance->CloseObject(Owner());
}
