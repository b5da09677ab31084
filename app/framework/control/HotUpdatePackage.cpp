/*
 * Drives the loading panel and the package error panel. LoadSceneSetActive resets the loading
 * panel before showing it, and the SetSlider methods then fill in its bar, message and version.
 * After a failed update the error panel opens with a separate cause line, and BtnReload closes it
 * and passes the retry to AssetPackageRequest. Panels and texts are reached through handles
 * checked at each use, so an unset one is skipped.
 */
#include "app/framework/control/HotUpdatePackage.h"

#include "app/framework/config/HttpsConfig.h"
#include "app/framework/model/common/LoadGifUrl.h"
#include "app/framework/model/request/AssetPackageRequest.h"
#include "app/framework/platform/UrlOpener.h"
#include "app/framework/tools/UtilityTool.h"
#include "engine/platform/Settings.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/task/Scheduler.h"

LUMI_COMPONENT(HotUpdatePackage) {
  t.Field("LoadSceneAsync", &HotUpdatePackage::LoadSceneAsync);
  t.Field("PackageMessage", &HotUpdatePackage::PackageMessage);
  t.Field("ProgressBar", &HotUpdatePackage::ProgressBar);
  t.Field("TextProgress", &HotUpdatePackage::TextProgress);
  t.Field("TextVersion", &HotUpdatePackage::TextVersion);
  t.Field("RegistrationNumber", &HotUpdatePackage::RegistrationNumber);
  t.Field("SceneGif", &HotUpdatePackage::SceneGif);
  t.Field("Cause", &HotUpdatePackage::Cause);
  t.Handler("LoadSceneSetActive", &HotUpdatePackage::LoadSceneSetActive);
  t.Handler("BtnReload", &HotUpdatePackage::BtnReload);
  t.Handler("BtnExit", &HotUpdatePackage::BtnExit);
  t.Handler("BtnTeacher", &HotUpdatePackage::BtnTeacher);
}

void HotUpdatePackage::LoadSceneSetActive(bool isactive) {
  auto* panel = LoadSceneAsync.Get();
  if (!isactive) {
    if (panel) panel->SetActive(false);
    return;
  }
  // The old values are cleared while the panel is still hidden, so the progress of the previous
  // switch doesn't flash up.
  if (auto* bar = ProgressBar.Get()) bar->SetFillAmount(0);
  if (auto* text = TextProgress.Get()) text->SetText("");
  if (auto* number = RegistrationNumber.Get())
    number->SetText(engine::Settings::Instance().Get(FilingNumberSetting, DefaultFilingNumber));
  if (panel) panel->SetActive(true);
  if (auto* gif = SceneGif.Get())
    gif->StartCoroutine(
        gif->LoadGif("场景加载", HttpsConfig::ResourceUrl + LoadingGif, 0.5f, true));
}

void HotUpdatePackage::SetSliderProgress(float progress) {
  if (auto* bar = ProgressBar.Get()) bar->SetFillAmount(progress);
}

void HotUpdatePackage::SetSliderProgress(const std::string& msg) {
  if (auto* text = TextProgress.Get()) text->SetText(msg);
}

void HotUpdatePackage::SetSliderVersion(const std::string& ver) {
  // Only the first comma separates: "Algebra,1.2,b" gives the name "Algebra" and the version
  // "1.2,b", while "Algebra" alone gives an empty version.
  auto comma = ver.find(',');
  std::string name = comma == std::string::npos ? ver : ver.substr(0, comma);
  std::string version = comma == std::string::npos ? "" : ver.substr(comma + 1);
  if (auto* text = TextVersion.Get()) text->SetText("课程名称：" + name + "\n版本信息：" + version);
}

// The parameters are unnamed because the panel shows neither of them.
void HotUpdatePackage::ShowLogError(const std::string&, const std::string&) {
  if (auto* panel = PackageMessage.Get()) panel->SetActive(true);
}

void HotUpdatePackage::SetFailureCause(const std::string& line) {
  if (auto* text = Cause.Get()) text->SetText(line);
}

void HotUpdatePackage::BtnReload() {
  if (auto* panel = PackageMessage.Get()) panel->SetActive(false);
  // Cleared before the retry starts, so that a cause set by the new attempt isn't wiped.
  SetFailureCause("");
  if (AssetPackageRequest::Instance) AssetPackageRequest::Instance->RestUpdatePackage();
}

void HotUpdatePackage::BtnExit() {
  UtilityTool::PlatformUtility::QuitSoftware();
}

void HotUpdatePackage::BtnTeacher() {
  UrlOpener::OpenUrl(HttpsConfig::ServiceUrl);
}
