/*
 * Opens, closes and toggles the system panels. Simple handlers switch one object through Show,
 * which skips an empty handle. The splash works differently: InitSystemSetting starts a coroutine
 * that shows it, waits and then destroys it for good. The two window buttons change the screen and
 * then close the panel that WindowsPanelSet opened. Logging out and quitting are passed on to
 * LoginRegistMgr and UtilityTool.
 */
#include "app/framework/control/HotUpdateSystem.h"

#include "app/framework/config/HttpsConfig.h"
#include "app/framework/control/HotUpdatePackage.h"
#include "app/framework/model/common/LoadGifUrl.h"
#include "app/framework/platform/DisplayModes.h"
#include "app/framework/tools/UtilityTool.h"
#include "app/pages/LoginRegister/LoginRegistMgr.h"
#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/task/Scheduler.h"

// Scene data refers to panels and handlers by these strings, so a string has to stay as it is even
// when the member behind it is renamed.
LUMI_COMPONENT(HotUpdateSystem) {
  t.Field("LoginExpired", &HotUpdateSystem::LoginExpired);
  t.Field("AndroidQuit", &HotUpdateSystem::AndroidQuit);
  t.Field("PowerOn", &HotUpdateSystem::PowerOn);
  t.Field("WaitWeb", &HotUpdateSystem::WaitWeb);
  t.Field("DateRequest", &HotUpdateSystem::DateRequest);
  t.Field("WindowsSet", &HotUpdateSystem::WindowsSet);
  t.Field("Window", &HotUpdateSystem::Window);
  t.Field("FullScreen", &HotUpdateSystem::FullScreen);
  t.Handler("OpenDateRequest", &HotUpdateSystem::OpenDateRequest);
  t.Handler("OpenLoginExpired", &HotUpdateSystem::OpenLoginExpired);
  t.Handler("ButtonLoginExpired", &HotUpdateSystem::ButtonLoginExpired);
  t.Handler("QuitAppPanelSet", &HotUpdateSystem::QuitAppPanelSet);
  t.Handler("ButtonQuit", &HotUpdateSystem::ButtonQuit);
  t.Handler("WaitLoadActiveSet", &HotUpdateSystem::WaitLoadActiveSet);
  t.Handler("SetActiveClose", &HotUpdateSystem::SetActiveClose);
  t.Handler("LoadLocalScene", &HotUpdateSystem::LoadLocalScene);
  t.Handler("WindowsPanelSet", &HotUpdateSystem::WindowsPanelSet);
  t.Handler("ButtonWindowScreen", &HotUpdateSystem::ButtonWindowScreen);
  t.Handler("ButtonFullScreen", &HotUpdateSystem::ButtonFullScreen);
}

namespace {
void Show(const engine::Handle<engine::GameObject>& g, bool on) {
  if (auto* o = g.Get()) o->SetActive(on);
}
}  // namespace

void HotUpdateSystem::InitSystemSetting() {
  PlayPowerOn();
}

void HotUpdateSystem::PlayPowerOn() {
  // PowerOnTask uses the splash pointer without a check of its own, so this test has to come
  // first.
  if (!PowerOn) return;
  StartCoroutine(PowerOnTask());
}

engine::Task HotUpdateSystem::PowerOnTask() {
  engine::GameObject* splash = PowerOn.Get();
  splash->SetActive(true);
  if (auto* gif = splash->GetComponentInChildren<LoadGifUrl>(true))
    gif->StartCoroutine(gif->LoadGif("启动页", HttpsConfig::ResourceUrl + SplashGif, 0.5f, true));
  co_await engine::WaitSeconds{SplashSeconds};
  // The handle is looked up again instead of reusing the pointer from before the wait, since the
  // splash may have been destroyed in the meantime.
  if (auto* s = PowerOn.Get()) engine::Engine::Destroy(s);
}

void HotUpdateSystem::OpenDateRequest() {
  Show(DateRequest, true);
}

void HotUpdateSystem::OpenLoginExpired() {
  Show(LoginExpired, true);
}

void HotUpdateSystem::ButtonLoginExpired() {
  Show(LoginExpired, false);
  LoginRegistMgr::GetInstance().DeleteMyUserInfoGameStatic();
}

void HotUpdateSystem::QuitAppPanelSet() {
  // Tests the hierarchy, not the object's own flag: under an inactive parent the panel counts as
  // hidden and is switched on.
  if (auto* q = AndroidQuit.Get()) q->SetActive(!q->ActiveInHierarchy());
}

void HotUpdateSystem::ButtonQuit() {
  UtilityTool::PlatformUtility::QuitSoftware();
}

void HotUpdateSystem::WaitLoadActiveSet(bool isPopup) {
  Show(WaitWeb, isPopup);
  // The overlay's spinner is the loading GIF (cached after its first use).
  if (auto* overlay = WaitWeb.Get(); isPopup && overlay)
    if (auto* gif = overlay->GetComponentInChildren<LoadGifUrl>())
      gif->StartCoroutine(gif->LoadGif(
          "等待网络", HttpsConfig::ResourceUrl + HotUpdatePackage::LoadingGif, 0.5f, true));
}

void HotUpdateSystem::SetActiveClose(engine::GameObject* obj) {
  if (obj) obj->SetActive(false);
}

void HotUpdateSystem::LoadLocalScene() {
  UtilityTool::ScenesUtility::LoadLocalScene(false);
}

void HotUpdateSystem::WindowsPanelSet() {
  auto* panel = WindowsSet.Get();
  if (!panel) return;
  panel->SetActive(!panel->ActiveInHierarchy());
  // Read again after the toggle: the two buttons need setting only when the panel is now really
  // visible, which excludes both a panel just closed and one under an inactive parent.
  if (!panel->ActiveInHierarchy()) return;
  bool full = engine::Screen::FullScreen();
  Show(Window, full);
  Show(FullScreen, !full);
}

void HotUpdateSystem::ButtonWindowScreen() {
  // Works from the current size, so 1920 x 1080 becomes 1280 x 720, and dividing first rounds
  // down: a width of 1000 gives 333 * 2 = 666.
  engine::Screen::SetResolution(engine::Screen::Width() / 3 * 2, engine::Screen::Height() / 3 * 2);
  engine::Screen::SetFullScreen(false);
  Show(WindowsSet, false);
}

void HotUpdateSystem::ButtonFullScreen() {
  auto modes = DisplayModes::Supported();
  // The last entry is the largest only as long as DisplayModes::Supported lists sizes in ascending
  // order. Calling back() on an empty vector is undefined, hence the check.
  if (!modes.empty()) engine::Screen::SetResolution(modes.back().Width, modes.back().Height);
  engine::Screen::SetFullScreen(true);
  Show(WindowsSet, false);
}
