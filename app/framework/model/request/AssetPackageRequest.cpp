#include "app/framework/model/request/AssetPackageRequest.h"

#include "app/framework/control/HotUpdateCtr.h"
#include "app/framework/model/scenes/NativeSceneManager.h"
#include "app/framework/tools/AssetPackageTool.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/task/Scheduler.h"

LUMI_COMPONENT(AssetPackageRequest) {
  t.Handler("RestUpdatePackage", &AssetPackageRequest::RestUpdatePackage);
}

namespace {
// Clears a flag when the sequence that set it ends, also when it is stopped midway.
struct FlagGuard {
  bool& Flag;
  ~FlagGuard() { Flag = false; }
};
// Ends the running switch when its sequence ends, unless a newer switch has taken over.
struct SwitchGuard {
  int& Running;
  int Id;
  ~SwitchGuard() {
    if (Running == Id) Running = 0;
  }
};
}  // namespace

void AssetPackageRequest::UpdatePackage(const std::string& scene, Action action) {
  // Two switches at once would share the stored target and both load.
  if (IsSwitching()) {
    engine::Log::Warning(BUSY_WARNING + scene);
    return;
  }
  if (engine::Screen::Orientation() == engine::ScreenOrientation::LandscapeLeft)
    engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
  _config = NativeSceneManager::GetInstance().UpdateNativeScene(scene);
  _action = std::move(action);
  _scene = scene;
  if (!_config) return;
  if (HotUpdateCtr::Instance) HotUpdateCtr::Instance->LoadScenePanelSet(true);
  StartCoroutine(Switch(*_config));
}

void AssetPackageRequest::UpdatePackageWhenFree(const std::string& scene, Action action) {
  if (IsSwitching()) {
    _kept = KeptSwitch{scene, std::move(action)};
    return;
  }
  _kept.reset();
  UpdatePackage(scene, std::move(action));
}

void AssetPackageRequest::StartKeptSwitch() {
  // A callback that started the next switch keeps the kept one waiting for that switch instead.
  if (!_kept || IsSwitching()) return;
  KeptSwitch next = std::move(*_kept);
  _kept.reset();
  UpdatePackage(next.Scene, std::move(next.Callback));
}

void AssetPackageRequest::RestUpdatePackage() {
  UpdatePackage(_scene, _action);
}

engine::Task AssetPackageRequest::Switch(NativeSceneConfig::Config config) {
  // Marked here, not by the caller: a sequence that never starts leaves no switch running.
  const int id = ++_switchSerial;
  _runningSwitch = id;
  SwitchGuard running{_runningSwitch, id};
  _loadRequested = false;
  {
    FlagGuard inUpdate{_inUpdate};
    _inUpdate = true;
    co_await AssetPackageTool::UpdatePackage(config.PackageName, this);
  }
  // A failed update has opened the package error panel; the loading panel stays under it.
  if (_loadRequested) co_await SceneLoad(id);
  if (_runningSwitch == id) _runningSwitch = 0;
  StartKeptSwitch();
}

engine::Task AssetPackageRequest::SceneLoad(int switchId) {
  if (!_config) co_return;
  NativeSceneConfig::Config config = *_config;
  std::string path = NativeSceneManager::GetInstance().GetScenePath(config);
  if (HotUpdateCtr::Instance) HotUpdateCtr::Instance->InitGlobalConfig();
  auto loaded = std::make_shared<bool>(false);
  co_await AssetPackageTool::LoadSceneAsync(path, false, config.PackageName, loaded);
  if (!*loaded) {
    // The current scene stays; the error panel offers the reload instead of a hidden failure.
    if (HotUpdateCtr::Instance)
      HotUpdateCtr::Instance->PackageLogError(config.PackageName, "场景加载失败:" + path);
    co_return;
  }
  if (HotUpdateCtr::Instance) HotUpdateCtr::Instance->LoadScenePanelSet(false);
  if (config.IsLandscapeLeft)
    engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
  if (HotUpdateCtr::Instance)
    HotUpdateCtr::Instance->HotUpdateCanvasPortrait(!config.IsLandscapeLeft);
  // The switch is over before its callback runs, so the callback may start the next one.
  if (switchId != 0 && _runningSwitch == switchId) _runningSwitch = 0;
  if (_action) {
    Action action = _action;
    action();
  }
}

void AssetPackageRequest::OnMessage(const std::string& msg) {
  if (HotUpdateCtr::Instance) HotUpdateCtr::Instance->SetVersionProgressInfo(msg, "", 0);
}

void AssetPackageRequest::OnProgress(float progress) {
  if (HotUpdateCtr::Instance) HotUpdateCtr::Instance->SetVersionProgressInfo("", "", progress);
}

void AssetPackageRequest::OnVersion(const std::string& ver) {
  std::string name = _config ? _config->ChinaSceneName : "";
  if (HotUpdateCtr::Instance)
    HotUpdateCtr::Instance->SetVersionProgressInfo("", name + "," + ver, 0);
}

void AssetPackageRequest::OnUpdateFinish(bool result, const std::optional<std::string>& error) {
  if (error) engine::Log::Error("OnUpdateFinish:" + *error);
  if (!result) return;
  if (_inUpdate) {
    _loadRequested = true;  // the switch's own sequence loads the scene right after the update
    return;
  }
  StartCoroutine(SceneLoad(0));
}
