/*
 * Holds what the loaders share: the address check with its warning, the switches between loading,
 * success and failure views, and the background download. View changes go through SetShown, so an
 * object that is unset or gone is skipped.
 */
#include "app/framework/model/common/MediaLoader.h"

#include "app/framework/config/HttpFromConfig.h"
#include "app/framework/tools/HttpWeb.h"
#include "app/framework/tools/OtherTool.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(MediaLoader) {
  t.Field("SuccessObj", &MediaLoader::SuccessObj);
  t.Field("FailObj", &MediaLoader::FailObj);
  t.Field("LoadObj", &MediaLoader::LoadObj);
}

bool MediaLoader::CheckUrl(const char* kind, const std::string& name, const AbsentString& url) {
  if (!IsNullOrEmpty(url)) return true;
  OtherTool::TipWarning(std::string(kind) + "检测\n" + name + "下载地址为空！");
  return false;
}

void MediaLoader::SetShown(const engine::Handle<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* g = object.Get()) g->SetActive(shown);
}

void MediaLoader::ShowLoading(bool resetOthers) {
  SetShown(LoadObj, true);
  // Without the reset, an earlier picture or failure stays visible beside LoadObj.
  if (resetOthers) {
    SetShown(FailObj, false);
    SetShown(SuccessObj, false);
  }
}

void MediaLoader::ShowSucceeded() {
  SetShown(LoadObj, false);
  SetShown(SuccessObj, true);
}

void MediaLoader::ShowFailed() {
  SetShown(LoadObj, false);
  SetShown(FailObj, true);
}

void MediaLoader::DownloadToCache(const std::string& name, const std::string& url,
                                  const std::string& savePath) {
  // With no path there is nowhere to store the file, so no request is made.
  if (savePath.empty()) return;
  // Passes no handlers, so the loader is not told how the download ends.
  HttpWeb::DownFileDate(HttpFromConfig::Make(name, AbsentString(url), savePath));
}
