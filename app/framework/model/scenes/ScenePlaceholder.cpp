#include "app/framework/model/scenes/ScenePlaceholder.h"

#include "app/framework/model/request/AssetPackageRequest.h"
#include "app/framework/tools/LocalPrefs.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(ScenePlaceholder) {
  t.Field("BackScene", &ScenePlaceholder::BackScene);
  t.Field("BackScenePreference", &ScenePlaceholder::BackScenePreference);
  t.Handler("Back", &ScenePlaceholder::Back);
  t.Handler("Open", &ScenePlaceholder::Open);
}

std::string ScenePlaceholder::BackTarget() const {
  if (!BackScenePreference.empty()) {
    std::string named = LocalPrefs::GetString(BackScenePreference, "");
    if (!named.empty()) return named;
  }
  return BackScene;
}

void ScenePlaceholder::Back() {
  std::string target = BackTarget();
  if (!target.empty()) Open(target);
}

void ScenePlaceholder::Open(std::string scene) {
  if (AssetPackageRequest::Instance) AssetPackageRequest::Instance->UpdatePackage(scene);
}
