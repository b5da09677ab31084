#include "app/framework/tools/AssetPackageTool.h"

#include "app/framework/config/HttpsConfig.h"
#include "app/framework/config/PathStatic.h"
#include "app/framework/control/HotUpdateCtr.h"
#include "app/framework/control/HotUpdatePackage.h"
#include "app/framework/tools/LocalPrefs.h"
#include "app/framework/tools/PlatformUtility.h"
#include "engine/assets/PackageSystem.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"

namespace {
// The content-package system is initialised once, when the tool is first used.
void EnsureSystem() {
  if (engine::PackageSystem::IsInitialized()) return;
  engine::PackageSystem::Initialize();
  if (!PathStatic::PersistentDataPath::PACKAGECACHE.empty())
    engine::PackageSystem::SetCacheRoot(PathStatic::PersistentDataPath::PACKAGECACHE);
}

// Stops a running download when the update's sequence ends early (its owner went away), so that
// no report reaches an updater that no longer exists.
struct DownloaderGuard {
  std::shared_ptr<engine::PackageDownloader> Downloader;
  ~DownloaderGuard() {
    if (!Downloader) return;
    Downloader->OnDownloadProgress = nullptr;
    Downloader->OnDownloadError = nullptr;
    Downloader->CancelDownload();
  }
};
}  // namespace

std::string AssetPackageTool::PackageSuffix(const std::string& packageName) {
  return "/Pakvelt/" + UtilityTool::PlatformUtility::GetPlatform() + "/" +
         UtilityTool::PlatformUtility::GetVersion() + "/" + packageName;
}

std::string AssetPackageTool::WithSuffix(const std::string& base, const std::string& suffix) {
  if (base.size() >= suffix.size() &&
      base.compare(base.size() - suffix.size(), suffix.size(), suffix) == 0)
    return base;
  return base + suffix;
}

std::string AssetPackageTool::BuiltinTree() {
  std::string dir = engine::Settings::Instance().Get("package_dir");
  return dir.empty() ? engine::PackageSystem::DefaultBuiltinTree() : dir;
}

engine::PlayMode AssetPackageTool::ToPlayMode(::UpdateMode mode) {
  switch (mode) {
    case ::UpdateMode::EditorSimulateMode:
      return engine::PlayMode::EditorSimulate;
    case ::UpdateMode::OfflinePlayMode:
      return engine::PlayMode::Offline;
    case ::UpdateMode::HostPlayMode:
      return engine::PlayMode::Host;
    case ::UpdateMode::WebPlayMode:
      return engine::PlayMode::Web;
  }
  return engine::PlayMode::Host;
}

engine::HttpRequest AssetPackageTool::SetWebRequester(const std::string& url) {
  engine::HttpRequest request;
  request.Method = engine::HttpMethod::Get;
  request.Url = url;
  return request;
}

engine::Task AssetPackageTool::SetUpPackage(std::string packageName) {
  EnsureSystem();
  ::UpdateMode mode = GameStatic::UpdateMode;
  bool remote = mode == ::UpdateMode::HostPlayMode || mode == ::UpdateMode::WebPlayMode;
  std::string suffix = PackageSuffix(packageName);
  std::string main = HttpsConfig::ResourceUrl, fallback = HttpsConfig::FallbackUrl;
  if (remote) {
    main = WithSuffix(HttpsConfig::ResourceUrl, suffix);
    fallback = WithSuffix(HttpsConfig::FallbackUrl, suffix);
    engine::Log::Info("运行平台:" + UtilityTool::PlatformUtility::GetPlatform() +
                      "\n程序版本号:" + UtilityTool::PlatformUtility::GetVersion() +
                      "\n主要地址:" + main + "\n备用地址:" + fallback);
    engine::PackageSystem::SetWebRequester(&AssetPackageTool::SetWebRequester);
  }
  engine::ResourcePackage* package = engine::PackageSystem::TryGetPackage(packageName);
  if (!package) package = engine::PackageSystem::CreatePackage(packageName);
  if (packageName == Str(GameStatic::MainPackageName))
    engine::PackageSystem::SetDefaultPackage(package);
  if (!package->IsInitialized()) {
    engine::InitializeParameters p;
    p.Mode = ToPlayMode(mode);
    p.Remote = std::make_shared<RemoteServices>(main, fallback);
    std::string tree = BuiltinTree();
    p.BuiltinRoot = tree.empty() ? "" : tree + suffix;
    p.SimulateRoot = engine::Application::ResourcePath() + "/packages/" + packageName;
    auto op = package->InitializeAsync(std::move(p));
    engine::WaitSignal opDone = op->Wait();
    co_await opDone;  // a named awaiter: GCC 12 may destroy a temporary one twice
    // A failed set-up shows in the version request and is tried again next time.
  }
}

