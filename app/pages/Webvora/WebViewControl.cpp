/*
 * Runs the stay in the web page scene, from the request to open it to the way back. Open leaves
 * the address, the direction and the return scene in shared state before it switches scenes, and
 * the instance in the new scene reads them. Opening suspends the back key and may turn the screen;
 * IsPortraitSet and RestoreBackKey undo this, each behind its own flag, so the back button and
 * OnDestroy can both call them.
 */
#include "app/pages/Webvora/WebViewControl.h"

#include "app/framework/config/GameStatic.h"
#include "app/framework/tools/LocalPrefs.h"
#include "app/pages/PageNavigation.h"
#include "app/pages/Webvora/WebViewPage.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/task/Scheduler.h"

LUMI_COMPONENT(WebViewControl) {
  t.Field("Page", &WebViewControl::Page);
  t.Handler("ButtonSceneBack", &WebViewControl::ButtonSceneBack);
  t.Handler("IsPortraitSet", &WebViewControl::IsPortraitSet);
}

void WebViewControl::OnStart() {
  StartCoroutine(Opening());
}

engine::Task WebViewControl::Opening() {
  GameStatic::IsSetActiveRequest = true;
  // Notes that this instance suspended the key; RestoreBackKey touches the shared flag only when
  // this is set.
  _backKeySuspended = true;
  if (!GameStatic::IsPortrait) {
    // Saved before the turn, because IsPortraitSet later gives this value back to the screen.
    _orientation = engine::Screen::Orientation();
    engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
    co_await engine::WaitSeconds{1.0f};
  }
  if (!IsNullOrEmpty(GameStatic::WebViewUrl) && Page) Page->OpenWebView(*GameStatic::WebViewUrl);
}

void WebViewControl::Open(const std::string& url, bool portrait, const std::string& backScene) {
  // Address and direction must be in place before SwitchTo, because Opening reads them once the
  // new scene starts.
  GameStatic::WebViewUrl = url;
  GameStatic::IsPortrait = portrait;
  LocalPrefs::SetString(BACK_SCENE_KEY, backScene);
  PageNavigation::SwitchTo("Webvora");
}

void WebViewControl::ButtonSceneBack() {
  IsPortraitSet();
  PageNavigation::SwitchTo(LocalPrefs::GetString(BACK_SCENE_KEY, DEFAULT_BACK_SCENE));
  RestoreBackKey();
}

void WebViewControl::IsPortraitSet() {
  // IsPortrait also serves as the mark that nothing is left to turn back: it is set to true below,
  // so a second call does nothing.
  if (GameStatic::IsPortrait) return;
  engine::Screen::SetOrientation(_orientation);
  GameStatic::IsPortrait = true;
}

void WebViewControl::RestoreBackKey() {
  if (!_backKeySuspended) return;
  _backKeySuspended = false;
  GameStatic::IsSetActiveRequest = false;
}

void WebViewControl::OnDestroy() {
  // A scene left by another road (a switch started elsewhere, the app's reset) must not leave
  // the back key dead or the screen turned.
  IsPortraitSet();
  RestoreBackKey();
}
