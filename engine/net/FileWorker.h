// FileWorker: one background thread for the disk work of requests (reading file:// addresses,
// writing cache files and streamed blocks), so that no frame waits on the disk. Jobs run in the
// order they were posted; each job's `done` runs on the frame loop when DrainCompletions is
// called (the HTTP client does so every frame). Destruction finishes the queued jobs first.
#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

class FileWorker {
 public:
  FileWorker();
  ~FileWorker();
  FileWorker(const FileWorker&) = delete;
  FileWorker& operator=(const FileWorker&) = delete;

  void Post(std::function<void()> work, std::function<void()> done = nullptr);
  // Runs the `done` calls of finished jobs (frame loop).
  void DrainCompletions();
  // Jobs posted and not yet drained.
  size_t Pending() const;

 private:
  void Run();

  mutable std::mutex _mutex;
  std::condition_variable _wake;
  std::deque<std::pair<std::function<void()>, std::function<void()>>> _jobs;
  std::deque<std::function<void()>> _completed;
  size_t _pending = 0;
  bool _stop = false;
  std::thread _thread;
};

}  // namespace engine
