/*
 * Fetches a page with the engine's HTTP client and turns the reply into the view's finished or
 * error event. One request is kept at a time: a new load, like the destructor, aborts the one
 * before it.
 */
#include "engine/web/HeadlessWebView.h"

#include "engine/core/Log.h"

namespace engine {

HeadlessWebView::HeadlessWebView() : _self(std::make_shared<HeadlessWebView*>(this)) {}

HeadlessWebView::~HeadlessWebView() {
  *_self = nullptr;
  Abort();
}

void HeadlessWebView::Abort() {
  auto* client = HttpClient::Instance();
  if (client && _request) client->Abort(_request);
  _request = 0;
}

void HeadlessWebView::DoLoad(const std::string& url) {
  Abort();
  auto* client = HttpClient::Instance();
  if (!client) {
    DeliverLoadingError(-1, "no network client");
    return;
  }
  HttpRequest request;
  request.Url = url;
  request.ConnectTimeout = 10;
  request.Timeout = 20;
  request.MaxBodyBytes = 4 << 20;
  // The callback holds only a weak pointer, and the destructor nulls and releases _self, so a
  // reply that comes after the view has gone returns early.
  std::weak_ptr<HeadlessWebView*> weak = _self;
  _request = client->Send(std::move(request), [weak](HttpResponse& r) {
    auto self = weak.lock();
    if (!self || !*self) return;
    HeadlessWebView& view = **self;
    // Cleared before delivery, so that a handler that loads again does not abort a request that
    // has already ended.
    view._request = 0;
    if (!r.Finished()) {
      view.DeliverLoadingError(-1, r.Error.empty() ? HttpStateName(r.State) : r.Error);
      return;
    }
    if (!r.IsSuccessStatus()) {
      view.DeliverLoadingError(static_cast<int>(r.Status), "HTTP " + std::to_string(r.Status));
      return;
    }
    view._pageText = r.Body;
    view.DeliverPageFinished(static_cast<int>(r.Status), r.Url.empty() ? view.Url() : r.Url);
  });
}

}  // namespace engine
