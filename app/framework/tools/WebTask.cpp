#include "app/framework/tools/WebTask.h"

#include <curl/curl.h>

#include <filesystem>

#include "app/framework/control/HotUpdateCtr.h"
#include "app/framework/tools/HttpWeb.h"
#include "app/framework/tools/OtherTool.h"
#include "engine/core/Log.h"
#include "engine/net/FileDownload.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Send.h"
#include "engine/task/Task.h"

namespace {

engine::HttpRequest GetRequest(const std::string& url) {
  engine::HttpRequest r;
  r.Url = url;
  r.AllowFileUrl = true;  // local cache files are read by the client's file worker
  return r;
}

std::string Format(std::string text, const std::vector<std::string>& args) {
  for (size_t i = 0; i < args.size(); ++i) {
    std::string key = "{" + std::to_string(i) + "}";
    for (size_t at = text.find(key); at != std::string::npos;
         at = text.find(key, at + args[i].size()))
      text.replace(at, key.size(), args[i]);
  }
  return text;
}

std::string Escape(const std::string& value) {
  char* e = curl_easy_escape(nullptr, value.c_str(), static_cast<int>(value.size()));
  std::string out = e ? e : "";
  curl_free(e);
  return out;
}

void FailWith(HttpFromConfig& config) {
  engine::Log::Error(config.Name + "请求失败:" + config.Log);
  if (config.Fail) config.Fail(config);
}

// What one kind of media fetch does with a reply's body: decode it (unset: the body is good as it
// is), store the result in the descriptor before Success runs (unset: not stored) and, when the
// body did not decode, the error log ({0} the address, {1} the decoder's error).
template <typename T>
struct Decoding {
  std::function<engine::Result<T>(const engine::HttpResponse&, const HttpFromConfig&)> Decode;
  std::function<void(HttpFromConfig&, const T&)> Store;
  const char* Failure = "地址{0}\n下载文件失败:{1}";
  // What arrived and did not decode goes to the descriptor's bytes, so a caller can tell it
  // from a failed read.
  bool KeepUndecodedBody = false;
};

// The skeleton of every media fetch: a GET of `url`, the state text, then Success with the
// decoded result stored, or Fail with the error logged. Gives the result, none on failure.
template <typename T>
engine::TaskOf<std::optional<T>> Fetch(std::shared_ptr<HttpFromConfig> config, std::string url,
                                       Decoding<T> policy) {
  engine::HttpResponse response = co_await engine::Send(GetRequest(url));
  bool received = response.Finished() && response.IsSuccessStatus();
  engine::Result<T> decoded = engine::Result<T>::Fail("");
  if (received) decoded = policy.Decode(response, *config);
  if (WebTask::ResponseCodeResult(response, *config, received && !decoded.Ok())) {
    if (policy.Store) policy.Store(*config, decoded.Value());
    if (config->Success) config->Success(*config);
    co_return std::optional<T>(std::move(decoded.Value()));
  }
  if (received) {
    engine::Log::Error(Format(policy.Failure, {url, decoded.ErrorText()}));
    if (policy.KeepUndecodedBody) config->Byte.assign(response.Body.begin(), response.Body.end());
    if (config->Fail) config->Fail(*config);
  } else {
    FailWith(*config);
  }
  co_return std::nullopt;
}

engine::Result<std::string> BodyText(const engine::HttpResponse& r, const HttpFromConfig&) {
  return r.Body;
}

}  // namespace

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
  config.Log = Format(text, {std::to_string(response.Status), config.Name, Str(config.Url)});
  return ok;
}

engine::TaskOf<std::shared_ptr<void>> WebTask::GetBundles(Config config) {
  if (!config) co_return nullptr;
  std::string url = Str(config->Url);
  engine::Log::Warning("下载AssetPak包:" + url);
  Decoding<std::shared_ptr<void>> bundle;
  bundle.Decode = [url](const engine::HttpResponse& r, const HttpFromConfig&) {
    if (!LoadBundle) return engine::Result<std::shared_ptr<void>>::Fail("no bundle loader");
    return LoadBundle(r.Body, url);
  };
  bundle.Failure = "地址{0}\n下载AssetPak包失败:{1}";
  // Success runs before the bundle exists: it is only the result.
  auto loaded = co_await Fetch(config, url, std::move(bundle));
  co_return loaded ? *loaded : nullptr;
}

