// HttpClient: the engine's HTTP client, a System on the Network stage over libcurl's multi
// interface. Each frame it is pumped once: it starts queued attempts, moves the transfers along
// without blocking, and runs the callbacks of the requests that ended, so callbacks run on the
// frame loop and no frame waits on the network. TLS certificates are always validated (the
// "ca_file" setting replaces the system's CA bundle, for tests); only https and loopback http are
// fetched; redirects are followed here, never sending a Sensitive header to another origin.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/net/FileWorker.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace engine {

class HttpClient : public System {
 public:
  using RequestId = uint64_t;
  // Runs once when the request has ended (frame loop).
  using Callback = std::function<void(HttpResponse& response)>;
  // Runs once when the final reply's body starts to arrive (or, for an empty body, just before
  // the end), with State Processing and Status set.
  using BodyStartCallback = std::function<void(const HttpResponse& response)>;

  explicit HttpClient(Engine& engine);
  ~HttpClient() override;
  // The client of the running engine, nullptr when there is none.
  static HttpClient* Instance();

  // Queues the request; its first attempt starts at the next pump. Never calls back from here.
  RequestId Send(HttpRequest request, Callback done, BodyStartCallback onBodyStart = nullptr);
  // Ends a request as Aborted (its callback runs at the next pump). Unknown ids are ignored.
  void Abort(RequestId id);
  size_t ActiveCount() const { return _transfers.size(); }
  bool IsActive(RequestId id) const { return _transfers.count(id) > 0; }

  // Drops the kept-alive connections when no request is running (e.g. after the network
  // changed); false when requests are running and nothing was dropped.
  bool CloseIdleConnections();

  FileWorker& Files() { return *_files; }
  // Runs `tick` once per frame after the pump until it returns false.
  void AddFrameTask(std::function<bool()> tick);

  // Blocks up to `seconds` until a socket of a running transfer is ready. For loops outside the
  // app's frame pacing (benchmarks, tools); the frame loop itself never calls it.
  void WaitForActivity(double seconds);

  void OnFrame(Stage stage) override;
  // One pump, as the Network stage runs it.
  void Pump();

  struct Transfer;

 private:
  void StartAttempt(Transfer& t);
  void EndAttempt(Transfer& t, int curlCode, bool ownTimeout);
  void Complete(Transfer& t);
  void Detach(Transfer& t);
  void StartFileRead(Transfer& t);

  void* _multi = nullptr;  // CURLM
  std::unique_ptr<FileWorker> _files;
  RequestId _nextId = 1;
  std::map<RequestId, std::unique_ptr<Transfer>> _transfers;
  std::vector<std::unique_ptr<Transfer>> _completed;
  std::vector<std::function<bool()>> _frameTasks;
  int _pendingSource = 0;  // PendingWork: transfers that wait on the network, file jobs
};

}  // namespace engine
