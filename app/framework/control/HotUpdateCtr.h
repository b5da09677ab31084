// HotUpdateCtr: the controller of the persistent app canvas. Other code reaches it through
// HotUpdateCtr::Instance (a weak handle) and asks it for tips, the waiting overlay, the system,
// package and training panels; it forwards each request to its panel group and records it in
// Requests (the last RequestLimit entries), which tests read. On its first frame the surviving
// canvas starts the splash, the error reports and the analytics pre-initialisation; a second
// canvas (the first scene loaded again) destroys itself.
#pragma once
#include <string>
#include <vector>

#include "app/framework/tools/BehaviourSingleton.h"
#include "engine/task/Task.h"

class HotUpdatePackage;
class HotUpdateSystem;
class HotUpdateWarmTip;
class HotUpdateGaming;

class HotUpdateCtr : public BehaviourSingleton<HotUpdateCtr> {
 public:
  HotUpdateCtr();

  engine::Handle<HotUpdatePackage> Package;
  engine::Handle<HotUpdateSystem> System;
  engine::Handle<HotUpdateWarmTip> WarmTip;
  engine::Handle<HotUpdateGaming> Gaming;
  // App key of the analytics SDK, from the "analytics_key" setting. Never logged.
  std::string AnalyticsKey;

  // Forwarders to the panel groups.
  void OpenGameTime();
  void WindowsPanelSet();
  void OpenDateRequest();
  void OpenLoginExpired();
  void LoginExpiredPanelSet();  // toggles the quit confirmation
  void StatusBarTip(const std::string& conent);
  void OpenNotReachable();
  void PackageLogError(const std::string& title, const std::string& content);
  void LoadScenePanelSet(bool isActive);
  void WaitLoadActiveSet(bool isPopup);

  // Canvas reference 1100 x 1624 (match 0) for portrait, 2048 x 1536 (match 1) otherwise.
  void HotUpdateCanvasPortrait(bool isPortrait);
  // Loading panel: message, "name,version" and progress; empty or 0 values change nothing.
  void SetVersionProgressInfo(const std::string& msg, const std::string& ver, float progress);
  // The global reset that runs before every scene load.
  void InitGlobalConfig();
  // Full initialisation of the analytics SDK; sets GameStatic::IsInitAd on success.
  void InitAd();
  // Sends analytics event 1 (registration) or 2 (login); initialises first when needed.
  void UploadEvent(int index);

  void OnStart() override;
  // The click log's touch hook (ButtonOnClick::TouchHook), every frame.
  void OnUpdate() override;

  // What was asked of the canvas, one line a request ("StatusBarTip:text", "WaitLoadActiveSet:1").
  static constexpr size_t RequestLimit = 200;
  std::vector<std::string> Requests;
  // Whether this controller survived start-up (false for a duplicate that destroys itself).
  bool IsSurvivor() const { return _survivor; }

 private:
  void Record(std::string line);
  engine::Task UploadEventTask(int index);

  bool _survivor = false;
};
