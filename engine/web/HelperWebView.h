// HelperWebView: the web view of a window. It starts our helper program lumi-webview (one GTK
// window with one WebKitGTK view, kept over the app's window at the page's frame) and speaks to it
// over a socket pair, one JSON object a line each way, so that the web engine's loop and faults
// stay out of the app's process. Commands go out as the app calls; events are read without
// blocking once a frame. A helper that cannot start or that ends is a loading error (-2); the
// helper is told to quit, and is reaped (killed after a second) when the view goes.
#pragma once
#include <sys/types.h>

#include <string>

#include "engine/web/WebView.h"

namespace engine {

class HelperWebView : public WebView {
 public:
  static constexpr int HELPER_ENDED = -2;

  HelperWebView();
  ~HelperWebView() override;

  void Pump() override;
  // The helper program: the "webview_helper" setting, else beside the app's build, else PATH.
  static std::string HelperPath();

 protected:
  void DoLoad(const std::string& url) override;
  void DoShow(bool visible) override;
  void DoFrame(const WebViewFrame& frame) override;
  void DoSettings(bool zoom, bool hScroll, bool vScroll) override;
  void DoCleanCache(bool includeStoredData) override;

 private:
  bool Start();
  void Send(const std::string& line);
  void SendPlacement();
  void HandleLine(const std::string& line);
  void Ended(const std::string& why);

  int _socket = -1;
  pid_t _pid = -1;
  bool _ended = false;
  bool _startFailed = false;
  std::string _in;
  float _placedX = -1, _placedY = -1, _placedScale = -1;
};

}  // namespace engine
