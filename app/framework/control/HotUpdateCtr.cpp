/*
 * Serves as the front door to the controllers of the app canvas: a request is recorded as a line
 * of text, then passed to Package, System, WarmTip or Gaming. When that controller is not set, the
 * request is still recorded but goes no further. OnStart keeps one canvas alive across scene loads
 * and sets up the system, the tips and the analytics SDK. Analytics events go out from a
 * coroutine, which initialises the SDK first when that has not yet succeeded.
 */
#include "app/framework/control/HotUpdateCtr.h"

#include "app/framework/config/GameStatic.h"
#include "app/framework/control/GlobalReset.h"
#include "app/framework/control/HotUpdateGaming.h"
#include "app/framework/control/HotUpdatePackage.h"
#include "app/framework/control/HotUpdateSystem.h"
#include "app/framework/control/HotUpdateWarmTip.h"
#include "app/framework/model/ButtonOnClick.h"
#include "app/framework/model/request/AssetPackageRequest.h"
#include "app/framework/model/request/SetActiveRequest.h"
#include "app/framework/platform/AnalyticsSdk.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/task/Scheduler.h"
#include "engine/ui/Canvas.h"

LUMI_COMPONENT(HotUpdateCtr) {
  // AnalyticsKey is deliberately not a scene field: it comes from the settings only.
  t.Field("Package", &HotUpdateCtr::Package);
  t.Field("System", &HotUpdateCtr::System);
  t.Field("WarmTip", &HotUpdateCtr::WarmTip);
  t.Field("Gaming", &HotUpdateCtr::Gaming);
  t.Handler("OpenGameTime", &HotUpdateCtr::OpenGameTime);
  t.Handler("WindowsPanelSet", &HotUpdateCtr::WindowsPanelSet);
  t.Handler("LoginExpiredPanelSet", &HotUpdateCtr::LoginExpiredPanelSet);
  t.Handler("OpenNotReachable", &HotUpdateCtr::OpenNotReachable);
  t.Handler("LoadScenePanelSet", &HotUpdateCtr::LoadScenePanelSet);
}

namespace {
// The controllers that live inside the app canvas register again as the instances.
void RestoreRegistrations(engine::GameObject& canvas) {
  for (auto* stack : canvas.GetComponentsInChildren<SetActiveRequest>(true))
    stack->RegisterInstance();
  for (auto* switcher : canvas.GetComponentsInChildren<AssetPackageRequest>(true))
    switcher->RegisterInstance();
}
}  // namespace

// The key is read once, at construction, so the settings must be loaded before the scene that
// holds this component.
HotUpdateCtr::HotUpdateCtr()
    : AnalyticsKey(engine::Settings::Instance().Get("analytics_key", AnalyticsSdk::DefaultKey)) {}

// Keeps the newest RequestLimit lines, oldest first: at the limit the front line is dropped before
// the new one is added.
void HotUpdateCtr::Record(std::string line) {
  if (Requests.size() >= RequestLimit) Requests.erase(Requests.begin());
  Requests.push_back(std::move(line));
}

void HotUpdateCtr::OpenGameTime() {
  Record("OpenGameTime");
  if (Gaming) Gaming->OpenGameTime();
}

void HotUpdateCtr::WindowsPanelSet() {
  Record("WindowsPanelSet");
  if (System) System->WindowsPanelSet();
}

void HotUpdateCtr::OpenDateRequest() {
  Record("OpenDateRequest");
  if (System) System->OpenDateRequest();
}

void HotUpdateCtr::OpenLoginExpired() {
  Record("OpenLoginExpired");
  if (System) System->OpenLoginExpired();
}

void HotUpdateCtr::LoginExpiredPanelSet() {
  Record("LoginExpiredPanelSet");
  // The controller's method has another name; the recorded line keeps the name of the request.
  if (System) System->QuitAppPanelSet();
}

void HotUpdateCtr::StatusBarTip(const std::string& conent) {
  Record("StatusBarTip:" + conent);
  if (WarmTip) WarmTip->StatusBarTip(conent);
}

void HotUpdateCtr::OpenNotReachable() {
  Record("OpenNotReachable");
  if (WarmTip) WarmTip->OpenNotReachable();
}

void HotUpdateCtr::PackageLogError(const std::string& title, const std::string& content) {
  Record("PackageLogError:" + title + "|" + content);
  if (Package) Package->ShowLogError(title, content);
}

void HotUpdateCtr::LoadScenePanelSet(bool isActive) {
  Record(std::string("LoadScenePanelSet:") + (isActive ? "1" : "0"));
  if (Package) Package->LoadSceneSetActive(isActive);
}

void HotUpdateCtr::WaitLoadActiveSet(bool isPopup) {
  Record(std::string("WaitLoadActiveSet:") + (isPopup ? "1" : "0"));
  if (System) System->WaitLoadActiveSet(isPopup);
}

