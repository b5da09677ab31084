// HotUpdateWarmTip: the tips of the persistent app canvas: the status-bar tip (TipSeconds; a tip
// arriving while one shows only replaces its text), the network-unreachable popup (on the popup
// stack), the on-screen log and the error reports: each distinct error or exception text is sent
// to the log service once per scene, only after the privacy statement was accepted. Reports of a
// report's own failure are never sent, and tokens and passwords are scrubbed from every report.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/task/Task.h"
#include "engine/ui/Text.h"

class HotUpdateWarmTip : public engine::Component {
 public:
  static constexpr float TipSeconds = 1.8f;
  static constexpr float ScreenLogSeconds = 15.0f;
  static constexpr size_t ScreenLogLineLength = 120;  // code points
  static constexpr size_t ScreenLogMaxLines = 50;
  // Request name of an error report; its own failure messages start with "Info:" + this.
  static constexpr const char* ReportName = "Runtix报错日志";

  engine::Handle<engine::GameObject> NotReachable;
  engine::Handle<engine::GameObject> StatusBar;
  engine::Handle<engine::Text> TextStatusBar;
  bool IsLogText = false;
  engine::Handle<engine::Text> TextLogToScreen;

  void StatusBarTip(const std::string& conent);
  void OpenNotReachable();
  // Shows or hides the on-screen log and subscribes to the runtime log for the rest of the run.
  void InitWarmTipSet();
  void LogMessageReceived(const std::string& logString, const std::string& stackTrace,
                          engine::LogType type);
  void ScreenLog(const std::string& logString);

  // The on-screen log lines of a text: split at "\n", cut into lines of 120 code points, the
  // last 50 kept.
  static std::vector<std::string> ScreenLogLines(const std::string& text);
  // The query of an error report (keys Phone, SceneName, Message, StackTrace, VersionOS).
  static std::string ReportQuery(const std::string& phone, const std::string& sceneName,
                                 const std::string& message, const std::string& stackTrace,
                                 const std::string& versionOS);
  // Form escaping of one query value (UTF-8 bytes; blank "+", others "%xx" in lower case).
  static std::string FormEscape(const std::string& value);
  // A phone number as it may be logged: all but the first three and last four digits hidden.
  static std::string MaskPhone(const std::string& phone);

  void OnDestroy() override;

 private:
  engine::Task TipTask();
  engine::Task ClearScreenLogTask();

  int _logHandler = 0;
};