std::string AssetPackageTool::ProgressMessage(int done, int total) {
  return "资源正在加载" + std::to_string(done) + "/" + std::to_string(total);
}

float AssetPackageTool::RoundProgress(uint64_t done, uint64_t total) {
  if (total == 0) return 1;
  // Exact hundredths from the integers, ties to the even hundredth. Sizes stay far below the
  // range where done * 100 or twice a remainder could overflow.
  if (done > total) done = total;
  uint64_t scaled = done * 100;
  uint64_t q = scaled / total;
  uint64_t twiceRest = (scaled % total) * 2;
  if (twiceRest > total || (twiceRest == total && (q % 2) == 1)) ++q;
  return static_cast<float>(static_cast<double>(q) / 100.0);
}

std::string AssetPackageTool::FailureCause(const std::string& systemError) {
  auto has = [&](std::initializer_list<const char*> words) {
    for (const char* w : words)
      if (systemError.find(w) != std::string::npos) return true;
    return false;
  };
  if (has({"certificate", "SSL", "TLS"})) return CAUSE_CERTIFICATE;
  if (has({"cannot write", "cannot create", "cannot rename", "cannot move", "cannot clear",
           "cannot close", "No space", "Read-only", "Permission denied", "no cache folder"}))
    return CAUSE_DISK;
  if (has({"manifest:", "SHA-256", "where the manifest says", "does not hold a valid version",
           "could not be built", "not valid JSON", "nested deeper", "not a valid version"}))
    return CAUSE_CONTENT;
  return CAUSE_NETWORK;
}

void AssetPackageTool::ShowPackageError(const std::string& packageName, const std::string& err,
                                        const std::string& cause) {
  if (!HotUpdateCtr::Instance) return;
  if (HotUpdatePackage* panel = HotUpdateCtr::Instance->Package.Get())
    panel->SetFailureCause(cause);
  HotUpdateCtr::Instance->PackageLogError(packageName, err);
}

void AssetPackageTool::StopWithError(const std::string& packageName, const std::string& err,
                                     const std::string& systemError) {
  engine::Log::Error("Pakvelt获取资源错误:\n" + err);
  ShowPackageError(packageName, err, FailureCause(systemError));
}

void AssetPackageTool::Finish(IUpdater* updater) {
  if (!updater) return;
  updater->OnProgress(1);
  updater->OnMessage(FINISH_MESSAGE);
  updater->OnUpdateFinish(true, std::nullopt);
}

