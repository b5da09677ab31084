/*
 * Finds content bundles in memory first and then in the bundle cache folder. IsBundleFile is the
 * gate for the reading methods: when it returns true, the dictionary holds a non-null bundle under
 * that name, so they can dereference the entry directly.
 */
#include "app/framework/model/cache/BundleManager.h"

#include <filesystem>

#include "app/framework/config/PathStatic.h"
#include "app/framework/model/cache/CacheFile.h"
#include "app/framework/tools/PlatformUtility.h"
#include "engine/core/Log.h"

bool BundleManager::IsBundleFile(const std::string& bundleName) {
  auto it = _bundleDic.find(bundleName);
  // A name recorded as failed stays failed until the cache is emptied.
  if (it != _bundleDic.end()) return it->second != nullptr;
  // Checked before the path is built, so a name with separators or ".." cannot lead out of the
  // folder.
  if (!CacheFile::IsCacheableName(bundleName)) return false;
  std::string path = PathStatic::PersistentDataPath::BUNDLEFILE + "/" + bundleName;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  auto bundle = engine::Bundle::OpenFile(path, bundleName);
  if (!bundle) {
    engine::Log::Warning(bundle.ErrorText());
    // No failure entry is recorded here, so a later call looks at the disk again.
    CacheFile::Delete(path);
    return false;
  }
  _bundleDic[bundleName] = bundle.Value();
  return true;
}

void BundleManager::AddBundleFile(const std::string& bundleName, engine::BundleRef bundle) {
  // A null entry counts as present too, so a name recorded as failed is not replaced.
  if (_bundleDic.count(bundleName)) return;
  _bundleDic[bundleName] = std::move(bundle);
}

std::optional<std::vector<std::string>> BundleManager::GetBundleAllFileNames(
    const std::string& bundleName) {
  if (!IsBundleFile(bundleName)) {
    LoadError(bundleName);
    return std::nullopt;
  }
  std::vector<std::string> names;
  for (const auto& n : _bundleDic[bundleName]->AssetNames()) {
    // "ui/icons/a.png" is listed as "a.png".
    auto slash = n.rfind('/');
    names.push_back(slash == std::string::npos ? n : n.substr(slash + 1));
  }
  return names;
}

void BundleManager::LoadError(const std::string& bundleName) const {
  engine::Log::Error("AssetPak资源包加载出错；检查是" +
                     UtilityTool::PlatformUtility::GetPlatform() + "平台；加载包名:" + bundleName);
}

void BundleManager::UnloadBundles() {
  if (_bundleDic.empty()) return;
  // The cache is already empty while the bundles unload, so no lookup can return one that is being
  // unloaded.
  auto all = std::move(_bundleDic);
  _bundleDic.clear();
  for (auto& [name, bundle] : all)
    if (bundle) bundle->Unload(true);
}
