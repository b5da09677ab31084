// AssetPackageTool: how the app drives the content-package system: the set-up of a package for the
// current play mode (server addresses, built-in tree, cache), the update of a package that
// reports to an IUpdater and opens the package error panel when it fails, scene loads from a
// package and the cache clean-up. The awaitables are Tasks run inside the caller's sequence.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "app/framework/config/GameStatic.h"
#include "app/framework/model/scenes/IUpdater.h"
#include "engine/assets/PackageInit.h"
#include "engine/assets/ResourcePackage.h"
#include "engine/net/HttpRequest.h"
#include "engine/task/Task.h"

// The content server's addresses of one package: a main and a fallback base.
class RemoteServices : public engine::IRemoteServices {
 public:
  RemoteServices(std::string defaultHostServer, std::string fallbackHostServer)
      : _defaultHostServer(std::move(defaultHostServer)),
        _fallbackHostServer(std::move(fallbackHostServer)) {}
  std::string GetRemoteMainURL(const std::string& fileName) override {
    return _defaultHostServer + "/" + fileName;
  }
  std::string GetRemoteFallbackURL(const std::string& fileName) override {
    return _fallbackHostServer + "/" + fileName;
  }

 private:
  std::string _defaultHostServer;
  std::string _fallbackHostServer;
};

class AssetPackageTool {
 public:
  static constexpr int DOWNLOAD_CONCURRENCY = 10;
  static constexpr int DOWNLOAD_RETRIES = 3;
  static constexpr double REQUEST_TIMEOUT_SECONDS = 60;
  static constexpr const char* VERSION_PREF = "GameVersion";
  static constexpr const char* FINISH_MESSAGE = "正在解压资源中，请耐心等待！";
  static constexpr const char* ONLINE_MANIFEST_FAILED = "\n线上资源清单文件请求失败！";
  static constexpr const char* LOCAL_CONTENT_FAILED = "\n尝试加载本地资源清单内容失败！";
  static constexpr const char* LOCAL_MANIFEST_FAILED = "\n尝试加载本地资源清单文件失败！";

  static engine::Task SetUpPackage(std::string packageName);
  // The update of a package before its scene loads; `updater` may be null. Ends with
  // OnUpdateFinish(true) on success; on failure the package error panel opens instead.
  static engine::Task UpdatePackage(std::string packageName, IUpdater* updater);
  // Loads the scene at `path` from the package (Single unless `additive`); `ok` (optional) says
  // whether it loaded.
  static engine::Task LoadSceneAsync(std::string path, bool additive, AbsentString package,
                                     std::shared_ptr<bool> ok = nullptr);
  // The package of that name (absent: the main package), nullptr when it was never set up.
  static engine::ResourcePackage* GetPackage(const AbsentString& packageName);
  // Deletes the cached files of every package, one after the other.
  static engine::Task RemoveAllPackage();
  // The request every package request is built from: a plain GET (certificates validated).
  static engine::HttpRequest SetWebRequester(const std::string& url);

  // "/Pakvelt/" + platform + "/" + version digits + "/" + package.
  static std::string PackageSuffix(const std::string& packageName);
  // `base` + suffix, or `base` alone when it already ends with the suffix.
  static std::string WithSuffix(const std::string& base, const std::string& suffix);
  // The built-in package tree: the "package_dir" setting, else the tree next to the executable.
  static std::string BuiltinTree();
  static engine::PlayMode ToPlayMode(::UpdateMode mode);
  // "资源正在加载{done}/{total}".
  static std::string ProgressMessage(int done, int total);
  // done / total rounded to two decimals, ties to even (1 when total is 0).
  static float RoundProgress(uint64_t done, uint64_t total);
  // The error panel's line for what the content-package system reported: a refused
  // certificate, a data folder that cannot be written, invalid package content, or the network.
  static std::string FailureCause(const std::string& systemError);
  static constexpr const char* CAUSE_CERTIFICATE = "原因：服务器证书未通过验证";
  static constexpr const char* CAUSE_DISK = "原因：数据文件夹无法写入（只读或已满）";
  static constexpr const char* CAUSE_CONTENT = "原因：资源包内容无效";
  static constexpr const char* CAUSE_NETWORK = "原因：无法连接内容服务器";
  // Shows the package error panel with the cause line.
  static void ShowPackageError(const std::string& packageName, const std::string& err,
                               const std::string& cause);

 private:
  static void StopWithError(const std::string& packageName, const std::string& err,
                            const std::string& systemError);
  static void Finish(IUpdater* updater);
};
