#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/net/DownloadStream.h"
#include "engine/net/UrlPolicy.h"
#include "engine/platform/Settings.h"

namespace engine {

namespace {
// Network time-outs run on the steady clock: the network keeps real time even when the frame
// clock is virtual.
double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

constexpr double kDefaultConnectTimeout = 30;
// A transfer without an overall limit fails when fewer than 1 byte/s arrive for this long.
constexpr long kStallSeconds = 60;
constexpr double kRetryDelay = 0.1;

const bool kRegistered = [] {
  Engine::RegisterSystem(typeid(HttpClient),
                         [](Engine& e) { return std::make_unique<HttpClient>(e); });
  return true;
}();
}  // namespace

const char* HttpStateName(HttpState state) {
  switch (state) {
    case HttpState::Initial: return "Initial";
    case HttpState::Queued: return "Queued";
    case HttpState::Processing: return "Processing";
    case HttpState::Finished: return "Finished";
    case HttpState::Error: return "Error";
    case HttpState::Aborted: return "Aborted";
    case HttpState::ConnectTimedOut: return "ConnectTimedOut";
    case HttpState::RequestTimedOut: return "RequestTimedOut";
  }
  return "Unknown";
}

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
  double StartAt = 0;   // when the next attempt may start
  double Deadline = 0;  // 0: none
  bool RequestSent = false;  // the connection was up and the request went out
  bool Paused = false;
  bool Overflow = false;
  bool BodyStarted = false;
  bool BodyStartPending = false;
  bool BodyStartDelivered = false;
  bool AbortRequested = false;
  bool FileRead = false;
};

namespace {

size_t OnWrite(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<HttpClient::Transfer*>(user);
  size_t len = size * count;
  long status = 0;
  curl_easy_getinfo(t->Easy, CURLINFO_RESPONSE_CODE, &status);
  if (status >= 300 && status < 400 && t->Redirects < t->Req.MaxRedirects) {
    char* location = nullptr;
    curl_easy_getinfo(t->Easy, CURLINFO_REDIRECT_URL, &location);
    if (location && *location) return len;  // the body of a redirect we follow is dropped
  }
  if (!t->BodyStarted) {
    t->BodyStarted = true;
    t->BodyStartPending = true;
    t->Resp.Status = status;
  }
  if (t->Req.Stream) {
    if (!t->Req.Stream->Write(reinterpret_cast<const uint8_t*>(data), len)) {
      t->Paused = true;
      return CURL_WRITEFUNC_PAUSE;
    }
    t->Resp.BodyBytes += len;
    return len;
  }
  if (t->Req.MaxBodyBytes && t->Resp.Body.size() + len > t->Req.MaxBodyBytes) {
    t->Overflow = true;
    return 0;
  }
  t->Resp.Body.append(data, len);
  t->Resp.BodyBytes += len;
  return len;
}

int OnPrereq(void* user, char*, char*, int, int) {
  static_cast<HttpClient::Transfer*>(user)->RequestSent = true;
  return CURL_PREREQFUNC_OK;
}

long Ms(double seconds) { return static_cast<long>(seconds * 1000 + 0.5); }

}  // namespace

HttpClient::HttpClient(Engine&) {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  _multi = curl_multi_init();
  _files = std::make_unique<FileWorker>();
}

HttpClient::~HttpClient() {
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
  curl_multi_cleanup(static_cast<CURLM*>(_multi));
  _multi = curl_multi_init();
  return true;
}

void HttpClient::AddFrameTask(std::function<bool()> tick) { _frameTasks.push_back(std::move(tick)); }

void HttpClient::WaitForActivity(double seconds) {
  curl_multi_poll(static_cast<CURLM*>(_multi), nullptr, 0, static_cast<int>(Ms(seconds)), nullptr);
}

void HttpClient::OnFrame(Stage stage) {
  if (stage == Stage::Network) Pump();
}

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