// Sets both canvas values in either branch, so nothing of the other orientation remains after a
// switch. Without an owner or a canvas the request is only recorded.
void HotUpdateCtr::HotUpdateCanvasPortrait(bool isPortrait) {
  Record(std::string("HotUpdateCanvasPortrait:") + (isPortrait ? "1" : "0"));
  auto* canvas = Owner() ? Owner()->GetComponent<engine::Canvas>() : nullptr;
  if (!canvas) return;
  if (isPortrait) {
    canvas->ReferenceResolution = {1100, 1624};
    canvas->MatchWidthOrHeight = 0;
  } else {
    canvas->ReferenceResolution = {2048, 1536};
    canvas->MatchWidthOrHeight = 1;
  }
}

// Empty text and a progress of 0 mean "leave as it is": ("", "", 0.5) moves only the slider. The
// bar can therefore not be set back to 0 through this call.
void HotUpdateCtr::SetVersionProgressInfo(const std::string& msg, const std::string& ver,
                                          float progress) {
  Record("SetVersionProgressInfo:" + msg + "|" + ver + "|" + std::to_string(progress));
  if (!Package) return;
  if (!msg.empty()) Package->SetSliderProgress(msg);
  if (!ver.empty()) Package->SetSliderVersion(ver);
  if (progress != 0) Package->SetSliderProgress(progress);
}

void HotUpdateCtr::InitGlobalConfig() {
  Record("InitGlobalConfig");
  GlobalReset::Run();
}

// The flag is set only on success, so after a failure the next UploadEvent tries the
// initialisation again.
void HotUpdateCtr::InitAd() {
  auto r = AnalyticsSdk::Instance().Init(AnalyticsKey);
  if (r) {
    GameStatic::IsInitAd = true;
    return;
  }
  engine::Log::Error("广告初始化失败:" + r.ErrorText());
}

// Index 2 reports a login and 1 a registration. Other values are recorded and may still initialise
// the SDK, but send no event.
void HotUpdateCtr::UploadEvent(int index) {
  Record("UploadEvent:" + std::to_string(index));
  StartCoroutine(UploadEventTask(index));
}

engine::Task HotUpdateCtr::UploadEventTask(int index) {
  if (!GameStatic::IsInitAd) {
    InitAd();
    // Leaves the SDK 0.3 seconds after an initialisation attempt, whatever its result. Later
    // events skip the wait once the flag is set.
    co_await engine::WaitSeconds{0.3f};
  }
  // The event is tried also when the initialisation failed; the SDK then reports why.
  engine::Result<void> sent;
  // Read after the wait, so it carries the phone number known at that moment; an absent one is
  // sent as "".
  AnalyticsSdk::Properties custom{{"phone", Str(GameStatic::User_phone)}};
  if (index == 2)
    sent = AnalyticsSdk::Instance().LoginEvent("账号密码登录", std::string("已登录"), custom);
  else if (index == 1)
    sent = AnalyticsSdk::Instance().RegisterEvent("手机号注册", std::nullopt, custom);
  else
    co_return;
  if (!sent) engine::Log::Error("广告上传事件失败:" + sent.ErrorText());
}

void HotUpdateCtr::OnStart() {
  auto* eng = engine::Engine::Current();
  if (!eng || !Owner()) return;
  // Only active and enabled instances count, so a disabled canvas does not make this one a
  // duplicate.
  std::vector<HotUpdateCtr*> live;
  for (auto* c : eng->FindAll<HotUpdateCtr>())
    if (c->IsActiveAndEnabled()) live.push_back(c);

  if (live.size() > 1) {
    // The first scene was loaded again while the first canvas survives: this canvas goes, and
    // the survivor's controllers become the registered instances again (the duplicates
    // registered themselves when they were created).
    for (auto* other : live) {
      // Only a canvas that has been through the set-up below carries _survivor, which tells it
      // from newly loaded ones.
      if (other == this || !other->_survivor) continue;
      other->RegisterInstance();
      RestoreRegistrations(*other->Owner());
    }
    // Removes the whole owning object. The return keeps a duplicate from running the set-up a
    // second time.
    engine::Engine::Destroy(Owner());
    return;
  }

  // Climbs to the topmost ancestor, because a kept child would still go when its parent is
  // destroyed.
  engine::GameObject* root = Owner();
  while (root->Parent()) root = root->Parent();
  eng->DontDestroyOnLoad(root);
  _survivor = true;
  RegisterInstance();

  if (System) System->InitSystemSetting();
  if (WarmTip) WarmTip->InitWarmTipSet();
  engine::Log::Warning(engine::Application::ProductName() + "sdk：");
  // PreInit does not set IsInitAd, so the first UploadEvent still goes through InitAd.
  if (auto r = AnalyticsSdk::Instance().PreInit(AnalyticsKey); !r)
    engine::Log::Error("广告初始化失败:" + r.ErrorText());
}

void HotUpdateCtr::OnUpdate() {
  ButtonOnClick::TouchHook();
}
