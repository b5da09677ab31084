/*
 * Owns the web view and turns its events into app actions. OpenWebView creates the view and
 * connects the handlers before it loads the address, and OnUpdate keeps the view fitted to the
 * screen. A close message, the view's own close request and a load error share one way out:
 * CloseWebView hides the view, then SceneBack leaves the scene. Hiding does not destroy the view,
 * which stays in _webView until it is replaced or the component goes.
 */
#include "app/pages/Webvora/WebViewPage.h"

#include "app/framework/config/GameStatic.h"
#include "app/framework/config/HttpsConfig.h"
#include "app/framework/platform/UrlOpener.h"
#include "app/framework/tools/OtherTool.h"
#include "app/framework/tools/PlatformUtility.h"
#include "app/pages/LoginRegister/LoginRegistMgr.h"
#include "app/pages/Webvora/WebBridge.h"
#include "app/pages/Webvora/WebViewControl.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(WebViewPage) {
  t.Handler("OpenWebView", &WebViewPage::OpenWebView);
  t.Handler("CloseWebView", &WebViewPage::CloseWebView);
}

namespace {
engine::WebViewFrame FullScreen() {
  return {0, 0, engine::Screen::Width(), engine::Screen::Height()};
}
}  // namespace

void WebViewPage::OpenWebView(const std::string& url) {
  engine::Log::Warning("开始加载网址\n" + url);
  _webView = engine::WebView::Create();
  _webView->SetFrame(FullScreen());
  // The callbacks capture this, so the view must not outlive the component; OnDestroy releases it
  // for that reason. They are connected before Load so that an early event finds its handler.
  _webView->OnMessageReceived = [this](engine::WebView& v, const engine::WebMessage& m) {
    OnMessageReceived(v, m);
  };
  _webView->OnShouldClose = [this](engine::WebView& v) { return OnShouldClose(v); };
  _webView->OnPageFinished = [this](engine::WebView& v, int status, const std::string& u) {
    OnPageFinished(v, status, u);
  };
  _webView->OnLoadingErrorReceived = [this](engine::WebView& v, int code, const std::string& m) {
    OnLoadingErrorReceived(v, code, m);
  };
  _webView->Load(url);
  _webView->Show();
}

void WebViewPage::OnUpdate() {
  // The screen turned or resized: the page keeps covering it.
  if (_webView) _webView->SetFrame(FullScreen());
}

void WebViewPage::SceneBack() {
  if (WebViewControl::Instance) WebViewControl::Instance->ButtonSceneBack();
}

void WebViewPage::OnMessageReceived(engine::WebView&, const engine::WebMessage& message) {
  // The origin is compared with GameStatic::WebViewUrl, not with the address given to OpenWebView,
  // so the two must agree for the page's messages to count.
  switch (WebBridge::Decide(message, GameStatic::WebViewUrl)) {
    case BridgeAction::ClosePage:
      CloseWebView();
      SceneBack();
      break;
    case BridgeAction::QuitApp:
      UtilityTool::PlatformUtility::QuitSoftware();
      break;
    case BridgeAction::OpenService:
      UrlOpener::OpenUrl(WebBridge::ServiceLink(HttpsConfig::ServiceUrl, GameStatic::User_phone));
      break;
    case BridgeAction::Logout:
      // Logout does not pass through SceneBack, so the screen and the back key are restored here
      // by hand, before the user's data is cleared.
      CloseWebView();
      if (WebViewControl::Instance) {
        WebViewControl::Instance->IsPortraitSet();
        WebViewControl::Instance->RestoreBackKey();
      } else {
        // Without a control nothing recorded who suspended the back key, so the shared flag is
        // cleared directly.
        GameStatic::IsSetActiveRequest = false;
      }
      LoginRegistMgr::GetInstance().DeleteMyUserInfoGameStatic();
      break;
    case BridgeAction::None:
      break;
  }
}

bool WebViewPage::OnShouldClose(engine::WebView&) {
  CloseWebView();
  SceneBack();
  // The view is already hidden and still belongs to _webView, so the request to close it is
  // answered with no.
  return false;
}

void WebViewPage::OnPageFinished(engine::WebView& webView, int, const std::string&) {
  // Applied after each finished load, so a page reached by a link gets the same settings as the
  // first.
  webView.SetZoomEnabled(false);
  webView.SetScrollBars(false, false);
}

void WebViewPage::OnLoadingErrorReceived(engine::WebView&, int errorCode,
                                         const std::string& errorMessage) {
  engine::Log::Error("加载网址报错：" + std::to_string(errorCode) + "\n" + errorMessage);
  // The view covers the whole screen, so it is hidden before the tip is shown.
  CloseWebView();
  OtherTool::TipWarning(LOAD_FAILED_TIP);
  SceneBack();
}

void WebViewPage::CloseWebView() {
  // Makes the call harmless before OpenWebView. The pointer is kept afterwards, so a repeated call
  // hides the view and cleans the cache again.
  if (!_webView) return;
  _webView->Hide();
  _webView->CleanCache(true);
}

void WebViewPage::OnDestroy() {
  _webView.reset();
}
