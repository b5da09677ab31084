/*
 * Small helpers that pages share: tips, cache paths, the login gate and the best score per scene.
 * They keep no state of their own but work on the login flag, the preference store and the panel
 * and package singletons, whose Instance is checked before use.
 */
#include "app/framework/tools/OtherTool.h"

#include <filesystem>

#include "app/framework/config/PathStatic.h"
#include "app/framework/control/HotUpdateCtr.h"
#include "app/framework/model/request/AssetPackageRequest.h"
#include "app/framework/tools/LocalPrefs.h"
#include "app/framework/tools/PathUtility.h"
#include "app/framework/tools/ScenesUtility.h"
#include "engine/core/Log.h"
#include "engine/ui/Tween.h"

namespace {
const std::string& FolderOf(DownloadFileType type) {
  using P = PathStatic::PersistentDataPath;
  switch (type) {
    case DownloadFileType::TEXTUREFILE:
      return P::TEXTUREFILE;
    case DownloadFileType::AUDIOFILE:
      return P::AUDIOFILE;
    case DownloadFileType::VIDEOFILE:
      return P::VIDEOFILE;
    case DownloadFileType::TEXTFILE:
      return P::TEXTFILE;
    case DownloadFileType::BUNDLEFILE:
      return P::BUNDLEFILE;
  }
  // Types without a case of their own share this folder.
  return P::OTHERFILE;
}
}  // namespace

void OtherTool::TipWarning(const std::string& v) {
  engine::Log::Warning(v);
  if (HotUpdateCtr::Instance) HotUpdateCtr::Instance->StatusBarTip(v);
}

bool OtherTool::IsFileExists(const std::string& url, DownloadFileType fileType,
                             std::string& savePath) {
  size_t slash = url.rfind('/');
  std::string name = slash == std::string::npos ? url : url.substr(slash + 1);
  // The name comes from outside: it must stay a file inside its cache folder.
  if (name == "." || name == ".." || name.find('\0') != std::string::npos) name.clear();
  savePath = UtilityTool::PathUtility::Combine(FolderOf(fileType), name);
  if (name.empty()) return false;
  std::error_code ec;
  // The error-code overload makes an unreadable path count as absent instead of throwing.
  return std::filesystem::is_regular_file(savePath, ec);
}

std::string OtherTool::GetPlatSavePath(const std::string& savePath) {
  return "file://" + savePath;
}

bool OtherTool::IsBackLoginRegist() {
  if (!GameStatic::IsLogin) {
    TipWarning(LOGIN_TIP);
    if (AssetPackageRequest::Instance)
      AssetPackageRequest::Instance->UpdatePackage(LOGIN_PACKAGE, nullptr);
  }
  return GameStatic::IsLogin;
}

void OtherTool::SendScoresMessage(const std::string& v) {
  engine::Log::Info(v);
}

void OtherTool::RemoveTweenRoot() {
  engine::Tween::KillAll();
}

// With a best of 30, a score of 45 is stored and returned, while 20 returns "30". An absent best
// reads as 0, so scores of 0 or less are never stored.
std::string OtherTool::HistoryScore(int newScore) {
  std::string key = UtilityTool::ScenesUtility::GetActiveScene() + "History";
  int best = LocalPrefs::GetInt(key, 0);
  if (newScore > best) {
    LocalPrefs::SetInt(key, newScore);
    return std::to_string(newScore);
  }
  return std::to_string(best);
}
