// HttpRequest: what one request asks of the HTTP client. The body is produced when the request is
// handed to the network (so a record that changes before then goes out as it is then); a request
// with a Stream gets its reply body through the stream's bounded blocks instead of in memory.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class DownloadStream;

enum class HttpMethod { Get, Post };

struct HttpHeader {
  std::string Name;
  std::string Value;
  // Credentials: never sent to another origin when a reply redirects there.
  bool Sensitive = false;
};

struct HttpRequest {
  HttpMethod Method = HttpMethod::Get;
  std::string Url;
  std::vector<HttpHeader> Headers;
  // Produces the POST body when the request is sent; unset: an empty body.
  std::function<std::string()> Body;
  // Seconds; 0 uses the client's defaults (connect 30 s, no overall limit).
  double ConnectTimeout = 0;
  double Timeout = 0;  // one attempt, from its start to its end
  // Attempts after a failed one. Which failures are retried: every transport failure of a GET
  // before any reply body reached a stream; for a POST only a failure before the request was
  // sent (the connection itself failed), so a POST never reaches the server twice.
  int Retries = 0;
  // A reply body held in memory beyond this size fails the request (0: no limit).
  size_t MaxBodyBytes = 0;
  // When set, the reply body goes into this stream (bounded blocks) and not into the response.
  std::shared_ptr<DownloadStream> Stream;
  // file:// addresses are read from disk (off the frame loop) only when this is set.
  bool AllowFileUrl = false;
  int MaxRedirects = 5;
};

}  // namespace engine
