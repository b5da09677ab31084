// Send: one HTTP request as a sequence step. `HttpResponse r = co_await Send(request);` queues the
// request on the running engine's HttpClient and gives its response once it has ended. Without a
// client the response is an Error at once. A sequence stopped while waiting aborts its request.
#pragma once
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/task/TaskOf.h"

namespace engine {

TaskOf<HttpResponse> Send(HttpRequest request);

}  // namespace engine
