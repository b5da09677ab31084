/*
 * Keeps the list of live views, chooses the back end and stands between app and back end. A setter
 * stores the new state and then calls the matching Do... method; events come the other way through
 * the Deliver... methods, which call the app's handler if one is set. A system registered at
 * start-up pumps the views in the Network stage. The parsing of bridge messages and origins is
 * here too.
 */
#include "engine/web/WebView.h"

#include <curl/curl.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/UrlPolicy.h"
#include "engine/platform/Settings.h"
#include "engine/web/HeadlessWebView.h"
#include "engine/web/HelperWebView.h"

namespace engine {

namespace {

// A function-local static is built at first use, so the order of static initialisation does not
// matter. The constructor appends and the destructor erases, which keeps the list oldest first.
std::vector<WebView*>& Views() {
  static std::vector<WebView*> views;
  return views;
}

// Pumps every live web view once a frame, with the network, so its events run on the frame loop.
class WebViewSystem : public System {
 public:
  void OnFrame(Stage stage) override {
    if (stage != Stage::Network) return;
    // A handler may destroy a view (and so change the list): pump a copy, skipping the gone.
    auto views = Views();
    for (WebView* v : views)
      if (std::find(Views().begin(), Views().end(), v) != Views().end()) v->Pump();
  }
  int Order() const override { return 10; }
};

// The constant exists only so that its initialiser runs and registers the factory.
const bool kRegistered = [] {
  Engine::RegisterSystem(typeid(WebViewSystem),
                         [](Engine&) { return std::make_unique<WebViewSystem>(); });
  return true;
}();

std::string Unescape(const std::string& s) {
  // "+" stands for a blank in a query.
  std::string plus = s;
  // Must come before the percent-decoding, or an encoded plus would become a blank too: "a+b%2Bc"
  // gives "a b+c".
  std::replace(plus.begin(), plus.end(), '+', ' ');
  int length = 0;
  char* out = curl_easy_unescape(nullptr, plus.c_str(), static_cast<int>(plus.size()), &length);
  if (!out) return plus;
  // Built from the length, so a decoded zero byte does not cut the text short.
  std::string text(out, static_cast<size_t>(length));
  curl_free(out);
  return text;
}

}  // namespace

bool WebMessage::FromBridgeUrl(const std::string& url, WebMessage& out) {
  const std::string prefix = std::string(WebView::BRIDGE_SCHEME) + "://";
  if (url.size() < prefix.size()) return false;
  std::string head = url.substr(0, prefix.size());
  std::transform(head.begin(), head.end(), head.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (head != prefix) return false;
  std::string rest = url.substr(prefix.size());
  // The fragment goes first, so that a "?" inside it is not taken for the start of a query.
  if (auto hash = rest.find('#'); hash != std::string::npos) rest.resize(hash);
  size_t q = rest.find('?');
  std::string path = rest.substr(0, q);
  while (!path.empty() && path.back() == '/') path.pop_back();
  out.Path = Unescape(path);
  out.Args.clear();
  if (q == std::string::npos) return true;
  std::string query = rest.substr(q + 1);
  size_t at = 0;
  // at may equal the size, for an empty query or one ending in "&"; substr then gives an empty
  // pair, which is skipped.
  while (at <= query.size()) {
    size_t amp = query.find('&', at);
    std::string pair = query.substr(at, amp == std::string::npos ? std::string::npos : amp - at);
    if (!pair.empty()) {
      // Split before decoding, so an encoded "&" or "=" stays part of its value. Only the first
      // "=" counts: "k=a=b" gives "a=b", and a bare "flag" gives an empty value.
      size_t eq = pair.find('=');
      std::string key = Unescape(pair.substr(0, eq));
      std::string value = eq == std::string::npos ? "" : Unescape(pair.substr(eq + 1));
      // The first of a repeated key counts, as a page's own query reader would take it.
      out.Args.emplace(key, value);
    }
    if (amp == std::string::npos) break;
    at = amp + 1;
  }
  return true;
}

std::string OriginOf(const std::string& url) {
  auto parts = UrlPolicy::Parse(url);
  if (!parts || parts.Value().Host.empty()) return "";
  const auto& p = parts.Value();
  std::string origin = p.Scheme + "://" + p.Host;
  // For https, port 443 is left out and 8443 is appended as ":8443".
  bool defaultPort = (p.Scheme == "http" && p.Port == 80) || (p.Scheme == "https" && p.Port == 443);
  if (p.Port > 0 && !defaultPort) origin += ":" + std::to_string(p.Port);
  return origin;
}

WebView::WebView() {
  Views().push_back(this);
}

WebView::~WebView() {
  std::erase(Views(), this);
}

// This is the live list itself: a loop whose body may create or destroy views needs a copy.
const std::vector<WebView*>& WebView::Alive() {
  return Views();
}

std::unique_ptr<WebView> WebView::Create() {
  // The "web_view" setting chooses a back end against the run's kind: "helper" in a headless
  // run (a test of the helper itself), "stand-in" in a window (no web engine on the machine).
  std::string chosen = Settings::Instance().Get("web_view");
  auto* engine = Engine::Current();
  // Without a current engine the run counts as headless. A setting other than the two known names
  // leaves the choice to the run's kind.
  bool windowed = engine && !engine->Options().Headless;
  if (chosen == "helper" || (windowed && chosen != "stand-in"))
    return std::make_unique<HelperWebView>();
  return std::make_unique<HeadlessWebView>();
}

void WebView::Load(const std::string& url) {
  // Stored first, because DoLoad may deliver an error before it returns and the handler may read
  // Url().
  _url = url;
  DoLoad(url);
}

void WebView::Show() {
  _visible = true;
  DoShow(true);
}

void WebView::Hide() {
  _visible = false;
  DoShow(false);
}

void WebView::SetFrame(const WebViewFrame& frame) {
  // An unchanged frame is not sent again; this includes an all-zero frame set first, as _frame
  // starts that way.
  if (frame == _frame) return;
  _frame = frame;
  DoFrame(frame);
}

void WebView::SetZoomEnabled(bool on) {
  _zoom = on;
  // Back ends take the three switches together, so the stored values of the other two go along.
  DoSettings(_zoom, _hScroll, _vScroll);
}

void WebView::SetScrollBars(bool horizontal, bool vertical) {
  _hScroll = horizontal;
  _vScroll = vertical;
  DoSettings(_zoom, _hScroll, _vScroll);
}

void WebView::CleanCache(bool includeStoredData) {
  ++_cacheCleared;
  _storedDataCleared = includeStoredData;
  DoCleanCache(includeStoredData);
}

void WebView::DeliverPageFinished(int statusCode, const std::string& url) {
  if (OnPageFinished) OnPageFinished(*this, statusCode, url);
}

void WebView::DeliverLoadingError(int errorCode, const std::string& message) {
  if (OnLoadingErrorReceived) OnLoadingErrorReceived(*this, errorCode, message);
}

void WebView::DeliverShouldClose() {
  bool mayClose = OnShouldClose ? OnShouldClose(*this) : false;
  // Closing only hides the page; the view object lives on until its owner destroys it.
  if (mayClose) Hide();
}

void WebView::DeliverMessage(const WebMessage& message) {
  if (OnMessageReceived) OnMessageReceived(*this, message);
}

}  // namespace engine
