#include "app/framework/tools/WebTask.h"

#include <curl/curl.h>

#include <filesystem>

#include "app/framework/control/HotUpdateCtr.h"
#include "app/framework/tools/HttpWeb.h"
#include "app/framework/tools/OtherTool.h"
#include "engine/core/Log.h"
#include "engine/net/FileDownload.h"
#include "engine/net/HttpClient.h"
#include "engine/task/Task.h"

namespace {

// One request awaited: the response lands in the holder, then the signal is set.
struct Awaited {
  engine::Signal Ended = engine::MakeSignal();
  engine::HttpResponse Response;
};

// The holder is shared by the waiting coroutine and the client's callback, so it stays alive until
// both are done with it, even if the coroutine is dropped first.
std::shared_ptr<Awaited> SendAwaited(engine::HttpRequest request) {
  auto a = std::make_shared<Awaited>();
  engine::HttpClient* client = engine::HttpClient::Instance();
  if (!client) {
    a->Response.State = engine::HttpState::Error;
    a->Response.Error = "no HTTP client is running";
    // Without a client no callback will come, so the signal is set already and the caller handles
    // this like any failed request.
    a->Ended->Done = true;
    return a;
  }
  request.AllowFileUrl = true;
  client->Send(std::move(request), [a](engine::HttpResponse& r) {
    // The response is stored before the signal is set, so a woken coroutine finds it complete.
    a->Response = std::move(r);
    a->Ended->Done = true;
  });
  return a;
}

engine::HttpRequest GetRequest(const std::string& url) {
  engine::HttpRequest r;
  r.Url = url;
  return r;
}

// Plain replacement of "{0}", "{1}" and so on by ready strings, without format specifiers. A
// placeholder may occur several times, and arguments the text does not name are ignored.
std::string Format(std::string text, const std::vector<std::string>& args) {
  for (size_t i = 0; i < args.size(); ++i) {
    std::string key = "{" + std::to_string(i) + "}";
    // The search resumes after the inserted value, so a value that contains its own placeholder
    // cannot loop forever.
    for (size_t at = text.find(key); at != std::string::npos;
         at = text.find(key, at + args[i].size()))
      text.replace(at, key.size(), args[i]);
  }
  return text;
}

// Percent-encodes a value for a query or form body: "a b&c" becomes "a%20b%26c". curl allocates
// the result, so it must be released with curl_free, which accepts null.
std::string Escape(const std::string& value) {
  char* e = curl_easy_escape(nullptr, value.c_str(), static_cast<int>(value.size()));
  std::string out = e ? e : "";
  curl_free(e);
  return out;
}

// Expects config.Log to be filled by ResponseCodeResult beforehand, as that text is what gets
// logged.
void FailWith(HttpFromConfig& config) {
  engine::Log::Error(config.Name + "请求失败:" + config.Log);
  if (config.Fail) config.Fail(config);
}

}  // namespace

// Writes the outcome to config.Log and returns true only for a finished response with a success
// status and usable data. The branch order matters: the status is tested before `dataUnusable`, so
// a 404 is reported as a protocol error and not as lost data. Callers that decode the body do so
// first and pass the result in.
bool WebTask::ResponseCodeResult(const engine::HttpResponse& response, HttpFromConfig& config,
                                 bool dataUnusable) {
  const char* text;
  bool ok = false;
  using engine::HttpState;
  if (response.State == HttpState::Queued || response.State == HttpState::Processing) {
    text = "Code:{0},Info:{1}网络无法访问,服务器响应慢";
  } else if (response.State == HttpState::Finished && !response.IsSuccessStatus()) {
    text = "Code:{0},Info:{1}网络协议错误,刷新网络连接";
  } else if (response.State == HttpState::Finished && dataUnusable) {
    text = "Code:{0},Info:{1}网络接收数据丢失,截图联系服务老师";
  } else if (response.State == HttpState::Finished) {
    text = "Code:{0},Info:{1}访问成功地址:{2}";
    ok = true;
  } else if (response.State == HttpState::Error || response.State == HttpState::ConnectTimedOut ||
             response.State == HttpState::RequestTimedOut) {
    text = "Code:{0},Info:{1}网络连接无法请求,检测没有移动网络";
  } else {
    text = "Code:{0},Info:{1}无网络状态";
  }
  // Only the success text uses the third argument; the failure texts leave the address out.
  config.Log = Format(text, {std::to_string(response.Status), config.Name, Str(config.Url)});
  return ok;
}

