/*
 * Prepares global state in OnCreate, then picks and opens the first page from a coroutine started
 * in OnStart. The two halves communicate through GameStatic: the play mode and privacy flag are
 * set before the wait begins, the main package name after it.
 */
#include "app/framework/view/InitApp.h"

#include <filesystem>
#include <vector>

#include "app/framework/config/PathStatic.h"
#include "app/framework/model/request/AssetPackageRequest.h"
#include "app/framework/tools/LocalPrefs.h"
#include "app/pages/LoginRegister/LoginRegistMgr.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/task/Scheduler.h"

LUMI_ENUM_NAMES(UpdateMode, {{"EditorSimulateMode", UpdateMode::EditorSimulateMode},
                             {"OfflinePlayMode", UpdateMode::OfflinePlayMode},
                             {"HostPlayMode", UpdateMode::HostPlayMode},
                             {"WebPlayMode", UpdateMode::WebPlayMode}});

LUMI_COMPONENT(InitApp) {
  t.Field("UpdateMode", &InitApp::UpdateMode);
}

std::vector<std::string> InitApp::CacheFolders() {
  using P = PathStatic::PersistentDataPath;
  return {P::VIDEOFILE, P::BUNDLEFILE, P::TEXTUREFILE, P::AUDIOFILE,
          P::TEXTFILE,  P::OTHERFILE,  P::DATAPACKET};
}

void InitApp::OnCreate() {
  // The leading :: is needed because the member UpdateMode hides the enum of the same name inside
  // this class.
  GameStatic::UpdateMode = ::UpdateMode::HostPlayMode;
  if (!PathStatic::PersistentDataPath::PERSISTENTDATA.empty()) {
    for (const auto& folder : CacheFolders()) {
      std::error_code ec;
      if (std::filesystem::is_directory(folder, ec)) continue;
      // Creates one level only, so the parent must already exist. The error_code form reports
      // failure without throwing, and the loop goes on to the next folder.
      std::filesystem::create_directory(folder, ec);
      if (ec) engine::Log::Error("cannot create the cache folder " + folder + ": " + ec.message());
    }
  }
  GameStatic::IsMyUserStatement = LocalPrefs::GetInt("MyUserStatement", 0) == 1;
}

void InitApp::OnStart() {
  StartCoroutine(FirstNavigation());
}

engine::Task InitApp::FirstNavigation() {
  co_await engine::WaitSeconds{FirstNavigationSeconds};
  // Called for its effect, not its result: it has to come before IsLogin is read on the next line.
  LoginRegistMgr::GetInstance();
  GameStatic::MainPackageName = GameStatic::IsLogin ? "HomePage" : "LoginRegister";
  // Without an AssetPackageRequest instance the package name is still set, but no page is opened.
  if (AssetPackageRequest::Instance)
    AssetPackageRequest::Instance->UpdatePackage(*GameStatic::MainPackageName);
}
