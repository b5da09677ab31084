/*
 * Answers questions about the running app by passing them to engine::Application and shaping the
 * reply with the path and string helpers.
 */
#include "app/framework/tools/PlatformUtility.h"

#include "app/framework/tools/PathUtility.h"
#include "app/framework/tools/StringUtility.h"
#include "engine/platform/Application.h"

std::string UtilityTool::PlatformUtility::GetPlatform() {
  return "Android";
}

std::string UtilityTool::PlatformUtility::GetVersion() {
  return GetVersion(engine::Application::Version());
}

std::string UtilityTool::PlatformUtility::GetVersion(const std::string& version) {
  // Parts are joined without padding, so "1.10.2" gives "1102"; a text without dots comes back
  // unchanged.
  return StringUtility::SplitSplice(version, '.');
}

std::string UtilityTool::PlatformUtility::CreateSandboxRoot(const std::string& defaultFolderName) {
  return PathUtility::Combine(engine::Application::PersistentDataPath(), defaultFolderName);
}

void UtilityTool::PlatformUtility::QuitSoftware() {
  engine::Application::Quit();
}
