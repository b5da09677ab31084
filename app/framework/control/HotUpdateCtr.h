// HotUpdateCtr: the controller of the persistent app canvas. Other code reaches it through
// HotUpdateCtr::Instance (a weak handle) and asks it for tips, waiting overlay and system panels.
// The panels themselves arrive with the app canvas; until then each request is recorded in
// Requests (and logged), which is what tests read.
#pragma once
#include <string>
#include <vector>

#include "app/framework/tools/BehaviourSingleton.h"

class HotUpdateCtr : public BehaviourSingleton<HotUpdateCtr> {
 public:
  std::string AnalyticsKey;

  void StatusBarTip(const std::string& conent);
  void OpenNotReachable();
  void OpenDateRequest();
  void OpenLoginExpired();
  void WaitLoadActiveSet(bool isPopup);
  void PackageLogError(const std::string& title, const std::string& content);
  void LoadScenePanelSet(bool isActive);
  void SetVersionProgressInfo(const std::string& msg, const std::string& ver, float progress);
  void HotUpdateCanvasPortrait(bool isPortrait);
  void InitGlobalConfig();
  void OpenGameTime();
  void WindowsPanelSet();
  void LoginExpiredPanelSet();

  // What was asked of the canvas, one line a request ("StatusBarTip:text", "WaitLoadActiveSet:1").
  std::vector<std::string> Requests;
};
