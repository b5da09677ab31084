/*
 * Turns a web page's message into an action and builds the customer-service link. Both functions
 * work from their arguments alone, and carrying out the action is left to the caller.
 */
#include "app/pages/Webvora/WebBridge.h"

#include <curl/curl.h>

#include "engine/core/Log.h"
#include "engine/net/UrlPolicy.h"

BridgeAction WebBridge::Decide(const engine::WebMessage& message, const AbsentString& pageUrl) {
  // Other messages leave here without a log line, so the warning below is kept for bridge messages
  // that come from the wrong place.
  if (message.Path != PATH) return BridgeAction::None;
  auto key = message.Args.find(KEY);
  if (key == message.Args.end()) return BridgeAction::None;
  // IsNullOrEmpty stands before *pageUrl, so without a page address the message is refused and
  // nothing absent is dereferenced.
  if (!message.MainFrame || IsNullOrEmpty(pageUrl) ||
      !engine::UrlPolicy::SameOrigin(message.Origin, *pageUrl)) {
    engine::Log::Warning("网页消息被忽略：不是来自所打开网页的主框架 (" + message.Origin + ")");
    return BridgeAction::None;
  }
  const std::string& k = key->second;
  if (k == "000") return BridgeAction::ClosePage;
  if (k == "001") return BridgeAction::QuitApp;
  if (k == "002") return BridgeAction::OpenService;
  if (k == "401") return BridgeAction::Logout;
  return BridgeAction::None;
}

std::string WebBridge::ServiceLink(const std::string& serviceUrl, const AbsentString& phone) {
  if (IsNullOrEmpty(phone)) return serviceUrl;
  // The plain phone stays in use if curl_easy_escape returns null; otherwise "+86" becomes
  // "%2B86".
  std::string encoded = *phone;
  if (char* e = curl_easy_escape(nullptr, phone->c_str(), static_cast<int>(phone->size()))) {
    encoded = e;
    curl_free(e);
  }
  // A fragment stays at the end, after the query.
  std::string base = serviceUrl, fragment;
  // With "s?a=1#t" and phone "5", base becomes "s?a=1", fragment "#t" and the joiner "&", which
  // gives "s?a=1&customer_channel=jfx:5#t".
  if (auto hash = base.find('#'); hash != std::string::npos) {
    fragment = base.substr(hash);
    base.resize(hash);
  }
  char joiner = base.find('?') == std::string::npos ? '?' : '&';
  // A base that already ends in "?" or "&" takes no joiner, which avoids "?&" or "&&".
  if (!base.empty() && (base.back() == '?' || base.back() == '&')) joiner = '\0';
  std::string link = base;
  if (joiner) link += joiner;
  return link + "customer_channel=jfx:" + encoded + fragment;
}