engine::Task WebTask::GetBundles(Config config, Out<std::shared_ptr<void>> bundle) {
  if (!config) co_return;
  std::string url = Str(config->Url);
  engine::Log::Warning("下载AssetPak包:" + url);
  auto a = SendAwaited(GetRequest(url));
  engine::WaitSignal wait{a->Ended};
  co_await wait;  // a named awaiter: GCC 12 may destroy a temporary one twice
  // Starts as a failure, so a missing LoadBundle or a failed request is never taken for a loaded
  // bundle.
  engine::Result<std::shared_ptr<void>> loaded =
      engine::Result<std::shared_ptr<void>>::Fail("no bundle loader");
  bool received = a->Response.Finished() && a->Response.IsSuccessStatus();
  if (received && LoadBundle) loaded = LoadBundle(a->Response.Body, url);
  // The data counts as unusable only if a body arrived; otherwise the transport or status error
  // keeps its own text.
  if (ResponseCodeResult(a->Response, *config, received && !loaded.Ok())) {
    if (config->Success) config->Success(*config);
    // Stored after Success has run, so a Success callback cannot read the bundle through this
    // output. GetBundle works around that order.
    if (bundle) *bundle = loaded.Value();
  } else if (received) {
    engine::Log::Error(Format("地址{0}\n下载AssetPak包失败:{1}", {url, loaded.ErrorText()}));
    if (config->Fail) config->Fail(*config);
  } else {
    FailWith(*config);
  }
}

engine::Task WebTask::GetTextureGif(Config config) {
  if (!config) co_return;
  std::string url = Str(config->Url);
  engine::Log::Warning("下载贴图Gif文件:" + url);
  auto a = SendAwaited(GetRequest(url));
  engine::WaitSignal wait{a->Ended};
  co_await wait;  // a named awaiter: GCC 12 may destroy a temporary one twice
  if (ResponseCodeResult(a->Response, *config)) {
    // The bytes are handed over undecoded; decoding is left to the receiver.
    config->Byte.assign(a->Response.Body.begin(), a->Response.Body.end());
    if (config->Success) config->Success(*config);
  } else {
    FailWith(*config);
  }
}

engine::Task WebTask::GetAudioClip(Config config) {
  if (!config) co_return;
  std::string url = Str(config->Url);
  engine::Log::Warning("下载音频文件:" + url);
  auto a = SendAwaited(GetRequest(url));
  engine::WaitSignal wait{a->Ended};
  co_await wait;  // a named awaiter: GCC 12 may destroy a temporary one twice
  bool received = a->Response.Finished() && a->Response.IsSuccessStatus();
  engine::Result<engine::AudioClipRef> clip = engine::Result<engine::AudioClipRef>::Fail("");
  // Decoding comes before ResponseCodeResult because its result decides between the success and
  // the lost-data text. clip.Value() is read only once that check has passed.
  if (received) {
    auto bytes = a->Response.Bytes();
    clip = engine::AudioClip::FromEncoded(bytes.data(), bytes.size(), config->Name);
  }
  if (ResponseCodeResult(a->Response, *config, received && !clip.Ok())) {
    config->Clip = clip.Value();
    if (config->Success) config->Success(*config);
  } else if (received) {
    engine::Log::Error(Format("地址{0}\n下载音频文件失败:{1}", {url, clip.ErrorText()}));
    // What arrived and did not decode, so a caller can tell it from a failed read.
    config->Byte.assign(a->Response.Body.begin(), a->Response.Body.end());
    if (config->Fail) config->Fail(*config);
  } else {
    FailWith(*config);
  }
}

