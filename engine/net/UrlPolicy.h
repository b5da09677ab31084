// UrlPolicy: which addresses the HTTP client may fetch. https always; http only for loopback hosts
// (the local stand-in server); file:// only where a caller allows it, and then read by our own
// code. Parsing is libcurl's URL parser, never string cutting.
#pragma once
#include <string>

#include "engine/core/Result.h"

namespace engine {

struct UrlParts {
  std::string Scheme;  // lower case
  std::string Host;    // as parsed; IPv6 hosts keep their brackets
  int Port = 0;        // the explicit or default port
  std::string Path;
};

class UrlPolicy {
 public:
  static Result<UrlParts> Parse(const std::string& url);
  // localhost (and *.localhost), 127.0.0.0/8, ::1.
  static bool IsLoopbackHost(const std::string& host);
  // Ok for an address the network client may request; the error names why not.
  static Result<void> CheckNetworkUrl(const std::string& url);
  static bool IsFileUrl(const std::string& url);
  // The local path of a file:// address ("file://" + absolute path, or file:///path).
  static Result<std::string> FilePath(const std::string& url);
  // Same scheme, host and port.
  static bool SameOrigin(const std::string& a, const std::string& b);
};

}  // namespace engine
