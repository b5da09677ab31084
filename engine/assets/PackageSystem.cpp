/*
 * Keeps one process-wide State behind static methods: the packages in creation order, the default
 * package, the request factory and the overrides for cache folder and app version. Packages are
 * held by shared_ptr, so the raw pointers handed out stay valid while the list grows, until
 * Destroy gives up that ownership. There is no lock around the state.
 */
#include "engine/assets/PackageSystem.h"

#include <filesystem>
#include <map>

#include "engine/platform/Application.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
struct State {
  bool Initialized = false;
  std::vector<std::shared_ptr<ResourcePackage>> Packages;  // creation order
  ResourcePackage* Default = nullptr;
  PackageSystem::WebRequester Requester;
  std::string CacheRoot, AppVersion;
};
// Built at the first call, so code that runs during static initialisation can already use it.
State& S() {
  static State s;
  return s;
}
}  // namespace

void PackageSystem::Initialize() {
  S().Initialized = true;
}
bool PackageSystem::IsInitialized() {
  return S().Initialized;
}

ResourcePackage* PackageSystem::TryGetPackage(const std::string& name) {
  for (auto& p : S().Packages)
    if (p->PackageName() == name) return p.get();
  return nullptr;
}

ResourcePackage* PackageSystem::CreatePackage(const std::string& name) {
  if (auto* p = TryGetPackage(name)) return p;
  S().Packages.push_back(std::make_shared<ResourcePackage>(name));
  return S().Packages.back().get();
}

std::vector<ResourcePackage*> PackageSystem::GetAllPackages() {
  std::vector<ResourcePackage*> out;
  for (auto& p : S().Packages) out.push_back(p.get());
  return out;
}

// Keeps a bare pointer without checking that the registry holds it; null means no default.
void PackageSystem::SetDefaultPackage(ResourcePackage* package) {
  S().Default = package;
}
ResourcePackage* PackageSystem::GetDefaultPackage() {
  return S().Default;
}

void PackageSystem::SetWebRequester(WebRequester requester) {
  S().Requester = std::move(requester);
}

HttpRequest PackageSystem::MakeRequest(const std::string& url) {
  if (S().Requester) {
    HttpRequest r = S().Requester(url);
    // The address is set after the factory ran, so a factory may leave it out and cannot redirect
    // the request.
    r.Url = url;
    return r;
  }
  HttpRequest r;
  r.Url = url;
  return r;
}

std::string PackageSystem::CacheRoot() {
  if (!S().CacheRoot.empty()) return S().CacheRoot;
  const std::string& data = Application::PersistentDataPath();
  // An empty result means that there is no cache folder; a host mode set-up refuses it.
  return data.empty() ? "" : data + "/packages";
}
void PackageSystem::SetCacheRoot(std::string folder) {
  S().CacheRoot = std::move(folder);
}

std::string PackageSystem::AppVersion() {
  return S().AppVersion.empty() ? Application::Version() : S().AppVersion;
}
void PackageSystem::SetAppVersion(std::string version) {
  S().AppVersion = std::move(version);
}

std::string PackageSystem::DefaultBuiltinTree() {
  std::error_code ec;
  // Linux only. For /opt/game/bin/app the candidates are /opt/game/packages and then
  // /opt/game/share/lumi/packages.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "";
  fs::path dir = exe.parent_path();
  for (fs::path candidate :
       {dir.parent_path() / "packages", dir.parent_path() / "share/lumi/packages"})
    if (fs::is_directory(candidate, ec)) return candidate.string();
  return "";
}

void PackageSystem::Destroy() {
  // Replacing the whole state drops the default pointer together with the packages it may point
  // to.
  S() = State();
}

}  // namespace engine
