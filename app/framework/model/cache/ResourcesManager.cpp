#include "app/framework/model/cache/ResourcesManager.h"

void ResourcesManager::ClearResourecrs() {
  // Built-in data assets are parsed copies that their holders keep alive as long as they need
  // them, so nothing else has to be unloaded here.
  _resourceDict.clear();
  _resourcesDict.clear();
}
