// HttpClient's attempts: one curl transfer per attempt (or a file read on the worker), its
// options, and how its end is classified: finished, a redirect to follow, a retry, or a failure.
#include <curl/curl.h>

#include <fstream>

#include "engine/net/DownloadStream.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpTransfer.h"
#include "engine/net/UrlPolicy.h"
#include "engine/platform/Settings.h"

namespace engine {

namespace {

// Seconds, used when ConnectTimeout is 0 or less; a shorter overall Timeout still lowers it.
constexpr double kDefaultConnectTimeout = 30;
// A transfer without an overall limit fails when fewer than 1 byte/s arrive for this long.
constexpr long kStallSeconds = 60;
// Seconds, multiplied by the attempts made so far: the first retry waits 0.1 s, the second 0.2 s.
constexpr double kRetryDelay = 0.1;
double Now() {
  return HttpTransferClock::Now();
}

// libcurl calls this with each piece of the reply body. Returning len accepts the piece,
// CURL_WRITEFUNC_PAUSE holds it back, and a different count ends the transfer with
// CURLE_WRITE_ERROR.
size_t OnWrite(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<HttpClient::Transfer*>(user);
  size_t len = size * count;
  long status = 0;
  curl_easy_getinfo(t->Easy, CURLINFO_RESPONSE_CODE, &status);
  // The same test as in EndAttempt, so a body is dropped only when that reply is meant to be
  // followed. Once MaxRedirects is used up, the 3xx body is kept like that of a final reply.
  if (status >= 300 && status < 400 && t->Redirects < t->Req.MaxRedirects) {
    char* location = nullptr;
    curl_easy_getinfo(t->Easy, CURLINFO_REDIRECT_URL, &location);
    if (location && *location) return len;  // the body of a redirect we follow is dropped
  }
  // Runs once per attempt, on the first piece that is kept, so the status is readable before the
  // transfer has ended.
  if (!t->BodyStarted) {
    t->BodyStarted = true;
    t->BodyStartPending = true;
    t->Resp.Status = status;
  }
  if (t->Req.Stream) {
    // A refused piece is not counted, because libcurl delivers the same bytes again after the
    // transfer is unpaused.
    if (!t->Req.Stream->Write(reinterpret_cast<const uint8_t*>(data), len)) {
      t->Paused = true;
      return CURL_WRITEFUNC_PAUSE;
    }
    t->Resp.BodyBytes += len;
    return len;
  }
  // Checked before appending, so the held body never passes the limit: with a limit of 100 and 90
  // bytes held, a piece of 20 is refused whole. Overflow lets EndAttempt tell this write error
  // from others.
  if (t->Req.MaxBodyBytes && t->Resp.Body.size() + len > t->Req.MaxBodyBytes) {
    t->Overflow = true;
    return 0;
  }
  t->Resp.Body.append(data, len);
  t->Resp.BodyBytes += len;
  return len;
}

// libcurl calls this once the connection is up, just before the request goes out. EndAttempt
// relies on the flag to name a timeout and to decide whether a POST may be repeated.
int OnPrereq(void* user, char*, char*, int, int) {
  static_cast<HttpClient::Transfer*>(user)->RequestSent = true;
  return CURL_PREREQFUNC_OK;
}

// Rounds to the nearest millisecond: 0.0126 s becomes 13.
long Ms(double seconds) {
  return static_cast<long>(seconds * 1000 + 0.5);
}

}  // namespace

// Splits the read in two: the first function touches only its own copies and the shared result,
// the second puts that result into the transfer and completes it.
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
        // Checked before the body is allocated, so an oversized file costs no memory; a cap of 0
        // means no limit.
        if (cap && size > cap) {
          result->Error = "file larger than " + std::to_string(cap) + " bytes";
          return;
        }
        in.seekg(0);
        result->Body.resize(size);
        // An empty file skips the read and finishes with an empty body.
        if (size && !in.read(result->Body.data(), static_cast<std::streamsize>(size)))
          result->Error = "cannot read file " + file;
      },
      [this, id, result] {
        // The transfer may be gone by the time the read ends, so it is found again by id; a
        // captured reference could dangle.
        auto it = _transfers.find(id);
        if (it == _transfers.end()) return;
        Transfer& tr = *it->second;
        tr.FileRead = false;
        // An abort asked for during the read wins, even over a successful result.
        if (tr.AbortRequested) {
          tr.Resp.State = HttpState::Aborted;
          tr.Resp.Error = "aborted by the client";
        } else if (!result->Error.empty()) {
          tr.Resp.State = HttpState::Error;
          tr.Resp.Error = result->Error;
        } else {
          tr.Resp.State = HttpState::Finished;
          // A file has no HTTP status; 200 makes IsSuccessStatus() hold as it does for a web
          // reply.
          tr.Resp.Status = 200;
          tr.Resp.Body = std::move(result->Body);
          tr.Resp.BodyBytes = tr.Resp.Body.size();
        }
        Complete(tr);
      });
}

