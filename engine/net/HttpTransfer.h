// HttpClient::Transfer: one request inside the client, from Send to its callback: the request,
// the response being built, the redirect state and the running curl attempt. Private to the
// client's sources.
#pragma once
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "engine/net/DownloadStream.h"
#include "engine/net/HttpClient.h"

namespace engine {

// Network time-outs run on the steady clock: the network keeps real time even when the frame
// clock is virtual.
struct HttpTransferClock {
  static double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
  }
  // The largest chunk libcurl hands a streamed request at once: 256 KiB, or one block if smaller.
  static size_t StreamChunk(const DownloadStream& stream) {
    return std::max<size_t>(1024, std::min<size_t>(256 * 1024, stream.Pool()->BlockSize()));
  }
};

struct HttpClient::Transfer {
  RequestId Id = 0;
  HttpRequest Req;
  Callback Done;
  BodyStartCallback OnBodyStart;
  HttpResponse Resp;
  std::string CurrentUrl;
  HttpMethod Method = HttpMethod::Get;  // may turn into GET on a redirect
  bool CrossOrigin = false;             // a redirect left the first origin
  int Redirects = 0;
  bool BodyProduced = false;
  std::string BodyData;
  // The running attempt.
  CURL* Easy = nullptr;
  curl_slist* HeaderList = nullptr;
  char ErrorBuffer[CURL_ERROR_SIZE] = {0};
  double StartAt = 0;        // when the next attempt may start
  double Deadline = 0;       // 0: none
  bool RequestSent = false;  // the connection was up and the request went out
  bool Paused = false;
  bool Overflow = false;
  bool BodyStarted = false;
  bool BodyStartPending = false;
  bool BodyStartDelivered = false;
  bool AbortRequested = false;
  bool FileRead = false;
};

}  // namespace engine
