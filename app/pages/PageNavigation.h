// PageNavigation: how the app pages move to another scene: by name through the scene switcher,
// and only while it is alive (a name missing from the scene table gets the switcher's tip).
#pragma once
#include <string>

#include "app/framework/model/request/AssetPackageRequest.h"

struct PageNavigation {
  static void SwitchTo(const std::string& scene) {
    if (AssetPackageRequest::Instance) AssetPackageRequest::Instance->UpdatePackage(scene);
  }
};