engine::Task WebTask::PostJson(Config config) {
  if (!config) co_return;
  engine::HttpRequest r;
  r.Method = engine::HttpMethod::Post;
  r.Url = Str(config->Url);
  r.Headers.push_back({"Content-Type", "application/json", false});
  if (GameStatic::IsLogin)
    r.Headers.push_back({"X-Authorization-Token", Str(GameStatic::User_token), true});
  // The body is produced when the client asks for it, from the config's ToJson at that time; the
  // captured pointer keeps the config alive until then.
  r.Body = [config] { return Str(config->ToJson); };
  if (HotUpdateCtr::Instance) HotUpdateCtr::Instance->WaitLoadActiveSet(config->IsPopup);
  auto a = SendAwaited(std::move(r));
  engine::WaitSignal wait{a->Ended};
  co_await wait;  // a named awaiter: GCC 12 may destroy a temporary one twice
  // Switched off as soon as the reply is in, before any branch, so no outcome below leaves the
  // waiting display on.
  if (HotUpdateCtr::Instance) HotUpdateCtr::Instance->WaitLoadActiveSet(false);
  engine::Log::Warning(config->Name + HttpWeb::ReplyForLog(a->Response.Body));
  if (!ResponseCodeResult(a->Response, *config)) {
    if (a->Response.Status == 401) {
      ResponseCodeFile(a->Response, *config);
      // ResponseCodeFile has already run Fail and opened the expired-login prompt; going on would
      // run Fail a second time.
      co_return;
    }
    engine::Log::Error(config->Name + "请求失败:" + config->Log);
    if (!config->IsPopup && HotUpdateCtr::Instance) HotUpdateCtr::Instance->OpenDateRequest();
    if (HotUpdateCtr::Instance) HotUpdateCtr::Instance->StatusBarTip(config->Log);
    if (config->Fail) config->Fail(*config);
    co_return;
  }
  // A success status only means that the server answered. The envelope's code decides: 200 runs
  // Success with the whole body as text, 401 only opens the expired-login prompt, and other codes
  // run Fail and then show the server's message.
  auto envelope = HttpRecord::Read<BackendDataCode>(a->Response.Body);
  if (!envelope) {
    engine::Log::Error(Format("{0}请求失败:{1}", {config->Name, envelope.ErrorText()}));
    ResponseCodeFile(a->Response, *config);
  } else if (envelope.Value().code == 200) {
    config->TextContent = a->Response.Body;
    if (config->Success) config->Success(*config);
  } else if (envelope.Value().code == 401) {
    if (HotUpdateCtr::Instance) HotUpdateCtr::Instance->OpenLoginExpired();
  } else {
    if (config->Fail) config->Fail(*config);
    engine::Log::Warning(Str(envelope.Value().message));
    if (HotUpdateCtr::Instance) HotUpdateCtr::Instance->StatusBarTip(Str(envelope.Value().message));
  }
}

// Common ending for a PostJson reply with status 401 or an unreadable envelope. Fail runs before
// the tip and the login prompt, so what the callback does to the interface comes first.
void WebTask::ResponseCodeFile(const engine::HttpResponse& response, HttpFromConfig& config) {
  ResponseCodeResult(response, config);
  if (config.Fail) config.Fail(config);
  if (HotUpdateCtr::Instance) HotUpdateCtr::Instance->WaitLoadActiveSet(false);
  if (config.IsPopup && HotUpdateCtr::Instance) HotUpdateCtr::Instance->StatusBarTip(config.Log);
  if (response.Status == 401 && HotUpdateCtr::Instance) HotUpdateCtr::Instance->OpenLoginExpired();
}

