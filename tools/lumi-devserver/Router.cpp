/*
 * Wraps route handlers so that a request is first recorded, then checked for a fault on its path,
 * then answered. A fault acts either before the handler, where it may delay the request or write
 * the whole reply, or after it, where a truncate fault cuts the reply the handler built. Control
 * routes go to httplib unwrapped. The wrapped handlers keep a pointer to the Router, so it must
 * live as long as the server can still call them.
 */
#include "Router.h"

#include <algorithm>
#include <memory>

#include "ConnectionReset.h"
#include "Reply.h"
#include "ServerLog.h"

namespace devserver {

void Router::Handle(Method method, const std::string& pattern, RouteHandler handler) {
  auto wrapped = [this, handler = std::move(handler)](const httplib::Request& req,
                                                      httplib::Response& res) {
    // Recorded ahead of the fault, so a request that is delayed, reset or answered by a fault
    // still counts as a hit.
    _ctx.requests.Record(req);
    auto fault = _ctx.faults.Take(req.path);
    if (fault && ApplyFaultBefore(_ctx, *fault, req, res)) return;
    handler(req, res);
    if (fault && fault->kind == FaultKind::Truncate) ApplyTruncate(*fault, res);
  };
  if (method == Method::Get)
    _server.Get(pattern, wrapped);
  else
    _server.Post(pattern, wrapped);
}

void Router::HandleControl(Method method, const std::string& pattern, RouteHandler handler) {
  if (method == Method::Get)
    _server.Get(pattern, std::move(handler));
  else
    _server.Post(pattern, std::move(handler));
}

bool ApplyFaultBefore(ServerContext& ctx, const Fault& fault, const httplib::Request& req,
                      httplib::Response& res) {
  LogLine(std::string("fault ") + FaultKindName(fault.kind) + " on " + req.path);
  switch (fault.kind) {
    case FaultKind::Delay:
      ctx.SleepUnlessStopping(fault.value);
      return false;
    case FaultKind::Reset:
      if (!ResetConnection(req)) LogLine("fault reset: the connection was not found");
      // The reply is filled in whether or not the reset worked, so a client that is still
      // connected sees a failure.
      res.status = 500;
      res.set_header("Connection", "close");
      return true;
    case FaultKind::Status:
      res.status = static_cast<int>(fault.value);
      res.set_content("HTTP " + std::to_string(fault.value) + " (injected fault)\n",
                      "text/plain; charset=utf-8");
      return true;
    case FaultKind::Html:
      // The status stays 200 although the page says 502, so a client that checks only the status
      // goes on to parse HTML.
      res.status = 200;
      res.set_content(
          "<!DOCTYPE html>\n<html><head><title>502 Bad Gateway</title></head>"
          "<body><h1>502 Bad Gateway</h1><p>The upstream server is not "
          "answering.</p></body></html>\n",
          "text/html; charset=utf-8");
      return true;
    case FaultKind::Code: {
      int code = static_cast<int>(fault.value);
      ReplyEnvelope(
          res, code,
          code == -1 || code == 401 ? "登录已过期，请重新登录" : "服务器繁忙，请稍后再试");
      return true;
    }
    // Handle cuts the reply once the handler has built it.
    case FaultKind::Truncate:
      return false;
  }
  return false;
}

void ApplyTruncate(const Fault& fault, httplib::Response& res) {
  res.set_header("Connection", "close");
  if (res.content_provider_) {
    // A streamed reply (a content file): pass the bytes through until the limit, then fail.
    size_t length = res.content_length_;
    size_t limit =
        fault.value >= 0 ? std::min(length, static_cast<size_t>(fault.value)) : length / 2;
    // Keeps the limit below the full length so that something is missing: with length 400 and
    // value 1000 the limit becomes 399.
    if (limit >= length && length > 0) limit = length - 1;
    // The content route's provider writes at most `len` bytes a call, so capping `len` caps it.
    auto inner = res.content_provider_;
    // With limit 100000 and offset 98304, at most 1696 bytes pass; the next call starts at the
    // limit and returns false, which ends the transfer.
    res.content_provider_ = [inner, limit](size_t offset, size_t len, httplib::DataSink& sink) {
      if (offset >= limit) return false;
      return inner(offset, std::min(len, limit - offset), sink);
    };
    return;
  }
  // The provider runs after this function has returned, so it shares ownership of the bytes.
  auto body = std::make_shared<std::string>(res.body);
  // Gives an empty reply something to cut, and keeps size() - 1 below from wrapping around.
  if (body->empty()) *body = "{\"code\":200,\"msg\":\"\",\"data\":null}";
  size_t limit = fault.value >= 0 ? std::min(body->size(), static_cast<size_t>(fault.value))
                                  : body->size() / 2;
  if (limit >= body->size()) limit = body->size() - 1;
  std::string type = res.get_header_value("Content-Type");
  res.headers.erase("Content-Type");  // set_content_provider adds it again
  // httplib sends a non-empty body in preference to a content provider.
  res.body.clear();
  res.set_content_provider(body->size(), type.empty() ? "application/json" : type,
                           [body, limit](size_t offset, size_t, httplib::DataSink& sink) {
                             if (offset < limit) sink.write(body->data() + offset, limit - offset);
                             return false;
                           });
}

}  // namespace devserver
