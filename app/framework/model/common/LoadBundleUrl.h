// LoadBundleUrl: puts a picture from a content bundle into an image. A bundle comes from the
// bundle cache, else the file cache, else the address while a background download fills the file
// cache; the outcome (a failure included) is recorded in the bundle cache under the bundle's name
// for the rest of the scene. A cached file that holds no bundle is deleted and fetched again.
#pragma once
#include <memory>
#include <string>

#include "app/framework/model/cache/BundleManager.h"
#include "app/framework/model/common/MediaLoader.h"
#include "engine/assets/Bundle.h"
#include "engine/task/Task.h"
#include "engine/ui/Image.h"

class LoadBundleUrl : public MediaLoader {
 public:
  // Starts a load that runs on by itself; `img` then shows the bundle's sprite named `bundleName`.
  void LoadBundleImage(const std::string& bundleName, const AbsentString& url, engine::Image* img);
  // The bundle in `result` (nullptr when none could be had).
  engine::Task BundleLoad(std::string bundleName, AbsentString url,
                          std::shared_ptr<engine::BundleRef> result);

  const AbsentString& BundleUrl() const { return _bundleUrl; }

 private:
  engine::Task LoadImageTask(std::string bundleName, AbsentString url,
                             engine::Handle<engine::Image> img);

  BundleManager* _manager = nullptr;
  AbsentString _bundleUrl;
};
