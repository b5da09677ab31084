// MediaLoader: what the media loaders share. Each sits on a scene object, takes a name (a label
// for tips and logs) and an address, and looks for the media in memory, then in the file cache,
// then on the network. The loaders with indicators show LoadObj while loading, SuccessObj with the
// media, FailObj after a failure. Every completion first checks that the loader still exists, so
// a loader destroyed while a request is in flight simply drops the result.
#pragma once
#include <string>

#include "app/framework/config/GameStatic.h"
#include "app/framework/model/cache/CacheFile.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

class MediaLoader : public engine::Component {
 public:
  engine::Handle<engine::GameObject> SuccessObj;
  engine::Handle<engine::GameObject> FailObj;
  engine::Handle<engine::GameObject> LoadObj;

 protected:
  // An empty address: the tip "<kind>检测\n" + name + "下载地址为空！"; returns false.
  static bool CheckUrl(const char* kind, const std::string& name, const AbsentString& url);
  static void SetShown(const engine::Handle<engine::GameObject>& object, bool shown);
  void ShowLoading(bool resetOthers);
  void ShowSucceeded();
  void ShowFailed();
  // Fills the file cache in the background (HttpWeb.DownFileDate) when the address has a cache
  // file name; the download reports to no one here.
  static void DownloadToCache(const std::string& name, const std::string& url,
                              const std::string& savePath);
};
