// HttpWeb's GETs that keep what they receive: the text and picture fetches that also save the
// cache file, and the streamed cache download. Cache files are written under a temporary name and
// renamed, on the file worker, and only for 2xx replies.
#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "app/framework/tools/HttpWeb.h"
#include "engine/core/Log.h"
#include "engine/net/FileDownload.h"
#include "engine/net/HttpClient.h"

namespace {

// Returns before the file exists, so a Success callback cannot count on finding it. A failed write
// is not reported; it leaves no temporary file and does not touch an older file at `path`.
void SaveWholeFile(engine::HttpClient& client, const std::string& path, std::string bytes) {
  if (path.empty()) return;
  // The job owns the bytes, as the response may be gone when it runs; the shared pointer lets
  // copies of the job share one buffer.
  client.Files().Post([path, data = std::make_shared<std::string>(std::move(bytes))] {
    static std::atomic<uint64_t> counter{0};
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    // An error here is not checked, because opening the temporary file then fails and is caught
    // below.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    // Process id and counter give each save its own name, such as "a.png.part-812-1", so two saves
    // of one path never write into the same temporary file. It lies beside the target, which keeps
    // the rename within one directory.
    std::string temp =
        path + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    {
      std::ofstream out(temp, std::ios::binary | std::ios::trunc);
      out.write(data->data(), static_cast<std::streamsize>(data->size()));
      // Closing flushes the buffer, so a full disk shows in the stream state before the rename
      // instead of after it.
      out.close();
      if (!out) {
        std::filesystem::remove(temp, ec);
        return;
      }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) std::filesystem::remove(temp, ec);
  });
}

std::string StatusCause(const engine::HttpResponse& response) {
  if (!response.Finished()) return response.Error;
  return "HTTP " + std::to_string(response.Status);
}

}  // namespace

// The coroutine and the reply lambda share the `ended` signal. Done is set after End, so whoever
// awaits the task resumes with Success or Fail and Finally already run.
engine::Task HttpWeb::GetTxtDate(Config config) {
  if (!config) co_return;
  engine::HttpClient* client = ClientOrFail(*config);
  // Nothing was sent, so waiting here would never end.
  if (!client) co_return;
  engine::HttpRequest request;
  request.Url = Str(config->Url);
  SetGlobalConfig(request);
  auto ended = engine::MakeSignal();
  client->Send(std::move(request), [config, ended, client](engine::HttpResponse& response) {
    config->Log = "Info:" + config->Name + CodeInfoMes(response.State);
    if (response.Finished() && response.IsSuccessStatus()) {
      engine::Log::Warning(config->Name + "\n" + ReplyForLog(response.Body));
      // Passes a copy of the body, which is still needed for TextContent.
      SaveWholeFile(*client, config->SavePath, response.Body);
      config->TextContent = response.Body;
      if (config->Success) config->Success(*config);
    } else {
      engine::Log::Error(Scrub(config->Log + "\n" + StatusCause(response)));
      if (config->Fail) config->Fail(*config);
    }
    End(*config);
    ended->Done = true;
  });
  engine::WaitSignal wait{ended};
  co_await wait;  // a named awaiter: GCC 12 may destroy a temporary one twice
}

void HttpWeb::GetTextureDate(Config config) {
  if (!config) return;
  engine::HttpClient* client = ClientOrFail(*config);
  if (!client) return;
  engine::HttpRequest request;
  request.Url = Str(config->Url);
  SetGlobalConfig(request);
  // Limits the body to 5 * 1024 * 1024 = 5242880 bytes.
  request.MaxBodyBytes = TextureMaxBytes;
  client->Send(std::move(request), [config, client](engine::HttpResponse& response) {
    config->Log = "Info:" + config->Name + CodeInfoMes(response.State);
    std::string cause = StatusCause(response);
    if (response.Finished() && response.IsSuccessStatus()) {
      auto bytes = response.Bytes();
      // Decoding comes before saving, so bytes that are no picture never reach the cache; the body
      // is moved away only after this last use.
      auto texture = engine::Texture::FromEncoded(bytes.data(), bytes.size(), config->Name);
      if (texture) {
        SaveWholeFile(*client, config->SavePath, std::move(response.Body));
        config->Texture = texture.Value();
        if (config->Success) config->Success(*config);
        End(*config);
        return;
      }
      cause = "picture could not be decoded: " + texture.ErrorText();
    }
    engine::Log::Error(Scrub(config->Log + "\n" + cause));
    if (config->Fail) config->Fail(*config);
    End(*config);
  });
}

// Leaves out SetGlobalConfig, so the 10-second limits of the other requests are not applied here;
// only the retry count is set. The result is the file at SavePath, and TextContent is left alone.
void HttpWeb::DownFileDate(Config config) {
  if (!config) return;
  engine::HttpClient* client = ClientOrFail(*config);
  if (!client) return;
  engine::HttpRequest request;
  request.Url = Str(config->Url);
  request.Retries = DownloadRetryCount;
  if (config->SavePath.empty()) {
    config->Log = "Info:" + config->Name + CodeInfoMes(engine::HttpState::Error);
    engine::Log::Error(config->Log + "\nno save path");
    if (config->Fail) config->Fail(*config);
    End(*config);
    return;
  }
  engine::FileDownload::Start(
      *client, std::move(request), config->SavePath, [config](engine::FileDownloadResult& result) {
        config->Log = "Info:" + config->Name + CodeInfoMes(result.Response.State);
        if (result.Saved) {
          if (config->Success) config->Success(*config);
          engine::Log::Warning("下载请求结束处理:" + config->Name);
        } else {
          // When the reply was fine but the file was not, the log shows both, as "HTTP 200"
          // followed by the file error.
          std::string cause = StatusCause(result.Response);
          if (!result.FileError.empty()) cause += "\n" + result.FileError;
          engine::Log::Error(Scrub(config->Log + "\n" + cause));
          if (config->Fail) config->Fail(*config);
        }
        End(*config);
      });
}
