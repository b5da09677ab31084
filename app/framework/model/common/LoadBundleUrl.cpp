/*
 * Finds a bundle by name and hands it back through a shared pointer that the waiting caller also
 * holds. LoadBundleImage starts LoadImageTask, which awaits BundleLoad and then takes the sprite
 * out of the result. The bundle cache is keyed by bundle name but the file cache by address, so a
 * name loaded once gives the same bundle even when a later call passes another address.
 */
#include "app/framework/model/common/LoadBundleUrl.h"

#include "app/framework/config/HttpFromConfig.h"
#include "app/framework/tools/OtherTool.h"
#include "app/framework/tools/WebTask.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/task/Scheduler.h"

LUMI_COMPONENT(LoadBundleUrl) {
  t.Base<MediaLoader>();
}

namespace {
// WebTask turns downloaded bytes into a bundle through this.
void InstallBundleLoader() {
  // A hook that is already set is kept, so calling this before each download changes nothing after
  // the first time.
  if (WebTask::LoadBundle) return;
  WebTask::LoadBundle = [](const std::string& bytes, const std::string& url) {
    auto bundle = engine::Bundle::OpenMemory(bytes, url);
    if (!bundle) return engine::Result<std::shared_ptr<void>>::Fail(bundle.ErrorText());
    // The type is erased to void here and cast back to engine::Bundle in BundleLoad, so both casts
    // have to name the same type.
    return engine::Result<std::shared_ptr<void>>(std::static_pointer_cast<void>(bundle.Value()));
  };
}
}  // namespace

void LoadBundleUrl::LoadBundleImage(const std::string& bundleName, const AbsentString& url,
                                    engine::Image* img) {
  // The image goes in as a handle because it may be destroyed while the load waits.
  StartCoroutine(LoadImageTask(bundleName, url, engine::Handle<engine::Image>(img)));
}

engine::Task LoadBundleUrl::LoadImageTask(std::string bundleName, AbsentString url,
                                          engine::Handle<engine::Image> img) {
  auto bundle = std::make_shared<engine::BundleRef>();
  co_await BundleLoad(bundleName, url, bundle);
  // Empty after an absent address, a failed download, or a failure recorded earlier under this
  // name.
  if (!*bundle) {
    engine::Log::Error("AP包加载失败:" + bundleName);
    OtherTool::TipWarning("资源检测:" + bundleName + "\n下载地址失败！");
    co_return;
  }
  engine::Image* image = img.Get();
  if (!image) co_return;
  auto sprite = (*bundle)->LoadSprite(bundleName);
  // When LoadSprite gives nothing the image gets a null sprite, so it does not go on showing an
  // earlier picture.
  image->SetSprite(sprite ? sprite.Value() : nullptr);
}

engine::Task LoadBundleUrl::BundleLoad(std::string bundleName, AbsentString url,
                                       std::shared_ptr<engine::BundleRef> result) {
  engine::Handle<LoadBundleUrl> self(this);
  // A caller may pass no holder; a private one lets the steps below write without testing for
  // null.
  if (!result) result = std::make_shared<engine::BundleRef>();
  *result = nullptr;
  _bundleUrl = url;
  if (IsNullOrEmpty(url)) {
    OtherTool::TipWarning("AP包检测:" + bundleName + "\n下载地址为空！");
    co_return;
  }
  const std::string address = *url;
  const std::string label = "AP包：" + (Owner() ? Owner()->Name() : std::string());
  _manager = &BundleManager::GetInstance();
  auto& dic = _manager->BundleDic();
  // The presence of the name decides, not the pointer: a recorded failure is a hit too and gives
  // nullptr without a new attempt.
  if (auto it = dic.find(bundleName); it != dic.end()) {
    *result = it->second;
    co_return;
  }
  CacheFile::Entry cached = CacheFile::Find(address, DownloadFileType::BUNDLEFILE);
  bool fromFile = false;
  if (cached.Exists) {
    auto bytes = std::make_shared<std::string>();
    auto read = std::make_shared<bool>(false);
    auto done = engine::MakeSignal();
    // Captures only shared state, so it does not touch this component. Done is set last because
    // the coroutine reads the other two once it is set.
    CacheFile::Read(cached.SavePath, [bytes, read, done](bool ok, std::string data) {
      *read = ok;
      *bytes = std::move(data);
      done->Done = true;
    });
    engine::WaitSignal wait{done};
    co_await wait;  // a named awaiter: GCC 12 may destroy a temporary one twice
    auto opened = *read ? engine::Bundle::OpenMemory(std::move(*bytes), bundleName)
                        : engine::Result<engine::BundleRef>::Fail("cannot read " + cached.SavePath);
    if (opened) {
      *result = opened.Value();
      fromFile = true;
    } else {
      engine::Log::Warning("AP包缓存损坏:" + cached.SavePath + "\n" + opened.ErrorText());
      // Only contents that do not open are dropped; an unreadable file may be fine.
      if (*read) CacheFile::Delete(cached.SavePath);
    }
  }
  // Still false both when no file was cached and when the file did not open, so either case goes
  // on to the address.
  if (!fromFile) {
    InstallBundleLoader();
    DownloadToCache(label, address, cached.SavePath);
    auto loaded = std::make_shared<std::shared_ptr<void>>();
    co_await WebTask::GetBundles(
        HttpFromConfig::Make(label, AbsentString(address), cached.SavePath), loaded);
    *result = std::static_pointer_cast<engine::Bundle>(*loaded);
  }
  // An overlapping load of the same name that finished first keeps its entry.
  auto& cache = BundleManager::GetInstance().BundleDic();
  // The name is tested here as well, so a nullptr left by a failed load stays recorded, while this
  // caller still receives its own result.
  if (!cache.count(bundleName)) cache[bundleName] = *result;
}
