/*
 * Sends backend POSTs and plain GETs through the engine's HttpClient and turns each outcome into
 * log text, callbacks and panels. A request passes the network check, then ClientOrFail, then
 * Send; the reply lambda stores the state text in Log first, because failure logs and tips are
 * built from it. PostJson replies go to HandlePostReply, which judges HTTP status and envelope
 * code, while GetDate counts any finished reply as success. Logged replies pass through
 * ReplyForLog and failure texts through Scrub. For a non-null config End runs last on every path,
 * whether or not a request was sent.
 */
#include "app/framework/tools/HttpWeb.h"

#include <algorithm>
#include <cctype>

#include "app/framework/control/HotUpdateCtr.h"
#include "app/framework/tools/JsonUploadStream.h"
#include "app/framework/tools/OtherTool.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Reachability.h"

namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// The first list matches anywhere in the key, so "accessToken" is caught by "token"; the second
// must equal the whole lower-cased key. A root "code": 200 stays readable in the log, while a
// "code" inside "data" is hidden.
bool SecretKey(const std::string& key, bool nested) {
  std::string k = Lower(key);
  for (const char* word : {"token", "password", "passwd", "pwd", "secret"})
    if (k.find(word) != std::string::npos) return true;
  for (const char* word : {"smscode", "sms_code", "verifycode", "verify_code", "verificationcode",
                           "authcode", "auth_code", "captcha"})
    if (k == word) return true;
  return nested && k == "code";  // the envelope's own code is top-level
}

// Personal data: phone numbers are masked, names of people left out.
bool PhoneKey(const std::string& key) {
  std::string k = Lower(key);
  return k.find("phone") != std::string::npos || k.find("mobile") != std::string::npos;
}

// Compares whole keys, so "nickName" matches but "fileName" does not.
bool NameKey(const std::string& key) {
  std::string k = Lower(key);
  for (const char* word : {"name", "nickname", "nick_name", "username", "user_name", "realname",
                           "real_name", "truename", "true_name", "fullname", "full_name"})
    if (k == word) return true;
  return false;
}

// "13812345678" -> "138****5678"; anything too short to keep digits of is hidden whole.
std::string MaskPhone(const std::string& phone) {
  // With 7 characters the kept 3 + 4 would show the whole number.
  if (phone.size() < 8) return "***";
  return phone.substr(0, 3) + "****" + phone.substr(phone.size() - 4);
}

// Edits the tree in place. A secret or name key loses its whole value, objects and arrays
// included, without descending into it. That test comes first, so "phoneToken" becomes "***"
// rather than a masked number. A phone number sent as a JSON number is hidden whole, and a null
// one stays null.
void Redact(nlohmann::ordered_json& j, bool nested) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (SecretKey(it.key(), nested) || NameKey(it.key()))
        it.value() = "***";
      else if (PhoneKey(it.key()) && it.value().is_string())
        it.value() = MaskPhone(it.value().get<std::string>());
      else if (PhoneKey(it.key()) && !it.value().is_null())
        it.value() = "***";
      else
        Redact(it.value(), true);
    }
  } else if (j.is_array()) {
    for (auto& v : j) Redact(v, true);
  }
}

// Whether the reply object carries an envelope code (null counts as none).
bool HasCode(const std::string& body) {
  // With exceptions off, bad text parses to a discarded value, for which is_object() is false.
  auto j = nlohmann::ordered_json::parse(body, nullptr, false);
  return j.is_object() && j.contains("code") && !j["code"].is_null();
}

// The envelope's message when it is a string, "" otherwise.
std::string MessageOf(const std::string& body) {
  auto j = nlohmann::ordered_json::parse(body, nullptr, false);
  if (!j.is_object() || !j.contains("msg") || !j["msg"].is_string()) return "";
  return j["msg"].get<std::string>();
}
// Replies nest a few levels; what lies deeper is left out of the log, so that a hostile reply
// cannot exhaust the stack of the walks over it.
constexpr int kMaxLoggedDepth = 64;
// Applies only to bodies that do not parse, such as an HTML page: at most their first 65536 bytes
// are logged.
constexpr size_t kMaxLoggedBytes = 64 * 1024;

}  // namespace

// Works on plain text, so it also covers error texts and tips that have no JSON keys to go by. The
// length limits keep out an empty token or phone, which find would match at every position so that
// the loop never ended. Each search resumes behind the mask just written.
std::string HttpWeb::Scrub(std::string text) {
  const std::string& token = Str(GameStatic::User_token);
  if (token.size() >= 4)
    for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + 3))
      text.replace(at, token.size(), "***");
  const std::string& phone = Str(GameStatic::User_phone);
  if (phone.size() >= 8) {
    std::string masked = MaskPhone(phone);
    for (size_t at = text.find(phone); at != std::string::npos;
         at = text.find(phone, at + masked.size()))
      text.replace(at, phone.size(), masked);
  }
  return text;
}