engine::Task AssetPackageTool::UpdatePackage(std::string packageName, IUpdater* updater) {
  co_await SetUpPackage(packageName);
  engine::ResourcePackage* package = GetPackage(packageName);
  if (!package) co_return;
  const std::string prefKey = packageName + VERSION_PREF;
  std::string version = LocalPrefs::GetString(prefKey, "");
  ::UpdateMode mode = GameStatic::UpdateMode;
  bool remote = mode == ::UpdateMode::HostPlayMode || mode == ::UpdateMode::WebPlayMode;

  if (mode == ::UpdateMode::OfflinePlayMode || remote) {
    std::string err = ONLINE_MANIFEST_FAILED;
    auto versionOp = package->RequestPackageVersionAsync(true, REQUEST_TIMEOUT_SECONDS);
    engine::WaitSignal versionOpDone = versionOp->Wait();
    co_await versionOpDone;
    if (versionOp->Succeeded()) {
      version = versionOp->PackageVersion;
      if (updater) updater->OnVersion(version);
      auto manifestOp = package->UpdatePackageManifestAsync(version, REQUEST_TIMEOUT_SECONDS);
      engine::WaitSignal manifestOpDone = manifestOp->Wait();
      co_await manifestOpDone;
      if (!manifestOp->Succeeded()) {
        engine::Log::Error("Pakvelt资源清单:\n" + manifestOp->Error());
        StopWithError(packageName, err, manifestOp->Error());
        co_return;
      }
    } else {
      engine::Log::Error("Pakvelt检查版本:\n" + versionOp->Error());
      if (version.empty()) {
        StopWithError(packageName, err, versionOp->Error());
        co_return;
      }
      if (updater) updater->OnVersion(version);
      auto manifestOp = package->UpdatePackageManifestAsync(version, REQUEST_TIMEOUT_SECONDS);
      engine::WaitSignal manifestOpDone = manifestOp->Wait();
      co_await manifestOpDone;
      if (!manifestOp->Succeeded()) {
        StopWithError(packageName, LOCAL_MANIFEST_FAILED, versionOp->Error());
        co_return;
      }
      auto check = package->CreateResourceDownloader(DOWNLOAD_CONCURRENCY, DOWNLOAD_RETRIES);
      if (check->TotalDownloadCount() == 0)
        Finish(updater);
      else
        StopWithError(packageName, LOCAL_CONTENT_FAILED, versionOp->Error());
      co_return;
    }
  }
  if (!remote) {
    Finish(updater);
    co_return;
  }

  DownloaderGuard guard{package->CreateResourceDownloader(DOWNLOAD_CONCURRENCY, DOWNLOAD_RETRIES)};
  auto& downloader = guard.Downloader;
  if (downloader->TotalDownloadCount() == 0) {
    LocalPrefs::SetString(prefKey, version);
    guard.Downloader = nullptr;
    Finish(updater);
    co_return;
  }
  downloader->OnDownloadProgress = [updater](int totalCount, int currentCount, uint64_t totalBytes,
                                             uint64_t currentBytes) {
    if (!updater) return;
    updater->OnMessage(ProgressMessage(currentCount, totalCount));
    updater->OnProgress(RoundProgress(currentBytes, totalBytes));
  };
  downloader->OnDownloadError = [updater](const std::string&, const std::string& error) {
    if (updater) updater->OnMessage(error);
  };
  downloader->BeginDownload();
  engine::WaitSignal downloaderDone = downloader->Wait();
  co_await downloaderDone;
  bool ok = downloader->Succeeded();
  std::string error = downloader->Error();
  guard.Downloader = nullptr;
  if (ok) {
    LocalPrefs::SetString(prefKey, version);
    Finish(updater);
    co_return;
  }
  engine::Log::Error("Pakvelt下载失败:\n" + error);
  ShowPackageError(packageName, error, FailureCause(error));
}

engine::ResourcePackage* AssetPackageTool::GetPackage(const AbsentString& packageName) {
  const std::string name = packageName ? *packageName : Str(GameStatic::MainPackageName);
  return engine::PackageSystem::TryGetPackage(name);
}

engine::Task AssetPackageTool::LoadSceneAsync(std::string path, bool additive, AbsentString package,
                                              std::shared_ptr<bool> ok) {
  if (ok) *ok = false;
  engine::ResourcePackage* p = GetPackage(package);
  if (!p) {
    engine::Log::Error("no content package " +
                       (package ? *package : Str(GameStatic::MainPackageName)) + " to load " +
                       path + " from");
    co_return;
  }
  auto op =
      p->LoadSceneAsync(path, additive ? engine::LoadMode::Additive : engine::LoadMode::Single);
  engine::WaitSignal opDone = op->Wait();
  co_await opDone;
  if (!op->Succeeded()) {
    engine::Log::Error("场景加载失败:" + path + "\n" + op->Error());
    co_return;
  }
  if (ok) *ok = true;
}

engine::Task AssetPackageTool::RemoveAllPackage() {
  EnsureSystem();
  for (engine::ResourcePackage* p : engine::PackageSystem::GetAllPackages()) {
    auto op = p->ClearAllBundleFilesAsync();
    engine::WaitSignal opDone = op->Wait();
    co_await opDone;
    if (op->Succeeded())
      engine::Log::Info("清理成功");
    else
      engine::Log::Error(p->PackageName() + "资源包裹:" + op->Error());
  }
}
