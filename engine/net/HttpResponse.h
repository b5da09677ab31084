// HttpResponse: how a request ended. Finished means a reply arrived (any HTTP status); every
// other final state is a transport failure, with Error naming the cause.
#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace engine {

enum class HttpState {
  Initial,
  Queued,
  Processing,
  Finished,
  Error,
  Aborted,
  ConnectTimedOut,
  RequestTimedOut,
};

const char* HttpStateName(HttpState state);

struct HttpResponse {
  HttpState State = HttpState::Initial;
  long Status = 0;         // HTTP status of the final reply, 0 when none arrived
  std::string Body;        // the reply body as bytes (empty for streamed requests)
  std::string Error;       // the failure cause, "" when Finished
  std::string Url;         // the address that answered (after redirects)
  int Attempts = 0;        // attempts made, retries included
  uint64_t BodyBytes = 0;  // bytes of reply body received, streamed or not

  bool Finished() const { return State == HttpState::Finished; }
  bool IsSuccessStatus() const { return Status >= 200 && Status < 300; }
  const std::string& Text() const { return Body; }
  std::span<const uint8_t> Bytes() const {
    return {reinterpret_cast<const uint8_t*>(Body.data()), Body.size()};
  }
};

}  // namespace engine
