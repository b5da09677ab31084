#include "engine/net/Send.h"

#include <memory>

#include "engine/net/HttpClient.h"
#include "engine/task/Task.h"

namespace engine {
namespace {

struct Pending {
  Signal Ended = MakeSignal();
  HttpResponse Response;
};

// Aborts the request when the awaiting sequence stops before it ended.
struct AbortUnlessEnded {
  std::shared_ptr<Pending> State;
  HttpClient::RequestId Id;
  ~AbortUnlessEnded() {
    if (State->Ended->Done) return;
    if (HttpClient* client = HttpClient::Instance()) client->Abort(Id);
  }
};

}  // namespace

TaskOf<HttpResponse> Send(HttpRequest request) {
  auto state = std::make_shared<Pending>();
  HttpClient* client = HttpClient::Instance();
  if (!client) {
    state->Response.State = HttpState::Error;
    state->Response.Error = "no HTTP client is running";
    co_return std::move(state->Response);
  }
  HttpClient::RequestId id = client->Send(std::move(request), [state](HttpResponse& r) {
    state->Response = std::move(r);
    state->Ended->Done = true;
  });
  AbortUnlessEnded guard{state, id};
  WaitSignal wait{state->Ended};
  co_await wait;  // a named awaiter: GCC 12 may destroy a temporary one twice
  co_return std::move(state->Response);
}

}  // namespace engine
