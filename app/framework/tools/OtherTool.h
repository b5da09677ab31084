// OtherTool: app-level helpers: the common warning tip, the cache file of a download, a login gate
// and the active scene's best score.
#pragma once
#include <string>

#include "app/framework/config/GameStatic.h"

class OtherTool {
 public:
  // Logs `v` as a warning and shows it as the status-bar tip when the app canvas is alive.
  static void TipWarning(const std::string& v);
  // Cache file of `url`: the folder of `fileType` + "/" + the url's last "/"-segment; true when a
  // regular file is there. `savePath` is set either way. A segment that is "", "." or ".." (or
  // holds a NUL) names no file: the path then ends in "/" and never counts as cached.
  static bool IsFileExists(const std::string& url, DownloadFileType fileType,
                           std::string& savePath);
  // "file://" + savePath.
  static std::string GetPlatSavePath(const std::string& savePath);
  // Not logged in: the tip and the switch to the login package. Returns whether logged in.
  static bool IsBackLoginRegist();
  static void SendScoresMessage(const std::string& v);
  // Stops every running tween (the engine's tweens keep no scene object of their own to remove).
  static void RemoveTweenRoot();
  // Best score of the active scene under "<scene>History": stores `newScore` when it is higher;
  // returns the best as decimal text.
  static std::string HistoryScore(int newScore);

  static constexpr const char* LOGIN_TIP = "需要登录才能查看呦！\n正在为你跳转登录界面！";
  static constexpr const char* LOGIN_PACKAGE = "LoginRegist";
};