// Checks the address, produces the body, clears what the last attempt left, then builds an easy
// handle and adds it to the multi handle. Each refusal goes through Complete and returns before a
// handle exists.
void HttpClient::StartAttempt(Transfer& t) {
  // Only the first address may be a file; after a redirect a file address falls through to
  // CheckNetworkUrl, which refuses its scheme.
  if (UrlPolicy::IsFileUrl(t.CurrentUrl) && t.Redirects == 0) {
    // A streamed request is refused too, since StartFileRead fills only Resp.Body.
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
  // Body is called once per transfer, so a retry or a redirect that keeps the POST sends the same
  // bytes again.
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
  // Left-over values would mislead EndAttempt: an old RequestSent would block a POST retry, and
  // old error text would be reported as the new cause. Method, Redirects and CrossOrigin carry
  // over on purpose.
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
  // The handle and its callbacks hold this pointer, so the transfer must not move in memory while
  // the handle is in use.
  curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
  // Keeps libcurl from using signals for timeouts, which do not mix with threads.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects come back to EndAttempt, which checks each target before it is requested.
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  std::string caFile = Settings::Instance().Get("ca_file");
  if (!caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, caFile.c_str());
  // An empty proxy string overrides proxy settings from the environment, so loopback requests go
  // direct.
  auto parts = UrlPolicy::Parse(t.CurrentUrl);
  if (parts && UrlPolicy::IsLoopbackHost(parts.Value().Host))
    curl_easy_setopt(e, CURLOPT_PROXY, "");
  double connect = t.Req.ConnectTimeout > 0 ? t.Req.ConnectTimeout : kDefaultConnectTimeout;
  // Connecting may not outlast the whole attempt: a Timeout of 5 with no ConnectTimeout lowers the
  // limit from 30 to 5.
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
  // Offers every encoding libcurl was built with and decodes the reply, so body sizes and limits
  // count decoded bytes.
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  // A chunk never exceeds one block, so one free block always lets a paused stream go on.
  if (t.Req.Stream)
    curl_easy_setopt(e, CURLOPT_BUFFERSIZE,
                     static_cast<long>(HttpTransferClock::StreamChunk(*t.Req.Stream)));

  // An empty value removes the Expect header libcurl may add to a POST, and with it the wait for a
  // 100 reply.
  t.HeaderList = curl_slist_append(t.HeaderList, "Expect:");
  for (const HttpHeader& h : t.Req.Headers) {
    // EndAttempt only ever sets CrossOrigin to true, so credentials stay off even if a later
    // redirect leads back.
    if (h.Sensitive && t.CrossOrigin) continue;
    if (h.Name.find_first_of(":\r\n") != std::string::npos ||
        h.Value.find_first_of("\r\n") != std::string::npos)
      continue;  // a header that would split the request is never sent
    t.HeaderList = curl_slist_append(t.HeaderList, (h.Name + ": " + h.Value).c_str());
  }
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.HeaderList);
  if (t.Method == HttpMethod::Post) {
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    // The explicit size lets the body contain zero bytes. libcurl does not copy the data, so
    // BodyData must stay unchanged while the handle is in use.
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.BodyData.size()));
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.BodyData.data());
    // A fresh connection: libcurl resends a request that died on a reused connection, which
    // could deliver a POST twice.
    curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
  } else {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  }
  double now = Now();
  // Each attempt gets the full Timeout anew, redirected ones included.
  t.Deadline = t.Req.Timeout > 0 ? now + t.Req.Timeout : 0;
  curl_multi_add_handle(static_cast<CURLM*>(_multi), e);
}

