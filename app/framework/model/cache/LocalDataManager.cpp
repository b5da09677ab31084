/*
 * Serves names and file names from the asset loaded in the constructor. The pointer is null if
 * loading failed, and the getters then answer with empty results.
 */
#include "app/framework/model/cache/LocalDataManager.h"

#include "app/framework/config/PathStatic.h"
#include "app/framework/model/cache/ResourcesManager.h"

LocalDataManager::LocalDataManager()
    : _config(ResourcesManager::GetInstance().Load<LocalDataConfig>(
          PathStatic::Resources::LOCALDATACONFIG)) {}

std::vector<std::string> LocalDataManager::BgmListNames() const {
  return _config ? _config->BGMConfigs : std::vector<std::string>{};
}

std::vector<std::string> LocalDataManager::SkinListNames() const {
  std::vector<std::string> out;
  if (_config)
    for (const auto& s : _config->UniversalSkins) out.push_back(s.Name);
  return out;
}

std::string LocalDataManager::SkinConfigFileName(int index) const {
  // The negative test precedes the cast to size_t below; with three skins, 0 to 2 are accepted.
  if (!_config || index < 0 || index >= static_cast<int>(_config->UniversalSkins.size())) return "";
  return _config->UniversalSkins[static_cast<size_t>(index)].FileName;
}
