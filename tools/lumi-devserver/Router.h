// Router: registers the server's routes so that every request (other than control requests) is
// counted and recorded, and any fault injected for its path is applied around the real handler.
#pragma once
#include <functional>
#include <string>

#include <httplib.h>

#include "ServerContext.h"

namespace devserver {

using RouteHandler = std::function<void(const httplib::Request&, httplib::Response&)>;
using ContextHandler = void (*)(ServerContext&, const httplib::Request&, httplib::Response&);

enum class Method { Get, Post };

class Router {
 public:
  Router(ServerContext& ctx, httplib::Server& server) : _ctx(ctx), _server(server) {}

  // `pattern` is the exact path, or a regular expression for the content tree.
  void Handle(Method method, const std::string& pattern, RouteHandler handler);
  void Handle(Method method, const std::string& pattern, ContextHandler handler) {
    Handle(method, pattern, [this, handler](const httplib::Request& req, httplib::Response& res) {
      handler(_ctx, req, res);
    });
  }
  // Control routes: neither counted, recorded nor subject to faults.
  void HandleControl(Method method, const std::string& pattern, RouteHandler handler);

  ServerContext& Context() { return _ctx; }

 private:
  ServerContext& _ctx;
  httplib::Server& _server;
};

// Applies `fault` to a request; returns true when the fault replaced the handler's reply.
bool ApplyFaultBefore(ServerContext& ctx, const Fault& fault, const httplib::Request& req,
                      httplib::Response& res);
// The truncate fault: the reply announces its full length but sends only part of it.
void ApplyTruncate(const Fault& fault, httplib::Response& res);

}  // namespace devserver
