// HttpFromConfig: one request of the app from start to end. The caller fills in what to fetch or
// post and the callbacks; the request layer (HttpWeb, WebTask) writes the state text and the
// result into the same object and hands it to Success or Fail. Callers hold it by shared_ptr; the
// request keeps it alive until it has ended.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/framework/config/GameStatic.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/media/AudioClip.h"
#include "engine/media/Texture.h"

class JsonUploadStream;

class HttpFromConfig {
 public:
  using Callback = std::function<void(HttpFromConfig& config)>;
  using StreamRef = std::shared_ptr<JsonUploadStream>;

  std::string Name;
  std::string BundleName;
  AbsentString Url;
  AbsentString ToJson;
  std::string Log;
  std::string TextContent;
  std::string SavePath;
  bool IsPopup = true;
  engine::Handle<engine::Component> Img;
  std::shared_ptr<JsonUploadStream> Stream;
  engine::Handle<engine::Texture> Texture;
  engine::AudioClipRef Clip;
  std::shared_ptr<void> Bundle;
  std::vector<uint8_t> Byte;
  Callback Success;
  Callback Fail;
  std::function<void()> EventCallback;
  // Runs once when the request has ended, whatever the outcome, after Success or Fail, also
  // when nothing was sent (no network). For callers that must know that a request is over.
  Callback Finally;

  HttpFromConfig();
  // Short interface paths: Url = HttpsConfig.FormalUrl + Interface.
  HttpFromConfig(std::string name, const std::string& Interface, StreamRef stream, Callback success,
                 Callback fail);
  HttpFromConfig(std::string name, const std::string& Interface, std::nullptr_t, Callback success,
                 Callback fail);
  HttpFromConfig(std::string name, const std::string& Interface, StreamRef stream, bool isPopup,
                 Callback success, Callback fail);
  // Error report: Url = HttpsConfig.FormAppLog + parameters (the query part alone).
  HttpFromConfig(std::string name, const std::string& parameters);
  // Cache downloads; a null url stays null.
  HttpFromConfig(std::string name, AbsentString url, std::string savePath);
  // The loaders; a null url becomes "".
  HttpFromConfig(std::string name, AbsentString url, std::string savePath, Callback success);
  HttpFromConfig(std::string name, AbsentString url, std::string savePath, Callback success,
                 Callback fail);
  HttpFromConfig(std::string name, AbsentString url, Callback success);
  HttpFromConfig(std::string name, AbsentString url, Callback success, Callback fail);
  // Long interface paths: Url = url + Interface, plainly concatenated.
  HttpFromConfig(std::string name, const std::string& url, const std::string& Interface,
                 StreamRef stream, Callback success, Callback fail, bool isPopup);

  template <typename... Args>
  static std::shared_ptr<HttpFromConfig> Make(Args&&... args) {
    return std::make_shared<HttpFromConfig>(std::forward<Args>(args)...);
  }
};
