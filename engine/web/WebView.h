// WebView: one in-app web page over the app's screen. The app loads an address, shows and hides
// the page, places it (a frame in screen pixels), switches zoom and scroll bars, and clears the
// cache (stored data included when asked). What the page does comes back as events, always on
// the frame loop: page finished (HTTP status, address), loading error (code, message), should
// close (the page's own close gesture; the answer says whether the view may close itself) and
// messages of the page's bridge (path, arguments, the sender's origin and whether it was the
// main frame). Create() gives the back end of the running engine: the helper program in a window,
// the HTTP stand-in in headless runs. The view stops at once when it is destroyed.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A message of the page: "lumi://PATH?KEY=VALUE&..." from a link, or the same from a script.
struct WebMessage {
  std::string Path;
  std::map<std::string, std::string> Args;
  std::string Origin;  // "scheme://host[:port]" of the frame that sent it
  bool MainFrame = true;

  // Reads "lumi://action?key=000" (percent-decoded arguments); false when it is not one.
  static bool FromBridgeUrl(const std::string& url, WebMessage& out);
};

struct WebViewFrame {
  int X = 0, Y = 0, Width = 0, Height = 0;
  bool operator==(const WebViewFrame&) const = default;
};

class WebView {
 public:
  static constexpr const char* BRIDGE_SCHEME = "lumi";

  std::function<void(WebView&, int statusCode, const std::string& url)> OnPageFinished;
  std::function<void(WebView&, int errorCode, const std::string& message)> OnLoadingErrorReceived;
  // Answers whether the view may close itself; unset: it may not.
  std::function<bool(WebView&)> OnShouldClose;
  std::function<void(WebView&, const WebMessage&)> OnMessageReceived;

  WebView();
  virtual ~WebView();
  WebView(const WebView&) = delete;
  WebView& operator=(const WebView&) = delete;

  // The back end of the running engine (headless: the stand-in), or the one the "web_view"
  // setting names ("helper" or "stand-in").
  static std::unique_ptr<WebView> Create();
  // Every web view alive now, oldest first.
  static const std::vector<WebView*>& Alive();

  void Load(const std::string& url);
  void Show();
  void Hide();
  void SetFrame(const WebViewFrame& frame);
  void SetZoomEnabled(bool on);
  void SetScrollBars(bool horizontal, bool vertical);
  void CleanCache(bool includeStoredData);

  const std::string& Url() const { return _url; }
  bool Visible() const { return _visible; }
  const WebViewFrame& Frame() const { return _frame; }
  bool ZoomEnabled() const { return _zoom; }
  bool HorizontalScrollBar() const { return _hScroll; }
  bool VerticalScrollBar() const { return _vScroll; }
  // How many times the cache was cleared, and whether the last time took the stored data too.
  int CacheCleared() const { return _cacheCleared; }
  bool StoredDataCleared() const { return _storedDataCleared; }

  // Runs once a frame (the web-view system): the back end delivers what arrived.
  virtual void Pump() {}

  // For the back ends and the stand-in's script command: deliver an event now.
  void DeliverPageFinished(int statusCode, const std::string& url);
  void DeliverLoadingError(int errorCode, const std::string& message);
  void DeliverShouldClose();
  void DeliverMessage(const WebMessage& message);

 protected:
  virtual void DoLoad(const std::string& url) = 0;
  virtual void DoShow(bool visible) = 0;
  virtual void DoFrame(const WebViewFrame& frame) = 0;
  virtual void DoSettings(bool zoom, bool hScroll, bool vScroll) = 0;
  virtual void DoCleanCache(bool includeStoredData) = 0;

 private:
  std::string _url;
  bool _visible = false;
  WebViewFrame _frame;
  bool _zoom = true, _hScroll = true, _vScroll = true;
  int _cacheCleared = 0;
  bool _storedDataCleared = false;
};

// "scheme://host[:port]" of an address, "" when it has none (the port only when not the default).
std::string OriginOf(const std::string& url);

}  // namespace engine