engine::Task WebTask::GetTextureGif(Config config) {
  if (!config) co_return;
  std::string url = Str(config->Url);
  engine::Log::Warning("下载贴图Gif文件:" + url);
  Decoding<std::string> gif;
  gif.Decode = BodyText;
  gif.Store = [](HttpFromConfig& c, const std::string& body) {
    c.Byte.assign(body.begin(), body.end());
  };
  co_await Fetch(config, url, std::move(gif));
}

engine::Task WebTask::GetAudioClip(Config config) {
  if (!config) co_return;
  std::string url = Str(config->Url);
  engine::Log::Warning("下载音频文件:" + url);
  Decoding<engine::AudioClipRef> sound;
  sound.Decode = [](const engine::HttpResponse& r, const HttpFromConfig& c) {
    auto bytes = r.Bytes();
    return engine::AudioClip::FromEncoded(bytes.data(), bytes.size(), c.Name);
  };
  sound.Store = [](HttpFromConfig& c, const engine::AudioClipRef& clip) { c.Clip = clip; };
  sound.Failure = "地址{0}\n下载音频文件失败:{1}";
  sound.KeepUndecodedBody = true;
  co_await Fetch(config, url, std::move(sound));
}

engine::Task WebTask::PostJson(Config config) {
  if (!config) co_return;
  engine::HttpRequest r;
  r.Method = engine::HttpMethod::Post;
  r.Url = Str(config->Url);
  r.Headers.push_back({"Content-Type", "application/json", false});
  if (GameStatic::IsLogin)
    r.Headers.push_back({"X-Authorization-Token", Str(GameStatic::User_token), true});
  r.Body = [config] { return Str(config->ToJson); };
  if (HotUpdateCtr::Instance) HotUpdateCtr::Instance->WaitLoadActiveSet(config->IsPopup);
  engine::HttpResponse response = co_await engine::Send(std::move(r));
  if (HotUpdateCtr::Instance) HotUpdateCtr::Instance->WaitLoadActiveSet(false);
  engine::Log::Warning(config->Name + HttpWeb::ReplyForLog(response.Body));
  if (!ResponseCodeResult(response, *config)) {
    if (response.Status == 401) {
      ResponseCodeFile(response, *config);
      co_return;
    }
    engine::Log::Error(config->Name + "请求失败:" + config->Log);
    if (!config->IsPopup && HotUpdateCtr::Instance) HotUpdateCtr::Instance->OpenDateRequest();
    if (HotUpdateCtr::Instance) HotUpdateCtr::Instance->StatusBarTip(config->Log);
    if (config->Fail) config->Fail(*config);
    co_return;
  }
  auto envelope = HttpRecord::Read<BackendDataCode>(response.Body);
  if (!envelope) {
    engine::Log::Error(Format("{0}请求失败:{1}", {config->Name, envelope.ErrorText()}));
    ResponseCodeFile(response, *config);
  } else if (envelope.Value().code == 200) {
    config->TextContent = response.Body;
    if (config->Success) config->Success(*config);
  } else if (envelope.Value().code == 401) {
    if (HotUpdateCtr::Instance) HotUpdateCtr::Instance->OpenLoginExpired();
  } else {
    if (config->Fail) config->Fail(*config);
    engine::Log::Warning(Str(envelope.Value().message));
    if (HotUpdateCtr::Instance) HotUpdateCtr::Instance->StatusBarTip(Str(envelope.Value().message));
  }
}

void WebTask::ResponseCodeFile(const engine::HttpResponse& response, HttpFromConfig& config) {
  ResponseCodeResult(response, config);
  if (config.Fail) config.Fail(config);
  if (HotUpdateCtr::Instance) HotUpdateCtr::Instance->WaitLoadActiveSet(false);
  if (config.IsPopup && HotUpdateCtr::Instance) HotUpdateCtr::Instance->StatusBarTip(config.Log);
  if (response.Status == 401 && HotUpdateCtr::Instance) HotUpdateCtr::Instance->OpenLoginExpired();
}

