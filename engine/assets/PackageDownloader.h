// PackageDownloader: fetches the files of a package version that this device lacks, at most
// MaxConcurrent at once, each tried again up to Retries times (alternating the main and the
// fallback address). A file counts only once its size and SHA-256 match the manifest; it is then
// moved into the package's files, so a download that stops midway never touches the version in
// use. Small files are received in memory, large ones stream into a staging file. Reports each
// finished file (files and bytes) and the error of a file that failed for good, after which the
// remaining transfers stop and the downloader fails. Frame-loop thread only.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetOperation.h"
#include "engine/assets/PackageInit.h"
#include "engine/assets/PackageManifest.h"
#include "engine/assets/PackageStorage.h"
#include "engine/net/HttpClient.h"

namespace engine {

class PackageDownloader : public AssetOperation,
                          public std::enable_shared_from_this<PackageDownloader> {
 public:
  // Files up to this size are received in memory (bounded by their manifest size) and checked
  // there; larger ones stream into a file through the bounded block pool.
  static constexpr uint64_t InMemoryMaxBytes = 4 * 1024 * 1024;

  using ProgressCallback = std::function<void(int totalCount, int currentCount, uint64_t totalBytes,
                                              uint64_t currentBytes)>;
  using ErrorCallback = std::function<void(const std::string& fileName, const std::string& error)>;

  // One download of a package at a time: the downloaders of a package share `busy`.
  PackageDownloader(PackageStorage storage, std::string version, std::vector<ManifestFile> files,
                    std::shared_ptr<IRemoteServices> remote, int maxConcurrent, int retries,
                    std::shared_ptr<std::weak_ptr<PackageDownloader>> busy);

  int TotalDownloadCount() const { return static_cast<int>(_jobs.size()); }
  uint64_t TotalDownloadBytes() const { return _totalBytes; }
  int CurrentDownloadCount() const { return _doneCount; }
  uint64_t CurrentDownloadBytes() const { return _doneBytes; }
  int MaxConcurrent() const { return _maxConcurrent; }
  int Retries() const { return _retries; }

  ProgressCallback OnDownloadProgress;
  ErrorCallback OnDownloadError;
  // Runs for each file that was stored (the package keeps its list of missing files current).
  std::function<void(const ManifestFile&)> FileStored;

  // Starts the transfers; with nothing to download the downloader succeeds at once.
  void BeginDownload();
  void CancelDownload();

 private:
  struct Job {
    ManifestFile File;
    int Attempts = 0;
    HttpClient::RequestId Id = 0;
    bool Running = false;
  };
  void Pump();
  void StartJob(size_t index);
  void OnTransferEnded(size_t index, bool saved, const std::string& error,
                       std::shared_ptr<std::string> body = nullptr);
  void OnCommitted(size_t index, const std::string& error);
  void AttemptFailed(size_t index, const std::string& error);
  void StopAll(const std::string& error);

  PackageStorage _storage;
  std::string _version;
  std::shared_ptr<IRemoteServices> _remote;
  int _maxConcurrent, _retries;
  std::shared_ptr<std::weak_ptr<PackageDownloader>> _busy;
  std::vector<Job> _jobs;
  std::deque<size_t> _queue;
  int _running = 0;   // transfers under way (at most MaxConcurrent)
  int _checking = 0;  // received files being checked
  int _doneCount = 0;
  uint64_t _totalBytes = 0, _doneBytes = 0;
  bool _begun = false;
};

}  // namespace engine
