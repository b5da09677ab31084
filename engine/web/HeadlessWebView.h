// HeadlessWebView: the web view of headless runs. It shows nothing; Load fetches the address over
// HTTP with the engine's client and reports page finished (2xx) or a loading error (another status:
// that status; no reply: -1 and the cause) from the real reply. Bridge messages come from the
// script command web-message, which delivers to the newest live view.
#pragma once
#include <memory>

#include "engine/net/HttpClient.h"
#include "engine/web/WebView.h"

namespace engine {

class HeadlessWebView : public WebView {
 public:
  HeadlessWebView();
  ~HeadlessWebView() override;

  // The body of the last page that finished ("" before).
  const std::string& PageText() const { return _pageText; }

 protected:
  void DoLoad(const std::string& url) override;
  void DoShow(bool) override {}
  void DoFrame(const WebViewFrame&) override {}
  void DoSettings(bool, bool, bool) override {}
  void DoCleanCache(bool) override {}

 private:
  void Abort();

  std::shared_ptr<HeadlessWebView*> _self;
  HttpClient::RequestId _request = 0;
  std::string _pageText;
};

}  // namespace engine
