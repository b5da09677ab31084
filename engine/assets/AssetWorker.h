// AssetWorker: runs the disk work of the content-package system off the frame loop, on the HTTP
// client's file worker; `done` then runs on the frame loop. Without a running engine (tools) both
// run at once in the caller.
#pragma once
#include <functional>

#include "engine/assets/AssetWorkers.h"
#include "engine/net/HttpClient.h"

namespace engine {

inline void RunOffFrame(std::function<void()> work, std::function<void()> done) {
  if (HttpClient* client = HttpClient::Instance()) {
    client->Files().Post(std::move(work), std::move(done));
    return;
  }
  if (work) work();
  if (done) done();
}

// The same for work that may run beside other such work (each job on its own files): several
// threads at once.
inline void RunParallelOffFrame(std::function<void()> work, std::function<void()> done) {
  if (AssetWorkers* workers = AssetWorkers::Instance()) {
    workers->Post(std::move(work), std::move(done));
    return;
  }
  RunOffFrame(std::move(work), std::move(done));
}

}  // namespace engine
