// LocalDataManager: the skins and background music of the built-in local data asset, read once
// when the manager is created. Nothing creates it today.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/framework/model/cache/LocalDataConfig.h"
#include "app/framework/tools/Singleton.h"

class LocalDataManager : public Singleton<LocalDataManager> {
 public:
  LocalDataManager();

  std::vector<std::string> BgmListNames() const;
  std::vector<std::string> SkinListNames() const;
  // The file name of the skin at `index`; "" outside the list.
  std::string SkinConfigFileName(int index) const;

 private:
  std::shared_ptr<LocalDataConfig> _config;
};
