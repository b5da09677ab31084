#include "HelperWindow.h"

#include <sys/socket.h>

#include <nlohmann/json.hpp>

namespace {

// Runs in every frame, in the bridge's own world. A page sends a message by putting
// "lumi://PATH?KEY=VALUE" into the root element's data-lumi-message attribute and dispatching a
// "lumi-message" event on the document; a click on a lumi: link sends its address.
constexpr const char* kBridgeScript = R"JS(
(function () {
  function forward(url) {
    window.webkit.messageHandlers.lumi.postMessage(JSON.stringify(
        {url: String(url), origin: location.origin, main: window.top === window}));
  }
  document.addEventListener('lumi-message', function () {
    var root = document.documentElement;
    var url = root.getAttribute('data-lumi-message');
    root.removeAttribute('data-lumi-message');
    if (url) forward(url);
  }, true);
  document.addEventListener('click', function (e) {
    var a = e.target && e.target.closest ? e.target.closest('a[href]') : null;
    if (a && /^lumi:/i.test(a.getAttribute('href'))) {
      e.preventDefault();
      forward(a.href);
    }
  }, true);
})();
)JS";

}  // namespace

HelperWindow::HelperWindow(int fd) : _fd(fd) {
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler_in_world(content, HANDLER, WORLD);
  g_signal_connect(content, "script-message-received::lumi", G_CALLBACK(OnScriptMessage), this);
  WebKitUserScript* script = webkit_user_script_new_for_world(
      kBridgeScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, WORLD, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);

  _view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_user_content_manager(content));
  g_signal_connect(_view, "load-changed", G_CALLBACK(OnLoadChanged), this);
  g_signal_connect(_view, "load-failed", G_CALLBACK(OnLoadFailed), this);
  g_signal_connect(_view, "decide-policy", G_CALLBACK(OnDecidePolicy), this);
  g_signal_connect(_view, "close", G_CALLBACK(OnClose), this);

  _window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(_window), "Lumi");
  gtk_window_set_decorated(GTK_WINDOW(_window), FALSE);
  gtk_window_set_keep_above(GTK_WINDOW(_window), TRUE);
  gtk_window_set_skip_taskbar_hint(GTK_WINDOW(_window), TRUE);
  gtk_window_set_default_size(GTK_WINDOW(_window), 400, 600);
  gtk_container_add(GTK_CONTAINER(_window), GTK_WIDGET(_view));
  g_signal_connect(_window, "delete-event", G_CALLBACK(OnDelete), this);
  // The window has the keyboard while the page is open: Escape, the desktop's back key, is the
  // view's own close gesture, so a page without a close button can still be left.
  g_signal_connect(_window, "key-press-event", G_CALLBACK(OnKey), this);
  gtk_widget_show(GTK_WIDGET(_view));
}

void HelperWindow::Emit(const std::string& json) {
  std::string line = json + "\n";
  size_t at = 0;
  while (at < line.size()) {
    ssize_t n = send(_fd, line.data() + at, line.size() - at, MSG_NOSIGNAL);
    if (n <= 0) return;
    at += static_cast<size_t>(n);
  }
}