void HttpClient::StartFileRead(Transfer& t) {
  t.FileRead = true;
  t.Resp.State = HttpState::Processing;
  t.Resp.Attempts = 1;
  t.Resp.Url = t.Req.Url;
  auto path = UrlPolicy::FilePath(t.Req.Url);
  if (!path) {
    t.FileRead = false;
    t.Resp.State = HttpState::Error;
    t.Resp.Error = path.ErrorText();
    Complete(t);
    return;
  }
  struct Read {
    std::string Body, Error;
  };
  auto result = std::make_shared<Read>();
  size_t cap = t.Req.MaxBodyBytes;
  RequestId id = t.Id;
  _files->Post(
      [result, file = path.Value(), cap] {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
          result->Error = "cannot open file " + file;
          return;
        }
        in.seekg(0, std::ios::end);
        auto size = static_cast<size_t>(in.tellg());
        if (cap && size > cap) {
          result->Error = "file larger than " + std::to_string(cap) + " bytes";
          return;
        }
        in.seekg(0);
        result->Body.resize(size);
        if (size && !in.read(result->Body.data(), static_cast<std::streamsize>(size)))
          result->Error = "cannot read file " + file;
      },
      [this, id, result] {
        auto it = _transfers.find(id);
        if (it == _transfers.end()) return;
        Transfer& tr = *it->second;
        tr.FileRead = false;
        if (tr.AbortRequested) {
          tr.Resp.State = HttpState::Aborted;
          tr.Resp.Error = "aborted by the client";
        } else if (!result->Error.empty()) {
          tr.Resp.State = HttpState::Error;
          tr.Resp.Error = result->Error;
        } else {
          tr.Resp.State = HttpState::Finished;
          tr.Resp.Status = 200;
          tr.Resp.Body = std::move(result->Body);
          tr.Resp.BodyBytes = tr.Resp.Body.size();
        }
        Complete(tr);
      });
}

void HttpClient::StartAttempt(Transfer& t) {
  if (UrlPolicy::IsFileUrl(t.CurrentUrl) && t.Redirects == 0) {
    if (!t.Req.AllowFileUrl || t.Req.Stream) {
      t.Resp.State = HttpState::Error;
      t.Resp.Error = "file addresses are not allowed for this request";
      Complete(t);
    } else {
      StartFileRead(t);
    }
    return;
  }
  ++t.Resp.Attempts;
  t.Resp.State = HttpState::Processing;
  auto allowed = UrlPolicy::CheckNetworkUrl(t.CurrentUrl);
  if (!allowed) {
    t.Resp.State = HttpState::Error;
    t.Resp.Error = "address refused: " + allowed.ErrorText();
    Complete(t);
    return;
  }
  if (t.Method == HttpMethod::Post && !t.BodyProduced) {
    t.BodyProduced = true;
    try {
      if (t.Req.Body) t.BodyData = t.Req.Body();
    } catch (const std::exception& e) {
      t.Resp.State = HttpState::Error;
      t.Resp.Error = std::string("request body could not be produced: ") + e.what();
      Complete(t);
      return;
    }
  }
  t.RequestSent = false;
  t.Overflow = false;
  t.BodyStarted = false;
  t.BodyStartPending = false;
  t.ErrorBuffer[0] = 0;
  t.Resp.Body.clear();
  t.Resp.BodyBytes = 0;
  t.Resp.Status = 0;

  CURL* e = curl_easy_init();
  t.Easy = e;
  curl_easy_setopt(e, CURLOPT_URL, t.CurrentUrl.c_str());
  curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  std::string caFile = Settings::Instance().Get("ca_file");
  if (!caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, caFile.c_str());
  auto parts = UrlPolicy::Parse(t.CurrentUrl);
  if (parts && UrlPolicy::IsLoopbackHost(parts.Value().Host)) curl_easy_setopt(e, CURLOPT_PROXY, "");
  double connect = t.Req.ConnectTimeout > 0 ? t.Req.ConnectTimeout : kDefaultConnectTimeout;
  if (t.Req.Timeout > 0 && t.Req.Timeout < connect) connect = t.Req.Timeout;
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Ms(connect));
  if (t.Req.Timeout <= 0) {
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
  }
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.ErrorBuffer);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnWrite);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(e, CURLOPT_PREREQFUNCTION, OnPrereq);
  curl_easy_setopt(e, CURLOPT_PREREQDATA, &t);
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  if (t.Req.Stream) curl_easy_setopt(e, CURLOPT_BUFFERSIZE, 256L * 1024);

  t.HeaderList = curl_slist_append(t.HeaderList, "Expect:");
  for (const HttpHeader& h : t.Req.Headers) {
    if (h.Sensitive && t.CrossOrigin) continue;
    if (h.Name.find_first_of(":\r\n") != std::string::npos ||
        h.Value.find_first_of("\r\n") != std::string::npos)
      continue;  // a header that would split the request is never sent
    t.HeaderList = curl_slist_append(t.HeaderList, (h.Name + ": " + h.Value).c_str());
  }
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.HeaderList);
  if (t.Method == HttpMethod::Post) {
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.BodyData.size()));
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.BodyData.data());
    // A fresh connection: libcurl resends a request that died on a reused connection, which
    // could deliver a POST twice.
    curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
  } else {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  }
  double now = Now();
  t.Deadline = t.Req.Timeout > 0 ? now + t.Req.Timeout : 0;
  curl_multi_add_handle(static_cast<CURLM*>(_multi), e);
}