// The fields are taken by value because the coroutine may outlive the caller's map.
engine::Task WebTask::PostForm(Config config, std::map<std::string, std::string> formData) {
  if (!config) co_return;
  engine::HttpRequest r;
  r.Method = engine::HttpMethod::Post;
  r.Url = Str(config->Url);
  r.Headers.push_back({"Content-Type", "application/x-www-form-urlencoded", false});
  std::string body;
  // Keys and values are both escaped, and the map gives them in key order: a = "1 2" and b = "x"
  // make "a=1%202&b=x".
  for (auto& [k, v] : formData) body += (body.empty() ? "" : "&") + Escape(k) + "=" + Escape(v);
  r.Body = [body] { return body; };
  auto a = SendAwaited(std::move(r));
  engine::WaitSignal wait{a->Ended};
  co_await wait;  // a named awaiter: GCC 12 may destroy a temporary one twice
  // Neither callback is run here; the outcome is left in config->Log and, on failure, in the error
  // log.
  if (!ResponseCodeResult(a->Response, *config))
    engine::Log::Error("POST请求失败: " + a->Response.Error + "\nURL: " + Str(config->Url));
}

engine::Task WebTask::Get(Config config) {
  if (!config) co_return;
  auto a = SendAwaited(GetRequest(Str(config->Url)));
  engine::WaitSignal wait{a->Ended};
  co_await wait;  // a named awaiter: GCC 12 may destroy a temporary one twice
  if (ResponseCodeResult(a->Response, *config)) {
    config->TextContent = a->Response.Body;
    if (config->Success) config->Success(*config);
  } else {
    FailWith(*config);
  }
}

engine::Task WebTask::GetWithParams(Config config,
                                    std::vector<std::pair<std::string, std::string>> parameters) {
  if (!config) co_return;
  std::string url = Str(config->Url) + "?";
  // Values are escaped but names go in as given, so names must already be valid in a url. page = 2
  // and q = "a b" append "page=2&q=a%20b".
  for (size_t i = 0; i < parameters.size(); ++i)
    url += (i ? "&" : "") + parameters[i].first + "=" + Escape(parameters[i].second);
  // The config keeps the full address, so Get requests it and the success log shows it.
  config->Url = url;
  co_await Get(config);
}

// Downloads to `savePath` and reports through `ok`, which is written on every path that runs to
// the end, false when there is no client or no save path.
engine::Task WebTask::DownloadFile(std::string url, std::string savePath, Out<bool> ok) {
  engine::HttpClient* client = engine::HttpClient::Instance();
  bool saved = false;
  if (client && !savePath.empty()) {
    auto ended = engine::MakeSignal();
    auto result = std::make_shared<engine::FileDownloadResult>();
    engine::FileDownload::Start(*client, GetRequest(url), savePath,
                                [ended, result](engine::FileDownloadResult& r) {
                                  *result = r;
                                  ended->Done = true;
                                });
    engine::WaitSignal wait{ended};
    co_await wait;  // a named awaiter: GCC 12 may destroy a temporary one twice
    saved = result->Saved;
    if (!saved) {
      // A finished response has a status worth logging; otherwise the cause lies in the transport
      // and only Error describes it.
      std::string cause = result->Response.Finished()
                              ? "HTTP " + std::to_string(result->Response.Status)
                              : result->Response.Error;
      engine::Log::Error(url + "下载地址失败: " + cause);
    }
  } else {
    engine::Log::Error(
        Format("地址{0}\n下载文件失败:{1}", {url, client ? "no save path" : "no HTTP client"}));
  }
  if (ok) *ok = saved;
}

// Uses IsFileExists only for the path it fills in and ignores whether the file is there. "" means
// the url cannot be cached, which GetLocalFile answers by keeping the remote address.
std::string WebTask::CachePath(const std::string& url, DownloadFileType fileType) {
  std::string path;
  OtherTool::IsFileExists(url, fileType, path);
  // A path that ends in "/" means the url named no file.
  if (path.empty() || path.back() == '/' || path.find('\\') != std::string::npos) return "";
  return path;
}