std::string HttpWeb::ReplyForLog(const std::string& body) {
  bool cut = false;
  auto shallow = [&cut](int depth, nlohmann::ordered_json::parse_event_t event,
                        nlohmann::ordered_json&) {
    using Event = nlohmann::ordered_json::parse_event_t;
    // The root has depth 0, so containers at depths 0 to 63 are kept and one starting at depth 64
    // is dropped with all it holds. The root itself can therefore not be dropped, and a discarded
    // result below means a parse error.
    if ((event == Event::object_start || event == Event::array_start) && depth >= kMaxLoggedDepth) {
      cut = true;
      return false;
    }
    return true;
  };
  auto j = nlohmann::ordered_json::parse(body, shallow, false);
  if (j.is_discarded()) {
    std::string text = body.size() > kMaxLoggedBytes ? body.substr(0, kMaxLoggedBytes) : body;
    return Scrub(std::move(text));
  }
  Redact(j, false);
  // MaskPhone cuts by bytes and may split a multi-byte character; the replace handler writes a
  // substitute there, where the strict default would throw.
  std::string text = j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  if (cut) text += " (levels below " + std::to_string(kMaxLoggedDepth) + " left out)";
  // Scrub runs after Redact because the token or phone number may also sit under an ordinary key.
  return Scrub(std::move(text));
}

// The text starts with a line break because callers put "Info:" and the request's name in front of
// it. The return after the switch serves values outside the listed states.
std::string HttpWeb::CodeInfoMes(engine::HttpState state) {
  using engine::HttpState;
  switch (state) {
    case HttpState::Initial:
      return "\nMeg:请求的初始状态";
    case HttpState::Queued:
      return "\nMeg:正在排队等待处理的请求";
    case HttpState::Processing:
      return "\nMeg:请求处理已开始";
    case HttpState::Finished:
      return "\nMeg:请求顺利完成";
    case HttpState::Error:
      return "\nMeg:请求执行过程中出现意外错误";
    case HttpState::Aborted:
      return "\nMeg:客户端已取消该请求";
    case HttpState::ConnectTimedOut:
      return "\nMeg:与服务器的连接超时";
    case HttpState::RequestTimedOut:
      return "\nMeg:请求未在指定时间内完成";
  }
  return "\nMeg:未知状态，无法解析！";
}

bool HttpWeb::IsNetworkReachability() {
  return IsNetworkReachability("");
}

bool HttpWeb::IsNetworkReachability(const std::string& url) {
  if (engine::Reachability::IsReachable(url)) return true;
  engine::Log::Error("检测设备没有网络连接！");
  // Instance may be null; the request flow then goes on the same way, only without panels.
  if (HotUpdateCtr::Instance) HotUpdateCtr::Instance->OpenNotReachable();
  return false;
}

// Copies the statics as they are now, so changing them affects only requests built later.
void HttpWeb::SetGlobalConfig(engine::HttpRequest& request) {
  request.ConnectTimeout = ConnectTimeoutSeconds;
  request.Timeout = RequestTimeoutSeconds;
  request.Retries = RetryCount;
}

void HttpWeb::Tip(const std::string& text) {
  // TipWarning both logs and shows its text, so one Scrub here covers both.
  OtherTool::TipWarning(Scrub(text));
}

void HttpWeb::End(HttpFromConfig& config) {
  if (config.Finally) config.Finally(config);
}

// Both lambdas hold the shared config, which keeps the descriptor alive until the reply is handled
// even if the caller drops it. The network check comes before the overlay is set, so that early
// exit has nothing to close.
void HttpWeb::PostJson(Config config) {
  if (!config) return;
  std::string url = Str(config->Url);
  if (!IsNetworkReachability(url)) {
    End(*config);
    return;
  }
  if (HotUpdateCtr::Instance) HotUpdateCtr::Instance->WaitLoadActiveSet(config->IsPopup);
  // The overlay may already be up, so ClientOrFail is told to close it.
  engine::HttpClient* client = ClientOrFail(*config, true);
  if (!client) return;
  engine::HttpRequest request;
  request.Method = engine::HttpMethod::Post;
  request.Url = url;
  SetGlobalConfig(request);
  request.Headers.push_back({"Content-Type", JsonUploadStream::ContentType, false});
  if (GameStatic::IsLogin)
    request.Headers.push_back({TokenHeader, Str(GameStatic::User_token), true});
  // The body is written when the request is sent, from the record as it is then.
  request.Body = [config] { return config->Stream ? config->Stream->ReadAll() : std::string(); };
  client->Send(std::move(request), [config](engine::HttpResponse& response) {
    config->Log = "Info:" + config->Name + CodeInfoMes(response.State);
    HandlePostReply(*config, response);
    // The overlay is closed after the reply is handled, whatever the outcome, and before Finally
    // runs.
    if (HotUpdateCtr::Instance) HotUpdateCtr::Instance->WaitLoadActiveSet(false);
    End(*config);
  });
}