engine::Task WebTask::PostForm(Config config, std::map<std::string, std::string> formData) {
  if (!config) co_return;
  engine::HttpRequest r;
  r.Method = engine::HttpMethod::Post;
  r.Url = Str(config->Url);
  r.Headers.push_back({"Content-Type", "application/x-www-form-urlencoded", false});
  std::string body;
  for (auto& [k, v] : formData) body += (body.empty() ? "" : "&") + Escape(k) + "=" + Escape(v);
  r.Body = [body] { return body; };
  engine::HttpResponse response = co_await engine::Send(std::move(r));
  if (!ResponseCodeResult(response, *config))
    engine::Log::Error("POST请求失败: " + response.Error + "\nURL: " + Str(config->Url));
}

engine::Task WebTask::Get(Config config) {
  if (!config) co_return;
  Decoding<std::string> text;
  text.Decode = BodyText;
  text.Store = [](HttpFromConfig& c, const std::string& body) { c.TextContent = body; };
  co_await Fetch(config, Str(config->Url), std::move(text));
}

engine::Task WebTask::GetWithParams(Config config,
                                    std::vector<std::pair<std::string, std::string>> parameters) {
  if (!config) co_return;
  std::string url = Str(config->Url) + "?";
  for (size_t i = 0; i < parameters.size(); ++i)
    url += (i ? "&" : "") + parameters[i].first + "=" + Escape(parameters[i].second);
  config->Url = url;
  co_await Get(config);
}

engine::TaskOf<bool> WebTask::DownloadFile(std::string url, std::string savePath) {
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
      std::string cause = result->Response.Finished()
                              ? "HTTP " + std::to_string(result->Response.Status)
                              : result->Response.Error;
      engine::Log::Error(url + "下载地址失败: " + cause);
    }
  } else {
    engine::Log::Error(
        Format("地址{0}\n下载文件失败:{1}", {url, client ? "no save path" : "no HTTP client"}));
  }
  co_return saved;
}

std::string WebTask::CachePath(const std::string& url, DownloadFileType fileType) {
  std::string path;
  OtherTool::IsFileExists(url, fileType, path);
  // A path that ends in "/" means the url named no file.
  if (path.empty() || path.back() == '/' || path.find('\\') != std::string::npos) return "";
  return path;
}

engine::TaskOf<std::string> WebTask::GetLocalFile(std::string url, DownloadFileType fileType) {
  std::string path = CachePath(url, fileType);
  std::string result = url;
  std::error_code ec;
  if (!path.empty() && std::filesystem::exists(path, ec)) {
    result = GetPlatSavePath(path);
  } else if (!path.empty()) {
    bool saved = co_await DownloadFile(url, path);
    if (saved) result = GetPlatSavePath(path);
  }
  co_return result;
}

engine::Task WebTask::GetBundleList(std::string downloadUrl, std::vector<std::string> abNames) {
  for (const std::string& name : abNames)
    (void)co_await GetLocalFile(downloadUrl + name, DownloadFileType::BUNDLEFILE);
}

engine::Task WebTask::GetBundle(Config config) {
  if (!config) co_return;
  config->Url = co_await GetLocalFile(Str(config->Url), DownloadFileType::BUNDLEFILE);
  auto success = config->Success;
  // The bundle is stored before Success runs here.
  config->Success = nullptr;
  std::shared_ptr<void> bundle = co_await GetBundles(config);
  config->Success = success;
  if (bundle) {
    config->Bundle = bundle;
    if (config->Success) config->Success(*config);
  }
}

engine::Task WebTask::GetTexture(Config config) {
  if (!config) co_return;
  std::string local = co_await GetLocalFile(Str(config->Url), DownloadFileType::TEXTUREFILE);
  config->Url = local;
  Decoding<engine::Texture*> picture;
  picture.Decode = [](const engine::HttpResponse& r, const HttpFromConfig& c) {
    auto bytes = r.Bytes();
    return engine::Texture::FromEncoded(bytes.data(), bytes.size(), c.Name);
  };
  picture.Store = [](HttpFromConfig& c, engine::Texture* const& t) { c.Texture = t; };
  picture.Failure = "地址{0}\n下载贴图文件失败:{1}";
  co_await Fetch(config, local, std::move(picture));
}

engine::Task WebTask::GetText(Config config) {
  if (!config) co_return;
  std::string local = co_await GetLocalFile(Str(config->Url), DownloadFileType::TEXTFILE);
  config->Url = local;
  Decoding<std::string> text;
  text.Decode = BodyText;
  text.Store = [](HttpFromConfig& c, const std::string& body) { c.TextContent = body; };
  co_await Fetch(config, local, std::move(text));
}