engine::Task WebTask::GetLocalFile(std::string url, DownloadFileType fileType,
                                   Out<std::string> localUrl) {
  std::string path = CachePath(url, fileType);
  std::string result = url;
  std::error_code ec;
  // The error_code form does not throw; a failed check counts as absent and leads to a download.
  if (!path.empty() && std::filesystem::exists(path, ec)) {
    result = GetPlatSavePath(path);
  } else if (!path.empty()) {
    auto ok = std::make_shared<bool>(false);
    co_await DownloadFile(url, path, ok);
    if (*ok) result = GetPlatSavePath(path);
  }
  if (localUrl) *localUrl = result;
}

// Fills the cache one bundle at a time and drops the local addresses. A failed download is logged
// and the loop goes on. Names are appended directly, so `downloadUrl` must bring its own trailing
// separator.
engine::Task WebTask::GetBundleList(std::string downloadUrl, std::vector<std::string> abNames) {
  for (const std::string& name : abNames) {
    auto local = std::make_shared<std::string>();
    co_await GetLocalFile(downloadUrl + name, DownloadFileType::BUNDLEFILE, local);
  }
}

engine::Task WebTask::GetBundle(Config config) {
  if (!config) co_return;
  auto local = std::make_shared<std::string>();
  co_await GetLocalFile(Str(config->Url), DownloadFileType::BUNDLEFILE, local);
  config->Url = *local;
  auto bundle = std::make_shared<std::shared_ptr<void>>();
  auto success = config->Success;
  // The bundle is stored before Success runs here.
  config->Success = nullptr;
  co_await GetBundles(config, bundle);
  // Put back after a failure too, so the caller gets its config back with the callback it set.
  config->Success = success;
  if (*bundle) {
    config->Bundle = *bundle;
    if (config->Success) config->Success(*config);
  }
}

engine::Task WebTask::GetTexture(Config config) {
  if (!config) co_return;
  auto local = std::make_shared<std::string>();
  co_await GetLocalFile(Str(config->Url), DownloadFileType::TEXTUREFILE, local);
  config->Url = *local;
  // After a failed download *local is still the remote url, so this request tries the network once
  // more.
  auto a = SendAwaited(GetRequest(*local));
  engine::WaitSignal wait{a->Ended};
  co_await wait;  // a named awaiter: GCC 12 may destroy a temporary one twice
  bool received = a->Response.Finished() && a->Response.IsSuccessStatus();
  engine::Result<engine::Texture*> texture = engine::Result<engine::Texture*>::Fail("");
  if (received) {
    auto bytes = a->Response.Bytes();
    texture = engine::Texture::FromEncoded(bytes.data(), bytes.size(), config->Name);
  }
  // As with audio, an image that arrived but did not decode is reported as lost data, and
  // texture.Value() is read only on success.
  if (ResponseCodeResult(a->Response, *config, received && !texture.Ok())) {
    config->Texture = texture.Value();
    if (config->Success) config->Success(*config);
  } else if (received) {
    engine::Log::Error(Format("地址{0}\n下载贴图文件失败:{1}", {*local, texture.ErrorText()}));
    if (config->Fail) config->Fail(*config);
  } else {
    FailWith(*config);
  }
}

engine::Task WebTask::GetText(Config config) {
  if (!config) co_return;
  auto local = std::make_shared<std::string>();
  co_await GetLocalFile(Str(config->Url), DownloadFileType::TEXTFILE, local);
  // From here on the config names the address really read, which is also the one in the success
  // log.
  config->Url = *local;
  auto a = SendAwaited(GetRequest(*local));
  engine::WaitSignal wait{a->Ended};
  co_await wait;  // a named awaiter: GCC 12 may destroy a temporary one twice
  if (ResponseCodeResult(a->Response, *config)) {
    config->TextContent = a->Response.Body;
    if (config->Success) config->Success(*config);
  } else {
    FailWith(*config);
  }
}
