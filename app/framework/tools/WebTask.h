// WebTask: awaitable requests on the frame loop, beside HttpWeb. Each operation takes one
// descriptor and returns a Task that completes after the request has ended and its callbacks have
// run. Remote addresses and local "file://" cache files are both accepted; local files are read by
// the engine's file worker. No reachability test, time-out or retry is applied. Operations with a
// result write it into the holder they are given (a Task carries no value).
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/framework/config/GameStatic.h"
#include "app/framework/config/HttpFromConfig.h"
#include "app/framework/tools/HttpRecord.h"
#include "engine/core/Result.h"
#include "engine/net/HttpResponse.h"
#include "engine/task/Task.h"

class WebTask {
 public:
  using Config = std::shared_ptr<HttpFromConfig>;
  template <typename T>
  using Out = std::shared_ptr<T>;

  // Envelope of WebTask::PostJson only: 200 success, 401 login expired.
  struct BackendDataCode {
    int code = 0;
    AbsentString message;
    LUMI_JSON_RECORD(BackendDataCode, code, message)
  };

  // Turns the bytes of a content bundle into a bundle; set by the bundle module.
  using BundleLoader = std::function<engine::Result<std::shared_ptr<void>>(const std::string& bytes,
                                                                           const std::string& url)>;
  static inline BundleLoader LoadBundle;

  // Used by the loaders.
  static engine::Task GetBundles(Config config, Out<std::shared_ptr<void>> bundle = nullptr);
  static engine::Task GetTextureGif(Config config);
  // A reply that arrived but is no sound is left in Byte before Fail runs, so that a caller can
  // tell it from a failed read.
  static engine::Task GetAudioClip(Config config);

  // Sets config.Log from the result; true only for a 2xx reply that was usable.
  static bool ResponseCodeResult(const engine::HttpResponse& response, HttpFromConfig& config,
                                 bool dataUnusable = false);

  // The rest of the class (no screen calls them).
  static engine::Task PostJson(Config config);
  static void ResponseCodeFile(const engine::HttpResponse& response, HttpFromConfig& config);
  static engine::Task PostForm(Config config, std::map<std::string, std::string> formData);
  static engine::Task Get(Config config);
  static engine::Task GetWithParams(Config config,
                                    std::vector<std::pair<std::string, std::string>> parameters);
  static engine::Task DownloadFile(std::string url, std::string savePath, Out<bool> ok = nullptr);
  static engine::Task GetLocalFile(std::string url, DownloadFileType fileType,
                                   Out<std::string> localUrl);
  static engine::Task GetBundleList(std::string downloadUrl, std::vector<std::string> abNames);
  static engine::Task GetBundle(Config config);
  static engine::Task GetTexture(Config config);
  static engine::Task GetText(Config config);
  static std::string GetPlatSavePath(const std::string& savePath) { return "file://" + savePath; }

  // The cache path of a downloaded file: the folder of `fileType` + "/" + the last part of the
  // url; "" when that name is not a plain file name (outside input never picks a path).
  static std::string CachePath(const std::string& url, DownloadFileType fileType);
};
