// PackageSystem: the process-wide registry of content packages: packages by name (created once and
// kept for the run), the default package, the factory of the web requests every package makes,
// the cache folder and the app version the cache belongs to. Frame-loop thread only.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ResourcePackage.h"
#include "engine/net/HttpRequest.h"

namespace engine {

class PackageSystem {
 public:
  // Once per process; later calls do nothing.
  static void Initialize();
  static bool IsInitialized();

  static ResourcePackage* TryGetPackage(const std::string& name);
  // The package of that name, created when it does not exist yet.
  static ResourcePackage* CreatePackage(const std::string& name);
  static std::vector<ResourcePackage*> GetAllPackages();
  static void SetDefaultPackage(ResourcePackage* package);
  static ResourcePackage* GetDefaultPackage();

  // Builds every request of the packages (version, manifest, files) for an address.
  using WebRequester = std::function<HttpRequest(const std::string& url)>;
  static void SetWebRequester(WebRequester requester);
  static HttpRequest MakeRequest(const std::string& url);

  // Default: <persistent data folder>/packages.
  static std::string CacheRoot();
  static void SetCacheRoot(std::string folder);
  // Default: Application::Version().
  static std::string AppVersion();
  static void SetAppVersion(std::string version);

  // The built-in package tree next to the executable: <exe>/../packages (a build folder) or
  // <exe>/../share/lumi/packages (an install); "" when neither exists.
  static std::string DefaultBuiltinTree();

  // Drops every package and setting (tests; the end of a run).
  static void Destroy();
};

}  // namespace engine