bool HelperWindow::HandleLine(const std::string& line) {
  auto j = nlohmann::json::parse(line, nullptr, false);
  if (!j.is_object()) return true;
  std::string cmd = j.value("cmd", "");
  if (cmd == "quit") return false;
  if (cmd == "load") {
    _failed = false;
    webkit_web_view_load_uri(_view, j.value("url", "").c_str());
  } else if (cmd == "show") {
    gtk_widget_show(_window);
  } else if (cmd == "hide") {
    gtk_widget_hide(_window);
  } else if (cmd == "frame") {
    int w = std::max(1, j.value("width", 1)), h = std::max(1, j.value("height", 1));
    gtk_window_move(GTK_WINDOW(_window), j.value("x", 0), j.value("y", 0));
    gtk_window_resize(GTK_WINDOW(_window), w, h);
  } else if (cmd == "settings") {
    WebKitSettings* s = webkit_web_view_get_settings(_view);
    // Zoom off: text keeps its size and ctrl+scroll does not zoom.
    webkit_settings_set_zoom_text_only(s, FALSE);
    if (!j.value("zoom", true)) webkit_web_view_set_zoom_level(_view, 1.0);
    // Scroll bars off: the page is told to hide its own, as the platform draws them inside.
    if (!j.value("hscroll", true) || !j.value("vscroll", true)) {
      std::string css = std::string("html{") +
                        (j.value("hscroll", true) ? "" : "overflow-x:hidden;") +
                        (j.value("vscroll", true) ? "" : "scrollbar-width:none;") + "}" +
                        "::-webkit-scrollbar{display:none}";
      WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(_view);
      WebKitUserStyleSheet* sheet =
          webkit_user_style_sheet_new(css.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                      WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
      webkit_user_content_manager_add_style_sheet(content, sheet);
      webkit_user_style_sheet_unref(sheet);
    }
  } else if (cmd == "clear") {
    WebKitWebContext* context = webkit_web_view_get_context(_view);
    webkit_web_context_clear_cache(context);
    if (j.value("stored", false)) {
      WebKitWebsiteDataManager* data = webkit_web_context_get_website_data_manager(context);
      webkit_website_data_manager_clear(data, WEBKIT_WEBSITE_DATA_ALL, 0, nullptr, nullptr,
                                        nullptr);
    }
  }
  return true;
}

void HelperWindow::OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer p) {
  auto* self = static_cast<HelperWindow*>(p);
  if (event != WEBKIT_LOAD_FINISHED || self->_failed) return;
  int status = 0;
  if (WebKitWebResource* main = webkit_web_view_get_main_resource(view))
    if (WebKitURIResponse* response = webkit_web_resource_get_response(main))
      status = static_cast<int>(webkit_uri_response_get_status_code(response));
  const char* uri = webkit_web_view_get_uri(view);
  // As the stand-in does: an error page of the server is a failed load.
  if (status >= 400) {
    self->Emit(nlohmann::json{
        {"event", "error"}, {"code", status}, {"message", "HTTP " + std::to_string(status)}}
                   .dump());
    return;
  }
  self->Emit(
      nlohmann::json{{"event", "finished"}, {"status", status}, {"url", uri ? uri : ""}}.dump());
}

gboolean HelperWindow::OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError* error,
                                    gpointer p) {
  auto* self = static_cast<HelperWindow*>(p);
  // A navigation we cancelled (a bridge link) is no failure of the page.
  if (g_error_matches(error, WEBKIT_POLICY_ERROR,
                      WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE))
    return TRUE;
  self->_failed = true;
  self->Emit(nlohmann::json{{"event", "error"},
                            {"code", error ? error->code : -1},
                            {"message", error && error->message ? error->message : ""}}
                 .dump());
  return TRUE;
}

void HelperWindow::OnScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result,
                                   gpointer p) {
  auto* self = static_cast<HelperWindow*>(p);
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  if (!jsc_value_is_string(value)) return;
  gchar* text = jsc_value_to_string(value);
  auto j = nlohmann::json::parse(text ? text : "", nullptr, false);
  g_free(text);
  if (!j.is_object() || !j.contains("url") || !j["url"].is_string()) return;
  self->Emit(nlohmann::json{{"event", "message"},
                            {"url", j["url"]},
                            {"origin", j.value("origin", "")},
                            {"main", j.value("main", false)}}
                 .dump());
}

gboolean HelperWindow::OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                      WebKitPolicyDecisionType type, gpointer) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
    return FALSE;
  auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(navigation);
  WebKitURIRequest* request = webkit_navigation_action_get_request(action);
  const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
  // Bridge addresses are never loaded: our script has sent them, with the sender's frame.
  if (uri && g_ascii_strncasecmp(uri, "lumi:", 5) == 0) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  // One window only: a page that asks for a new one gets nothing.
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  return FALSE;
}

void HelperWindow::OnClose(WebKitWebView*, gpointer p) {
  static_cast<HelperWindow*>(p)->Emit(R"({"event":"close"})");
}

gboolean HelperWindow::OnKey(GtkWidget*, GdkEventKey* event, gpointer p) {
  if (event->keyval != GDK_KEY_Escape) return FALSE;
  static_cast<HelperWindow*>(p)->Emit(R"({"event":"close"})");
  return TRUE;
}

gboolean HelperWindow::OnDelete(GtkWidget*, GdkEvent*, gpointer p) {
  static_cast<HelperWindow*>(p)->Emit(R"({"event":"close"})");
  // The app decides: it hides the window or lets it be.
  return TRUE;
}
