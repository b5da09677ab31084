/*
 * Collects button taps in memory and posts them as JSON batches. AddLogData queues a record, and
 * the one that takes the queue past the threshold starts an upload if a user is logged in and none
 * is running. The upload moves records from Pending to InFlight when its body is built, then
 * either drops them on success or returns them to Pending. The state is held through a shared
 * pointer that the upload callbacks copy, so it outlives any single call.
 */
#include "app/framework/model/OnClickLogManager.h"

#include <ctime>

#include "app/framework/config/GameStatic.h"
#include "app/framework/config/HttpsConfig.h"
#include "app/framework/tools/HttpWeb.h"
#include "app/framework/tools/JsonUploadStream.h"
#include "engine/core/LocalTime.h"
#include "engine/core/Log.h"

std::string OnClickLogManager::ClickLog::FormatTime(const std::tm& t) {
  char buf[32];
  // The day comes before the month: 5 March 2024, 14:07:09 gives "2024/05/03 14:07:09".
  std::strftime(buf, sizeof buf, "%Y/%d/%m %H:%M:%S", &t);
  return buf;
}

OnClickLogManager::ClickLog OnClickLogManager::ClickLog::Now(std::string chinaName,
                                                             std::string buttonName) {
  engine::DateTime now = engine::LocalTime::Now();
  std::tm local{};
  // std::tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
  local.tm_year = now.Year - 1900;
  local.tm_mon = now.Month - 1;
  local.tm_mday = now.Day;
  local.tm_hour = now.Hour;
  local.tm_min = now.Minute;
  local.tm_sec = now.Second;
  local.tm_wday = now.DayOfWeek;
  return ClickLog{std::move(chinaName), std::move(buttonName), FormatTime(local)};
}

OnClickLogManager::ClickPlugin::ClickPlugin()
    : version0S(VersionOSManager::GetInstance().Config()),
      phone(Str(GameStatic::User_phone)),
      source(Source) {}

OnClickLogManager::OnClickLogManager() : _state(std::make_shared<State>()) {}

void OnClickLogManager::Cap(State& s) {
  // Records in flight count against the cap because a failure brings them back: with 120 in
  // flight, 380 may wait.
  size_t limit = MaxRecords > s.InFlight.size() ? MaxRecords - s.InFlight.size() : 0;
  if (s.Pending.size() <= limit) return;
  if (!s.Dropped) engine::Log::Warning("点击日志已达上限，丢弃最早的记录");
  s.Dropped = true;
  while (s.Pending.size() > limit) s.Pending.pop_front();
}

void OnClickLogManager::AddLogData(ClickLog click) {
  _state->Pending.push_back(std::move(click));
  Cap(*_state);
  // Ten waiting records are not enough; the eleventh starts the upload.
  if (_state->Pending.size() <= UploadThreshold || !GameStatic::IsLogin || _state->Uploading)
    return;
  StartUpload();
}

void OnClickLogManager::StartUpload() {
  auto state = _state;
  state->Uploading = true;
  auto plugin = std::make_shared<ClickPlugin>();
  // The body takes the records held when the request goes out.
  auto stream = std::make_shared<JsonUploadStream>([state, plugin] {
    while (!state->Pending.empty()) {
      state->InFlight.push_back(std::move(state->Pending.front()));
      state->Pending.pop_front();
    }
    // This is a copy, since InFlight must keep the records in case the upload fails.
    plugin->clickLog = state->InFlight;
    return HttpRecord::ToJson(*plugin);
  });
  // The final callback is not told the outcome, so the success callback leaves it in this shared
  // flag.
  auto succeeded = std::make_shared<bool>(false);
  Post(
      stream,
      [state, succeeded] {
        *succeeded = true;
        state->InFlight.clear();
      },
      [state, succeeded](HttpFromConfig&) {
        if (!*succeeded) {
          // The records that went out come back, ahead of the newer ones.
          for (auto it = state->InFlight.rbegin(); it != state->InFlight.rend(); ++it)
            state->Pending.push_front(std::move(*it));
          // Cleared before Cap, which would otherwise count the returned records twice and drop
          // some needlessly.
          state->InFlight.clear();
          Cap(*state);
        }
        // A failed upload is not retried from here; the next AddLogData call starts another.
        state->Uploading = false;
      });
}

void OnClickLogManager::PostGeneralClickLog(std::shared_ptr<ClickPlugin> plugin,
                                            std::function<void()> action) {
  Post(JsonUploadStream::Over(std::move(plugin)), std::move(action), nullptr);
}

void OnClickLogManager::Post(HttpFromConfig::StreamRef stream, std::function<void()> action,
                             HttpFromConfig::Callback finally) {
  auto config = HttpFromConfig::Make(
      "点击日志统计", HttpsConfig::ComFormalUrl, HttpsConfig::GeneralClickLog, std::move(stream),
      [action](HttpFromConfig&) {
        if (action) action();
      },
      nullptr, false);
  config->Finally = std::move(finally);
  HttpWeb::PostJson(config);
}
