// OnClickLogManager: counts the taps on marked buttons while a user is logged in and posts them to
// the backend in batches once more than 10 are held. Records are kept in memory only. One upload
// runs at a time; its body takes the records held when it is sent; records added meanwhile stay
// for the next upload; a failed upload puts its records back. At most MaxRecords are kept (the
// oldest go first).
#pragma once
#include <ctime>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/framework/config/HttpFromConfig.h"
#include "app/framework/model/VersionOSManager.h"
#include "app/framework/tools/HttpRecord.h"
#include "app/framework/tools/Singleton.h"

class OnClickLogManager : public Singleton<OnClickLogManager> {
 public:
  struct ClickLog {
    std::string chinaName;
    std::string buttonName;
    std::string clickTime;
    LUMI_JSON_RECORD(ClickLog, chinaName, buttonName, clickTime)

    // "yyyy/dd/MM HH:mm:ss": year, day, month, 24-hour clock, zero-padded.
    static std::string FormatTime(const std::tm& local);
    static ClickLog Now(std::string chinaName, std::string buttonName);
  };

  struct ClickPlugin {
    std::vector<ClickLog> clickLog;
    VersionOSManager::VersionOSConfig version0S;
    std::string phone;
    std::string source;
    LUMI_JSON_RECORD(ClickPlugin, clickLog, version0S, phone, source)

    // Device record, phone of the logged-in user and the channel; clickLog is left empty.
    ClickPlugin();
  };

  static constexpr size_t UploadThreshold = 10;
  static constexpr size_t MaxRecords = 500;
  static constexpr const char* Source = "Zelvino";

  OnClickLogManager();

  void AddLogData(ClickLog click);
  // Posts `plugin` as it is (its clickLog included); `action` runs when the upload succeeded.
  void PostGeneralClickLog(std::shared_ptr<ClickPlugin> plugin, std::function<void()> action);

  // Records waiting for an upload, and those in the body of the running one.
  const std::deque<ClickLog>& LogData() const { return _state->Pending; }
  const std::vector<ClickLog>& Uploading() const { return _state->InFlight; }
  bool IsUploading() const { return _state->Uploading; }

 private:
  struct State {
    std::deque<ClickLog> Pending;
    std::vector<ClickLog> InFlight;
    bool Uploading = false;
    bool Dropped = false;  // the cap was reached (logged once)
  };
  void StartUpload();
  static void Post(HttpFromConfig::StreamRef stream, std::function<void()> action,
                   HttpFromConfig::Callback finally);
  static void Cap(State& s);

  std::shared_ptr<State> _state;
};
