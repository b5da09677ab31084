// BundleManager: the memory cache of content bundles by name. An entry without a bundle records a
// name whose load failed in this scene, so that it fails again at once. The cache owns its
// bundles: UnloadBundles unloads each with every picture taken from it.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/framework/tools/Singleton.h"
#include "engine/assets/Bundle.h"

class BundleManager : public Singleton<BundleManager> {
 public:
  using Dictionary = std::map<std::string, engine::BundleRef>;

  // The dictionary itself; the bundle loader tests, reads and adds entries on it.
  Dictionary& BundleDic() { return _bundleDic; }

  // True when a bundle of that name is cached, or loads from the bundle cache folder (and is then
  // cached). A file that holds no loadable bundle is deleted, so the next load fetches it again.
  bool IsBundleFile(const std::string& bundleName);
  // Caches `bundle` unless the name is already there.
  void AddBundleFile(const std::string& bundleName, engine::BundleRef bundle);
  // Names of the bundle's assets (each cut after its last "/"), in the bundle's order.
  std::optional<std::vector<std::string>> GetBundleAllFileNames(const std::string& bundleName);

  // Typed loads: T is engine::SpriteRef, engine::Texture*, std::string (text) or
  // engine::AudioClipRef. Nothing (and the error log) when the bundle is not there.
  template <typename T>
  std::optional<T> LoadAssets(const std::string& bundleName, const std::string& file) {
    if (!IsBundleFile(bundleName)) {
      LoadError(bundleName);
      return std::nullopt;
    }
    return LoadOne<T>(*_bundleDic[bundleName], file);
  }
  template <typename T>
  std::optional<T> GetBundleFileNames(const std::string& bundleName, const std::string& file) {
    return LoadAssets<T>(bundleName, file);
  }
  template <typename T>
  std::optional<std::vector<T>> LoadAllAssets(const std::string& bundleName) {
    if (!IsBundleFile(bundleName)) {
      LoadError(bundleName);
      return std::nullopt;
    }
    std::vector<T> out;
    engine::Bundle& b = *_bundleDic[bundleName];
    auto names = b.AssetNames();
    for (const auto& n : names)
      if (auto v = LoadOne<T>(b, n)) out.push_back(*v);
    return out;
  }
  template <typename T>
  std::optional<T> SingLoadBundle(const std::string& bundleName) {
    return LoadAssets<T>(bundleName, bundleName);
  }

  // Unloads every cached bundle together with the objects loaded from it, then empties the cache.
  void UnloadBundles();

 private:
  void LoadError(const std::string& bundleName) const;
  template <typename T>
  static std::optional<T> LoadOne(engine::Bundle& b, const std::string& file) {
    if constexpr (std::is_same_v<T, engine::SpriteRef>) {
      auto r = b.LoadSprite(file);
      return r ? std::optional<T>(r.Value()) : std::nullopt;
    } else if constexpr (std::is_same_v<T, engine::Texture*>) {
      auto r = b.LoadTexture(file);
      return r ? std::optional<T>(r.Value()) : std::nullopt;
    } else if constexpr (std::is_same_v<T, std::string>) {
      auto r = b.LoadText(file);
      return r ? std::optional<T>(r.Value()) : std::nullopt;
    } else {
      static_assert(std::is_same_v<T, engine::AudioClipRef>, "unsupported bundle asset type");
      auto r = b.LoadAudioClip(file);
      return r ? std::optional<T>(r.Value()) : std::nullopt;
    }
  }

  Dictionary _bundleDic;
};