// Missing keys keep their defaults, so {} reads as code 0 with no message, the same as a sent 0.
// HandlePostReply asks HasCode where that difference matters.
engine::Result<HttpWeb::BackendDataCode> HttpWeb::ReadEnvelope(const std::string& body) {
  return HttpRecord::Read<BackendDataCode>(body);
}

// Tests run from the outside in: transport, HTTP 401, readable envelope, envelope code. HTTP 500
// with {"code":500,"msg":"x"} reaches the last branch and tips "x"; without the code it stops at
// the envelope test and still tips "x". Login expiry opens its panel and runs neither Success nor
// Fail, so only Finally tells the caller that the request ended.
void HttpWeb::HandlePostReply(HttpFromConfig& config, engine::HttpResponse& response) {
  if (!response.Finished()) {
    engine::Log::Error(Scrub(config.Log + "\n" + response.Error));
    if (!config.IsPopup && HotUpdateCtr::Instance) HotUpdateCtr::Instance->OpenDateRequest();
    Tip(config.Log);
    if (config.Fail) config.Fail(config);
    return;
  }
  if (response.Status == 401) {
    if (HotUpdateCtr::Instance) HotUpdateCtr::Instance->OpenLoginExpired();
    return;
  }
  engine::Log::Warning(config.Name + "\n" + ReplyForLog(response.Body));
  auto envelope = ReadEnvelope(response.Body);
  bool statusOk = response.Status >= 200 && response.Status < 300;
  // HasCode parses the body a second time, so it is asked only for error statuses.
  if (!envelope || (!statusOk && !HasCode(response.Body))) {
    // Not a JSON object (an HTML error page, an empty body), a code that is not a whole number in
    // range, or an error status without a code: a failed reply. Only an error status makes the
    // backend's message the tip; a 2xx reply's message may well read "success".
    engine::Log::Error(config.Log + "\n" +
                       (envelope ? "HTTP " + std::to_string(response.Status) + " without a code"
                                 : envelope.ErrorText()));
    if (config.Fail) config.Fail(config);
    std::string msg = statusOk ? "" : MessageOf(response.Body);
    Tip(msg.empty() ? "Info:" + config.Name + "\nMeg:返回数据无法解析" : msg);
    return;
  }
  int code = envelope.Value().code;
  if (code == 0 || code == 200) {
    // The whole body is kept, envelope included, and must be set before Success, which gets only
    // the config.
    config.TextContent = response.Body;
    if (config.Success) config.Success(config);
  } else if (code == 401 || code == -1) {
    if (HotUpdateCtr::Instance) HotUpdateCtr::Instance->OpenLoginExpired();
  } else {
    if (config.Fail) config.Fail(config);
    Tip(Str(envelope.Value().msg));
  }
}

// Keeps the order of a normal reply: Log, Fail, overlay, End. On nullptr the caller must just
// return; another End would run Finally twice.
engine::HttpClient* HttpWeb::ClientOrFail(HttpFromConfig& config, bool closeOverlay) {
  if (engine::HttpClient* client = engine::HttpClient::Instance()) return client;
  config.Log = "Info:" + config.Name + CodeInfoMes(engine::HttpState::Error);
  engine::Log::Error(config.Log + "\nno HTTP client is running");
  if (config.Fail) config.Fail(config);
  if (closeOverlay && HotUpdateCtr::Instance) HotUpdateCtr::Instance->WaitLoadActiveSet(false);
  End(config);
  return nullptr;
}

void HttpWeb::GetDate(Config config) {
  if (!config) return;
  std::string url = Str(config->Url);
  if (!IsNetworkReachability(url)) {
    End(*config);
    return;
  }
  engine::HttpClient* client = ClientOrFail(*config);
  if (!client) return;
  engine::HttpRequest request;
  request.Url = url;
  SetGlobalConfig(request);
  client->Send(std::move(request), [config](engine::HttpResponse& response) {
    config->Log = "Info:" + config->Name + CodeInfoMes(response.State);
    // Finished says that the exchange completed, not that the status was 2xx: a 404 page also
    // lands in TextContent and runs Success.
    if (response.Finished()) {
      engine::Log::Warning(config->Name + "\n" + ReplyForLog(response.Body));
      config->TextContent = response.Body;
      if (config->Success) config->Success(*config);
    } else {
      engine::Log::Error(Scrub(config->Log + "\n" + response.Error));
      if (config->Fail) config->Fail(*config);
    }
    End(*config);
  });
}
