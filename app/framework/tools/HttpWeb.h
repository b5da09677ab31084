// HttpWeb: the app's client for the backend JSON API and plain downloads, over the engine's
// HttpClient. Each operation takes one descriptor, runs the request and, when it has ended, writes
// the state text (Log) and the result into it and runs Success or Fail on the frame loop. PostJson
// also shows the waiting overlay and every failure message (no-network popup, login-expired and
// data-request-failed panels, status-bar tips), so page callers pass only a success callback.
#pragma once
#include <memory>
#include <string>

#include "app/framework/config/GameStatic.h"
#include "app/framework/config/HttpFromConfig.h"
#include "app/framework/tools/HttpRecord.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/task/Task.h"

namespace engine {
class HttpClient;
}

class HttpWeb {
 public:
  using Config = std::shared_ptr<HttpFromConfig>;

  // The reply envelope of every backend call: 0 or 200 success, 401 or -1 login expired.
  struct BackendDataCode {
    int code = 0;
    AbsentString msg;
    LUMI_JSON_RECORD(BackendDataCode, code, msg)
  };

  // The envelope of a reply body; an error when the body is not a JSON object of that shape.
  static engine::Result<BackendDataCode> ReadEnvelope(const std::string& body);

  static void PostJson(Config config);
  static void GetDate(Config config);
  // Completes after the request has ended and its callback has run.
  static engine::Task GetTxtDate(Config config);
  static void GetTextureDate(Config config);
  static void DownFileDate(Config config);

  // True when the device has a network for `url` (loopback addresses need only loopback); when
  // false the error log and the network-unreachable popup have been given.
  static bool IsNetworkReachability();
  static bool IsNetworkReachability(const std::string& url);
  // Time-outs and retries of PostJson, GetDate, GetTxtDate and GetTextureDate.
  static void SetGlobalConfig(engine::HttpRequest& request);
  // "\nMeg:..." text of a request's final state.
  static std::string CodeInfoMes(engine::HttpState state);
  // The reply as it may be logged: values of token, password and code-like keys left out at any
  // depth, and the current login token masked anywhere.
  static std::string ReplyForLog(const std::string& body);
  static std::string Scrub(std::string text);

  // Request settings (seconds); tests shorten them.
  static inline double ConnectTimeoutSeconds = 10;
  static inline double RequestTimeoutSeconds = 10;
  static inline int RetryCount = 2;
  static inline int DownloadRetryCount = 1;
  static constexpr size_t TextureMaxBytes = 5 * 1024 * 1024;
  static constexpr const char* TokenHeader = "X-Authorization-With";

 private:
  static void Tip(const std::string& text);
  static void HandlePostReply(HttpFromConfig& config, engine::HttpResponse& response);
  static void End(HttpFromConfig& config);
  // The running HTTP client; without one the request fails at once (log, Fail, the waiting
  // overlay closed when asked, End) and this returns nullptr.
  static engine::HttpClient* ClientOrFail(HttpFromConfig& config, bool closeOverlay = false);
};