void HttpClient::EndAttempt(Transfer& t, int code, bool ownTimeout) {
  long status = 0;
  char* redirect = nullptr;
  char* effective = nullptr;
  std::string redirectUrl;
  if (t.Easy) {
    curl_easy_getinfo(t.Easy, CURLINFO_RESPONSE_CODE, &status);
    if (curl_easy_getinfo(t.Easy, CURLINFO_REDIRECT_URL, &redirect) == CURLE_OK && redirect)
      redirectUrl = redirect;
    if (curl_easy_getinfo(t.Easy, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
      t.Resp.Url = effective;
  }
  std::string cause = t.ErrorBuffer[0] ? t.ErrorBuffer : curl_easy_strerror(static_cast<CURLcode>(code));
  Detach(t);

  bool retryable = false;
  if (ownTimeout) {
    t.Resp.State = t.RequestSent ? HttpState::RequestTimedOut : HttpState::ConnectTimedOut;
    t.Resp.Error = "no reply within " + std::to_string(t.Req.Timeout) + " s";
    retryable = true;
  } else if (code == CURLE_OK) {
    if (status >= 300 && status < 400 && !redirectUrl.empty() && t.Redirects < t.Req.MaxRedirects) {
      auto allowed = UrlPolicy::CheckNetworkUrl(redirectUrl);
      if (!allowed) {
        t.Resp.State = HttpState::Error;
        t.Resp.Status = status;
        t.Resp.Error = "redirect refused: " + allowed.ErrorText();
        Complete(t);
        return;
      }
      if (t.Req.Stream && !t.Req.Stream->Restart()) {
        t.Resp.State = HttpState::Error;
        t.Resp.Error = "redirect after body data";
        Complete(t);
        return;
      }
      ++t.Redirects;
      if (!UrlPolicy::SameOrigin(t.CurrentUrl, redirectUrl)) t.CrossOrigin = true;
      if (status == 303 || ((status == 301 || status == 302) && t.Method == HttpMethod::Post)) {
        t.Method = HttpMethod::Get;
        t.BodyData.clear();
      }
      t.CurrentUrl = redirectUrl;
      --t.Resp.Attempts;  // following a redirect is part of the same attempt
      t.StartAt = 0;
      t.Resp.State = HttpState::Queued;
      return;
    }
    t.Resp.State = HttpState::Finished;
    t.Resp.Status = status;
    t.Resp.Error.clear();
  } else if (t.AbortRequested || code == CURLE_ABORTED_BY_CALLBACK) {
    t.Resp.State = HttpState::Aborted;
    t.Resp.Error = "aborted by the client";
  } else if (code == CURLE_WRITE_ERROR && t.Overflow) {
    t.Resp.State = HttpState::Error;
    t.Resp.Error = "reply body larger than " + std::to_string(t.Req.MaxBodyBytes) + " bytes";
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    t.Resp.State = t.RequestSent ? HttpState::RequestTimedOut : HttpState::ConnectTimedOut;
    t.Resp.Error = cause;
    retryable = true;
  } else {
    t.Resp.State = HttpState::Error;
    t.Resp.Status = status;
    t.Resp.Error = cause;
    retryable = code != CURLE_PEER_FAILED_VERIFICATION && code != CURLE_SSL_CACERT_BADFILE &&
                code != CURLE_UNSUPPORTED_PROTOCOL && code != CURLE_URL_MALFORMAT;
  }
  // A POST is repeated only when it never left: the connection itself failed.
  if (t.Method == HttpMethod::Post && t.RequestSent) retryable = false;
  if (retryable && t.Resp.Attempts <= t.Req.Retries && (!t.Req.Stream || t.Req.Stream->Restart())) {
    t.StartAt = Now() + kRetryDelay * t.Resp.Attempts;
    t.Resp.State = HttpState::Queued;
    return;
  }
  Complete(t);
}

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
  double now = Now();
  std::vector<Transfer*> toStart;
  for (auto& [id, t] : _transfers)
    if (!t->Easy && !t->FileRead && t->Resp.State == HttpState::Queued && now >= t->StartAt)
      toStart.push_back(t.get());
  for (Transfer* t : toStart) StartAttempt(*t);

  for (auto& [id, t] : _transfers)
    if (t->Easy && t->Paused && t->Req.Stream && t->Req.Stream->CanResume()) {
      t->Paused = false;
      curl_easy_pause(t->Easy, CURLPAUSE_CONT);
    }

  int running = 0;
  CURLM* multi = static_cast<CURLM*>(_multi);
  curl_multi_perform(multi, &running);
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
      if (!t->Easy) continue;
    }
    EndAttempt(*t, result, false);
  }
  now = Now();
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
