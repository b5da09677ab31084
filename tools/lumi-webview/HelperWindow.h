// HelperWindow: one undecorated GTK window with one web view, kept above other windows at the
// place the app gives. Commands arrive as JSON lines on the app's socket; events go back the same
// way: {"event":"finished","status","url"}, {"event":"error","code","message"}, {"event":"close"}
// (window.close(), the window's close button or Escape)
// and {"event":"message","url","origin","main"}. Bridge messages come only from our script,
// which runs in a world of its own in every frame (the page's scripts cannot reach it) and so
// reports the real origin of the frame and whether it is the main one.
#pragma once
#include <webkit2/webkit2.h>

#include <string>

class HelperWindow {
 public:
  explicit HelperWindow(int fd);
  // False when the app's side of the socket is gone.
  bool HandleLine(const std::string& line);
  void Emit(const std::string& json);

  static constexpr const char* WORLD = "lumi-bridge";
  static constexpr const char* HANDLER = "lumi";

 private:
  static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
  static gboolean OnLoadFailed(WebKitWebView* view, WebKitLoadEvent event, gchar* uri,
                               GError* error, gpointer self);
  static void OnScriptMessage(WebKitUserContentManager* manager, WebKitJavascriptResult* result,
                              gpointer self);
  static gboolean OnDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                 WebKitPolicyDecisionType type, gpointer self);
  static void OnClose(WebKitWebView* view, gpointer self);
  static gboolean OnDelete(GtkWidget* widget, GdkEvent* event, gpointer self);
  static gboolean OnKey(GtkWidget* widget, GdkEventKey* event, gpointer self);

  int _fd;
  GtkWidget* _window = nullptr;
  WebKitWebView* _view = nullptr;
  bool _failed = false;
};
