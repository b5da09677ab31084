// ResourcesManager: the memory cache of built-in data assets by path (and of asset folders), the
// only way the app loads them. A path is looked up once: the result, nothing included, stays
// cached until ClearResourecrs. An asset type T reads itself with
// `static engine::Result<T> FromJson(const nlohmann::ordered_json&)` and, for plain-text assets
// (text lists such as the grating list), `static engine::Result<T> FromText(const std::string&)`;
// a path with both files is read as text when T reads text. A cached path asked for as another
// type gives nothing.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "app/framework/tools/Singleton.h"
#include "engine/assets/DataAssets.h"
#include "engine/core/Log.h"

class ResourcesManager : public Singleton<ResourcesManager> {
 public:
  template <typename T>
  std::shared_ptr<T> Load(const std::string& path) {
    auto it = _resourceDict.find(path);
    if (it != _resourceDict.end())
      return it->second.Type == std::type_index(typeid(T))
                 ? std::static_pointer_cast<T>(it->second.Asset)
                 : nullptr;
    std::shared_ptr<T> asset = Read<T>(path);
    _resourceDict.emplace(path, Entry{std::type_index(typeid(T)), asset});
    ++_lookups;
    return asset;
  }

  template <typename T>
  std::vector<std::shared_ptr<T>> LoadAll(const std::string& path) {
    auto it = _resourcesDict.find(path);
    std::vector<std::shared_ptr<T>> out;
    if (it != _resourcesDict.end()) {
      if (it->second.Type != std::type_index(typeid(T))) return out;
      for (auto& a : it->second.Assets) out.push_back(std::static_pointer_cast<T>(a));
      return out;
    }
    Folder folder{std::type_index(typeid(T)), {}};
    for (const auto& p : engine::DataAssets::List(path))
      if (auto a = Read<T>(p)) {
        folder.Assets.push_back(a);
        out.push_back(a);
      }
    _resourcesDict.emplace(path, std::move(folder));
    ++_lookups;
    return out;
  }

  // Empties both caches; the next Load reads the file again.
  void ClearResourecrs();
  bool IsCached(const std::string& path) const { return _resourceDict.count(path) > 0; }
  // How many times an asset or folder was read from disk (tests).
  int Lookups() const { return _lookups; }

 private:
  template <typename T>
  static std::shared_ptr<T> Read(const std::string& path) {
    if (!engine::DataAssets::Exists(path)) return nullptr;
    if constexpr (requires(const std::string& t) { T::FromText(t); }) {
      if (engine::DataAssets::IsText(path)) {
        auto text = engine::DataAssets::LoadText(path);
        if (!text) {
          engine::Log::Error(text.ErrorText());
          return nullptr;
        }
        auto value = T::FromText(text.Value());
        if (!value) {
          engine::Log::Error("data asset " + path + ": " + value.ErrorText());
          return nullptr;
        }
        return std::make_shared<T>(std::move(value.Value()));
      }
    }
    if constexpr (!requires(const nlohmann::ordered_json& j) { T::FromJson(j); }) {
      engine::Log::Error("data asset " + path + " is not a text asset");
      return nullptr;
    } else {
      auto json = engine::DataAssets::Load(path);
      if (!json) {
        engine::Log::Error(json.ErrorText());
        return nullptr;
      }
      auto value = T::FromJson(json.Value());
      if (!value) {
        engine::Log::Error("data asset " + path + ": " + value.ErrorText());
        return nullptr;
      }
      return std::make_shared<T>(std::move(value.Value()));
    }
  }

  struct Entry {
    std::type_index Type;
    std::shared_ptr<void> Asset;
  };
  struct Folder {
    std::type_index Type;
    std::vector<std::shared_ptr<void>> Assets;
  };
  std::map<std::string, Entry> _resourceDict;
  std::map<std::string, Folder> _resourcesDict;
  int _lookups = 0;
};
