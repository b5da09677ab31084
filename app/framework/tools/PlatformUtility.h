// PlatformUtility: what the app tells the content server about itself, its data folder, quitting.
#pragma once
#include <string>

#include "app/framework/tools/UtilityTool.h"

class UtilityTool::PlatformUtility {
 public:
  // The platform folder name of the content server: "Android".
  static std::string GetPlatform();
  // The app version without its dots: 1.2.3 gives "123".
  static std::string GetVersion();
  static std::string GetVersion(const std::string& version);
  // `defaultFolderName` under the persistent data folder.
  static std::string CreateSandboxRoot(const std::string& defaultFolderName);
  static void QuitSoftware();
};