// Sorts the outcome into one of three exits: a redirect or a retry sets the state back to Queued
// and returns, anything else ends in Complete. The first matching branch wins, so ownTimeout
// overrides the curl code.
void HttpClient::EndAttempt(Transfer& t, int code, bool ownTimeout) {
  long status = 0;
  char* redirect = nullptr;
  char* effective = nullptr;
  std::string redirectUrl;
  if (t.Easy) {
    // These strings belong to the easy handle, so they are copied before Detach.
    curl_easy_getinfo(t.Easy, CURLINFO_RESPONSE_CODE, &status);
    if (curl_easy_getinfo(t.Easy, CURLINFO_REDIRECT_URL, &redirect) == CURLE_OK && redirect)
      redirectUrl = redirect;
    if (curl_easy_getinfo(t.Easy, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
      t.Resp.Url = effective;
  }
  // The buffer holds the more detailed text when libcurl wrote one; otherwise the general text for
  // the code is used.
  std::string cause =
      t.ErrorBuffer[0] ? t.ErrorBuffer : curl_easy_strerror(static_cast<CURLcode>(code));
  Detach(t);

  bool retryable = false;
  if (ownTimeout) {
    t.Resp.State = t.RequestSent ? HttpState::RequestTimedOut : HttpState::ConnectTimedOut;
    t.Resp.Error = "no reply within " + std::to_string(t.Req.Timeout) + " s";
    retryable = true;
  } else if (code == CURLE_OK) {
    // A 3xx without a target, or past the limit, is a normal finished reply: with MaxRedirects 5
    // the sixth redirect is handed to the caller.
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
      // A 303 turns into a GET, as does a POST answered by 301 or 302; 307 and 308 keep the method
      // and body. After the switch, later failures follow the retry rules of a GET.
      if (status == 303 || ((status == 301 || status == 302) && t.Method == HttpMethod::Post)) {
        t.Method = HttpMethod::Get;
        t.BodyData.clear();
      }
      t.CurrentUrl = redirectUrl;
      // StartAttempt counts up again, so a first attempt goes from 1 to 0 and back to 1.
      --t.Resp.Attempts;  // following a redirect is part of the same attempt
      t.StartAt = 0;
      t.Resp.State = HttpState::Queued;
      return;
    }
    // Any status counts as finished, so a 503 is not retried here.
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
    // Certificate, scheme and address errors would come out the same next time, so they are final.
    retryable = code != CURLE_PEER_FAILED_VERIFICATION && code != CURLE_SSL_CACERT_BADFILE &&
                code != CURLE_UNSUPPORTED_PROTOCOL && code != CURLE_URL_MALFORMAT;
  }
  // A POST is repeated only when it never left: the connection itself failed.
  if (t.Method == HttpMethod::Post && t.RequestSent) retryable = false;
  // With Retries 2, failures at Attempts 1 and 2 are queued again and the third is final. Restart
  // is tested last, so the stream is reset only when another attempt would follow.
  if (retryable && t.Resp.Attempts <= t.Req.Retries && (!t.Req.Stream || t.Req.Stream->Restart())) {
    t.StartAt = Now() + kRetryDelay * t.Resp.Attempts;
    t.Resp.State = HttpState::Queued;
    return;
  }
  Complete(t);
}

}  // namespace engine
