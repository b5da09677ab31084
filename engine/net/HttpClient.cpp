/*
 * Drives libcurl's multi handle from the Network stage and turns its events into callbacks on the
 * frame loop. Send only stores a Transfer in _transfers; Pump starts it, moves its data and passes
 * ended or late ones to EndAttempt. Complete moves a transfer to _completed, whose Done callbacks
 * run after the body starts and before file completions and frame tasks. Callbacks may call Send
 * or Abort during a pump, so the loops that run them work on collected lists instead of iterating
 * _transfers.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/PendingWork.h"
#include "engine/net/DownloadStream.h"
#include "engine/net/HttpTransfer.h"

namespace engine {

namespace {
// The initialiser registers the factory during static initialisation; the constant only gives the
// lambda a place to run.
const bool kRegistered = [] {
  Engine::RegisterSystem(typeid(HttpClient),
                         [](Engine& e) { return std::make_unique<HttpClient>(e); });
  return true;
}();
}  // namespace

const char* HttpStateName(HttpState state) {
  switch (state) {
    case HttpState::Initial:
      return "Initial";
    case HttpState::Queued:
      return "Queued";
    case HttpState::Processing:
      return "Processing";
    case HttpState::Finished:
      return "Finished";
    case HttpState::Error:
      return "Error";
    case HttpState::Aborted:
      return "Aborted";
    case HttpState::ConnectTimedOut:
      return "ConnectTimedOut";
    case HttpState::RequestTimedOut:
      return "RequestTimedOut";
  }
  return "Unknown";
}

HttpClient::HttpClient(Engine&) {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  _multi = curl_multi_init();
  _files = std::make_unique<FileWorker>();
  // A transfer paused because its reader is full waits on the frame loop, not on the network.
  _pendingSource = PendingWork::AddSource([this] {
    size_t n = _completed.size() + _files->Pending();
    for (auto& [id, t] : _transfers)
      if (!t->Paused) ++n;
    return n;
  });
}

// The pending source goes first because its lambda reads the members torn down below. Requests
// still running or waiting in _completed end without their Done callback.
HttpClient::~HttpClient() {
  PendingWork::RemoveSource(_pendingSource);
  for (auto& [id, t] : _transfers) Detach(*t);
  _transfers.clear();
  _completed.clear();
  curl_multi_cleanup(static_cast<CURLM*>(_multi));
  _files.reset();  // finishes queued disk work
}

HttpClient* HttpClient::Instance() {
  Engine* e = Engine::Current();
  return e ? e->Get<HttpClient>() : nullptr;
}

HttpClient::RequestId HttpClient::Send(HttpRequest request, Callback done,
                                       BodyStartCallback onBodyStart) {
  auto t = std::make_unique<Transfer>();
  t->Id = _nextId++;
  t->Req = std::move(request);
  t->Done = std::move(done);
  t->OnBodyStart = std::move(onBodyStart);
  t->CurrentUrl = t->Req.Url;
  t->Method = t->Req.Method;
  t->Resp.State = HttpState::Queued;
  t->StartAt = 0;
  RequestId id = t->Id;
  _transfers.emplace(id, std::move(t));
  return id;
}

// Without a file read the transfer leaves _transfers at once, so IsActive is false on return
// although Done has yet to run.
void HttpClient::Abort(RequestId id) {
  auto it = _transfers.find(id);
  if (it == _transfers.end()) return;
  Transfer& t = *it->second;
  t.AbortRequested = true;
  if (t.FileRead) return;  // the read ends on the worker; its result is dropped there
  Detach(t);
  t.Resp.State = HttpState::Aborted;
  t.Resp.Error = "aborted by the client";
  Complete(t);
}

bool HttpClient::CloseIdleConnections() {
  for (auto& [id, t] : _transfers)
    if (t->Easy) return false;
  // Idle connections live in the multi handle's cache, so replacing the handle closes them. The
  // check above ensures that no easy handle is still attached.
  curl_multi_cleanup(static_cast<CURLM*>(_multi));
  _multi = curl_multi_init();
  return true;
}

void HttpClient::AddFrameTask(std::function<bool()> tick) {
  _frameTasks.push_back(std::move(tick));
}

void HttpClient::WaitForActivity(double seconds) {
  // Rounds to whole milliseconds: 0.0166 s gives 16.6 + 0.5 = 17.1, cut to 17.
  curl_multi_poll(static_cast<CURLM*>(_multi), nullptr, 0, static_cast<int>(seconds * 1000 + 0.5),
                  nullptr);
}

void HttpClient::OnFrame(Stage stage) {
  if (stage == Stage::Network) Pump();
}

// Can be repeated, since each pointer is nulled once freed. A null Easy also tells Pump that no
// attempt is running.
void HttpClient::Detach(Transfer& t) {
  if (t.Easy) {
    curl_multi_remove_handle(static_cast<CURLM*>(_multi), t.Easy);
    curl_easy_cleanup(t.Easy);
    t.Easy = nullptr;
  }
  if (t.HeaderList) {
    curl_slist_free_all(t.HeaderList);
    t.HeaderList = nullptr;
  }
  t.Paused = false;
}

// Finishing the stream queues its last partial block for the consumer. Ownership moves to
// _completed, so pointers to the transfer held by Pump stay valid until the Done callbacks have
// run.
void HttpClient::Complete(Transfer& t) {
  Detach(t);
  if (t.Req.Stream) t.Req.Stream->Finish();
  if (t.Resp.Url.empty()) t.Resp.Url = t.CurrentUrl;
  auto it = _transfers.find(t.Id);
  if (it == _transfers.end()) return;
  _completed.push_back(std::move(it->second));
  _transfers.erase(it);
}

void HttpClient::Pump() {
  double now = HttpTransferClock::Now();
  std::vector<Transfer*> toStart;
  for (auto& [id, t] : _transfers)
    if (!t->Easy && !t->FileRead && t->Resp.State == HttpState::Queued && now >= t->StartAt)
      toStart.push_back(t.get());
  for (Transfer* t : toStart) StartAttempt(*t);

  // Back-pressure: a streamed transfer stops reading from its socket while its stream could not
  // take a whole chunk, and goes on once the consumer has given blocks back. Pausing before
  // libcurl has a chunk in hand spares it holding a copy.
  for (auto& [id, t] : _transfers) {
    if (!t->Easy || !t->Req.Stream) continue;
    DownloadStream& stream = *t->Req.Stream;
    bool room = stream.HasRoomFor(HttpTransferClock::StreamChunk(stream));
    if (t->Paused && room) {
      // Cleared before the call because libcurl may deliver data from inside curl_easy_pause.
      t->Paused = false;
      curl_easy_pause(t->Easy, CURLPAUSE_CONT);
    } else if (!t->Paused && !room) {
      stream.Yield();
      t->Paused = true;
      curl_easy_pause(t->Easy, CURLPAUSE_RECV);
    }
  }

  int running = 0;
  CURLM* multi = static_cast<CURLM*>(_multi);
  curl_multi_perform(multi, &running);
  // Results are copied out before any handle is detached, since removing an easy handle
  // invalidates its message.
  std::vector<std::pair<Transfer*, CURLcode>> ended;
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    Transfer* t = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
    if (t) ended.emplace_back(t, msg->data.result);
  }
  for (auto& [t, result] : ended) {
    if (!t->Easy) continue;  // aborted by an earlier callback of this pump
    long status = 0;
    curl_easy_getinfo(t->Easy, CURLINFO_RESPONSE_CODE, &status);
    bool redirecting = false;
    // A 3xx is followed only while hops are left and libcurl has a target. A 304 without a
    // Location, or a 302 once Redirects equals MaxRedirects, counts as a final reply here.
    if (result == CURLE_OK && status >= 300 && status < 400 && t->Redirects < t->Req.MaxRedirects) {
      char* loc = nullptr;
      curl_easy_getinfo(t->Easy, CURLINFO_REDIRECT_URL, &loc);
      redirecting = loc && *loc;
    }
    // A final reply whose body was empty, or started and ended within this pump, still
    // announces its start before its end.
    if (result == CURLE_OK && !redirecting && !t->BodyStartDelivered && t->OnBodyStart) {
      t->BodyStartPending = false;
      t->BodyStartDelivered = true;
      HttpResponse snapshot;
      snapshot.State = HttpState::Processing;
      snapshot.Status = status;
      snapshot.Url = t->CurrentUrl;
      try {
        t->OnBodyStart(snapshot);
      } catch (const std::exception& e) {
        Log::Exception(e.what(), "http body start");
      }
      // The callback may have called Abort, which detaches the transfer and moves it to
      // _completed; it must not end a second time.
      if (!t->Easy) continue;
    }
    EndAttempt(*t, result, false);
  }
  now = HttpTransferClock::Now();
  std::vector<Transfer*> late;
  for (auto& [id, t] : _transfers)
    if (t->Easy && t->Deadline > 0 && now >= t->Deadline) late.push_back(t.get());
  for (Transfer* t : late) EndAttempt(*t, CURLE_OPERATION_TIMEDOUT, true);

  // Body starts of transfers still running.
  std::vector<std::pair<BodyStartCallback*, HttpResponse>> starts;
  for (auto& [id, t] : _transfers)
    if (t->BodyStartPending && !t->BodyStartDelivered && t->OnBodyStart) {
      t->BodyStartPending = false;
      t->BodyStartDelivered = true;
      HttpResponse snapshot;
      snapshot.State = HttpState::Processing;
      snapshot.Status = t->Resp.Status;
      snapshot.Url = t->CurrentUrl;
      // The callback pointer survives an Abort made by an earlier callback, because the Transfer
      // changes owner but keeps its address.
      starts.emplace_back(&t->OnBodyStart, snapshot);
    }
  for (auto& [cb, snapshot] : starts) {
    try {
      (*cb)(snapshot);
    } catch (const std::exception& e) {
      Log::Exception(e.what(), "http body start");
    }
  }

  std::vector<std::unique_ptr<Transfer>> done;
  // A request aborted by one of these callbacks lands in the emptied _completed and is reported at
  // the next pump.
  done.swap(_completed);
  for (auto& t : done) {
    if (!t->Done) continue;
    try {
      t->Done(t->Resp);
    } catch (const std::exception& e) {
      Log::Exception(e.what(), "http completion");
    }
  }

  _files->DrainCompletions();

  if (!_frameTasks.empty()) {
    std::vector<std::function<bool()>> tasks;
    // A tick may call AddFrameTask; the new task goes into the emptied list and first runs at the
    // next pump. A task that throws leaves again false and is dropped.
    tasks.swap(_frameTasks);
    for (auto& task : tasks) {
      bool again = false;
      try {
        again = task();
      } catch (const std::exception& e) {
        Log::Exception(e.what(), "http frame task");
      }
      if (again) _frameTasks.push_back(std::move(task));
    }
  }
}

}  // namespace engine
