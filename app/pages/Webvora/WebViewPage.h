// WebViewPage: the page component of the in-app web page. OpenWebView creates the engine's web
// view over the whole screen, loads the address and shows it; its events come back to the
// handlers below on the frame loop. Bridge messages act as WebBridge decides. The web view goes
// with this component.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/web/WebView.h"

class WebViewPage : public engine::Component {
 public:
  // Told on the way back when the page cannot be loaded, so that the entry does not seem dead.
  static constexpr const char* LOAD_FAILED_TIP = "网页没有打开，请检查网络后再试一次";

  void OpenWebView(const std::string& url);
  void CloseWebView();

  void OnMessageReceived(engine::WebView& webView, const engine::WebMessage& message);
  bool OnShouldClose(engine::WebView& webView);
  void OnPageFinished(engine::WebView& webView, int statusCode, const std::string& url);
  void OnLoadingErrorReceived(engine::WebView& webView, int errorCode,
                              const std::string& errorMessage);

  // The web view, nullptr before OpenWebView (tests read its state).
  engine::WebView* View() const { return _webView.get(); }

  void OnUpdate() override;
  void OnDestroy() override;

 private:
  // Leaves through the control when it is there.
  void SceneBack();

  std::unique_ptr<engine::WebView> _webView;
};
