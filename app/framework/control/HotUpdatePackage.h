// HotUpdatePackage: the loading panel that covers every scene switch (progress bar, message line,
// package name and version, loading GIF, filing number) and the package error panel with reload,
// exit and contact buttons, opened when a content-package update fails. The switch shows and hides
// the loading panel; the package update feeds it through HotUpdateCtr.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class LoadGifUrl;

class HotUpdatePackage : public engine::Component {
 public:
  // Setting key of the app's internet filing number and its compiled-in default.
  static constexpr const char* FilingNumberSetting = "filing_number";
  static constexpr const char* DefaultFilingNumber = "京ICP备00000000号-1A";
  // The loading GIF on the content server, below HttpsConfig::ResourceUrl.
  static constexpr const char* LoadingGif = "/Texture/Gif/InitRuntix/LoadSceneAsync0.gif";

  engine::Handle<engine::GameObject> LoadSceneAsync;
  engine::Handle<engine::GameObject> PackageMessage;
  engine::Handle<engine::Image> ProgressBar;
  engine::Handle<engine::Text> TextProgress;
  engine::Handle<engine::Text> TextVersion;
  engine::Handle<engine::Text> RegistrationNumber;
  engine::Handle<LoadGifUrl> SceneGif;
  engine::Handle<engine::Text> Cause;  // the error panel's line that names the real cause

  // true: bar 0, message "", filing number, panel shown, loading GIF played. false: panel hidden.
  void LoadSceneSetActive(bool isactive);
  void SetSliderProgress(float progress);
  void SetSliderProgress(const std::string& msg);
  // "name,version": "课程名称：" name "\n版本信息：" version.
  void SetSliderVersion(const std::string& ver);
  // Shows the package error panel; its texts are scene data, title and content only go to the log.
  void ShowLogError(const std::string& title, const std::string& content);
  // The cause line of the error panel ("" empties it); the panel's own texts stay as they are.
  void SetFailureCause(const std::string& line);
  void BtnReload();
  void BtnExit();
  void BtnTeacher();
};
