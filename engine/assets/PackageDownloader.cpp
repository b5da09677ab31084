/*
 * Downloads a list of package files a few at a time, checks and stores each one, and retries
 * failures. BeginDownload queues the job indices and Pump starts transfers while slots are free.
 * Each transfer ends in OnTransferEnded, which hands the file to the storage off the frame;
 * OnCommitted then counts it or sends it to AttemptFailed. These steps lead back to Pump, which
 * also decides when all is done. The object must be owned by a shared_ptr, because callbacks hold
 * weak pointers to it.
 */
#include "engine/assets/PackageDownloader.h"

#include "engine/assets/AssetWorker.h"
#include "engine/assets/PackageNames.h"
#include "engine/assets/PackageSystem.h"
#include "engine/net/FileDownload.h"

namespace engine {

PackageDownloader::PackageDownloader(PackageStorage storage, std::string version,
                                     std::vector<ManifestFile> files,
                                     std::shared_ptr<IRemoteServices> remote, int maxConcurrent,
                                     int retries,
                                     std::shared_ptr<std::weak_ptr<PackageDownloader>> busy)
    : _storage(std::move(storage)),
      _version(std::move(version)),
      _remote(std::move(remote)),
      _maxConcurrent(maxConcurrent < 1 ? 1 : maxConcurrent),
      _retries(retries < 0 ? 0 : retries),
      _busy(std::move(busy)) {
  for (auto& f : files) {
    _totalBytes += f.Size;
    _jobs.push_back(Job{std::move(f)});
  }
}

void PackageDownloader::BeginDownload() {
  if (_begun) return;
  _begun = true;
  Start();
  // With nothing to fetch the download succeeds before the busy slot, play mode or server are
  // looked at.
  if (_jobs.empty()) {
    Succeed();
    return;
  }
  // The slot is shared between downloaders and holds a weak pointer, so one that was dropped or
  // has finished does not block the next.
  if (_busy) {
    auto other = _busy->lock();
    if (other && other.get() != this && !other->IsDone()) {
      Fail("another download of package " + _storage.Package() + " is running");
      return;
    }
    *_busy = weak_from_this();
  }
  if (_storage.Mode() != PlayMode::Host && _storage.Mode() != PlayMode::Web) {
    Fail(std::to_string(_jobs.size()) + " file(s) of package " + _storage.Package() +
         " are missing and cannot be downloaded in this mode");
    return;
  }
  if (!_remote || !HttpClient::Instance()) {
    Fail("no content server to download package " + _storage.Package() + " from");
    return;
  }
  for (size_t i = 0; i < _jobs.size(); ++i) _queue.push_back(i);
  Pump();
}

void PackageDownloader::CancelDownload() {
  if (IsDone()) return;
  StopAll("the download was cancelled");
}

void PackageDownloader::Pump() {
  while (!IsDone() && _running < _maxConcurrent && !_queue.empty()) {
    size_t i = _queue.front();
    _queue.pop_front();
    StartJob(i);
  }
  // Files still being checked hold back success, because a failed check can put its file back in
  // the queue.
  if (!IsDone() && _running == 0 && _checking == 0 && _queue.empty()) Succeed();
}

void PackageDownloader::StartJob(size_t index) {
  HttpClient* client = HttpClient::Instance();
  Job& job = _jobs[index];
  std::string remoteName =
      PackageManifest::RemoteFileName(_version, PackageNames::EscapePath(job.File.Name));
  // Even attempts go to the main address, odd ones to the fallback.
  std::string url = job.Attempts % 2 == 0 ? _remote->GetRemoteMainURL(remoteName)
                                          : _remote->GetRemoteFallbackURL(remoteName);
  ++job.Attempts;
  job.Running = true;
  ++_running;
  if (!client) {
    OnTransferEnded(index, false, "no HTTP client");
    return;
  }
  // A weak pointer lets the downloader be dropped during a transfer; the late reply is then
  // ignored.
  std::weak_ptr<PackageDownloader> weak = weak_from_this();
  HttpRequest request = PackageSystem::MakeRequest(url);
  // Small files stay in memory and go to Store; larger ones are written to a staging path and go
  // to Commit.
  if (job.File.Size <= InMemoryMaxBytes) {
    // A reply longer than the manifest says fails at once instead of filling memory.
    request.MaxBodyBytes = static_cast<size_t>(job.File.Size) + 1;
    job.Id = client->Send(std::move(request), [weak, index, url](HttpResponse& r) {
      auto self = weak.lock();
      if (!self) return;
      if (r.Finished() && r.IsSuccessStatus())
        return self->OnTransferEnded(index, true, "",
                                     std::make_shared<std::string>(std::move(r.Body)));
      std::string error = r.Finished() ? "HTTP " + std::to_string(r.Status)
                                       : (r.Error.empty() ? HttpStateName(r.State) : r.Error);
      self->OnTransferEnded(index, false, error + " (" + url + ")");
    });
    return;
  }
  job.Id = FileDownload::Start(
      *client, std::move(request), _storage.StagingPath(_version, job.File.Name),
      [weak, index, url](FileDownloadResult& r) {
        auto self = weak.lock();
        if (!self) return;
        std::string error;
        if (!r.Saved) {
          if (!r.Response.Finished())
            error = r.Response.Error.empty() ? HttpStateName(r.Response.State) : r.Response.Error;
          else if (!r.Response.IsSuccessStatus())
            error = "HTTP " + std::to_string(r.Response.Status);
          else
            error = r.FileError.empty() ? "not saved" : r.FileError;
          error += " (" + url + ")";
        }
        self->OnTransferEnded(index, r.Saved, error);
      });
}

void PackageDownloader::OnTransferEnded(size_t index, bool saved, const std::string& error,
                                        std::shared_ptr<std::string> body) {
  Job& job = _jobs[index];
  job.Id = 0;
  job.Running = false;
  // The slot is given back before the IsDone check, so the count stays right for transfers that
  // end after a stop.
  --_running;
  if (IsDone()) return;
  if (!saved) {
    AttemptFailed(index, error);
    return;
  }
  // The transfer slot is free now: the next file starts while this one is checked.
  ++_checking;
  auto result = std::make_shared<std::string>();
  std::weak_ptr<PackageDownloader> weak = weak_from_this();
  PackageStorage storage = _storage;
  std::string staged = _storage.StagingPath(_version, job.File.Name);
  // The first function works on copies and never touches the downloader; only the second reaches
  // it, if it still exists. An empty result means success. A check under way when the download
  // stops still finishes, but OnCommitted then counts nothing.
  RunParallelOffFrame(
      [storage, staged, file = job.File, version = _version, result, body] {
        auto r = body ? storage.Store(*body, file, version) : storage.Commit(staged, file, version);
        if (!r) *result = r.ErrorText();
      },
      [weak, index, result] {
        if (auto self = weak.lock()) self->OnCommitted(index, *result);
      });
  Pump();
}

void PackageDownloader::OnCommitted(size_t index, const std::string& error) {
  Job& job = _jobs[index];
  --_checking;
  if (IsDone()) return;
  if (!error.empty()) {
    AttemptFailed(index, error);
    return;
  }
  ++_doneCount;
  _doneBytes += job.File.Size;
  if (FileStored) FileStored(job.File);
  // Progress moves only when a file is stored: 300 of 1200 bytes gives 0.25. If all files are
  // empty the total is 0, and 1 is reported instead of dividing by it.
  SetProgress(_totalBytes ? static_cast<float>(static_cast<double>(_doneBytes) / _totalBytes)
                          : 1.0f);
  if (OnDownloadProgress)
    OnDownloadProgress(TotalDownloadCount(), _doneCount, _totalBytes, _doneBytes);
  Pump();
}

void PackageDownloader::AttemptFailed(size_t index, const std::string& error) {
  Job& job = _jobs[index];
  // Attempts already includes the one that failed, so 2 retries allow three tries: main, fallback,
  // main. The file returns to the front of the queue, ahead of files not yet started.
  if (job.Attempts <= _retries) {
    _queue.push_front(index);
    Pump();
    return;
  }
  // Out of retries, one file ends the whole download; its own error is reported before the overall
  // failure.
  if (OnDownloadError) OnDownloadError(job.File.Name, error);
  StopAll(job.File.Name + ": " + error);
}

void PackageDownloader::StopAll(const std::string& error) {
  // Failing first makes IsDone true, so transfers that end because of the aborts below are not
  // retried.
  Fail(error);
  _queue.clear();
  if (HttpClient* client = HttpClient::Instance())
    for (auto& j : _jobs)
      if (j.Running && j.Id) client->Abort(j.Id);
}

}  // namespace engine
