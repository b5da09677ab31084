// WebBridge: what a message of the in-app web page asks for. Only path "action" with argument
// "key" counts, and only from the main frame of the page the app opened (same scheme, host and
// port as GameStatic.WebViewUrl): a page the view went on to elsewhere, or a frame inside the page,
// cannot quit the app or log the user out. The key is compared whole.
#pragma once
#include <string>

#include "app/framework/config/GameStatic.h"
#include "engine/web/WebView.h"

enum class BridgeAction { None, ClosePage, QuitApp, OpenService, Logout };

struct WebBridge {
  static constexpr const char* PATH = "action";
  static constexpr const char* KEY = "key";

  static BridgeAction Decide(const engine::WebMessage& message, const AbsentString& pageUrl);
  // The customer-service link with the user's phone as its "customer_channel" (after "?", or
  // after "&" when the link has a query already); the bare link without a phone.
  static std::string ServiceLink(const std::string& serviceUrl, const AbsentString& phone);
};
