// AssetWorkers: a few background threads (an engine System) for the CPU-heavy work of the
// content-package system, chiefly checking the size and SHA-256 of downloaded files, so that
// several files are checked at once while the frame loop goes on. Each job's `done` runs on the
// frame loop in the Network stage after the job has finished. Jobs not yet started when the
// engine ends are dropped; running ones are finished first.
#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class AssetWorkers : public System {
 public:
  explicit AssetWorkers(Engine& engine);
  ~AssetWorkers() override;
  // The workers of the running engine, nullptr when there is none.
  static AssetWorkers* Instance();

  void Post(std::function<void()> work, std::function<void()> done);
  size_t ThreadCount() const { return _threads.size(); }

  void OnFrame(Stage stage) override;

 private:
  void Run();

  std::mutex _mutex;
  std::condition_variable _wake;
  std::deque<std::pair<std::function<void()>, std::function<void()>>> _jobs;
  std::vector<std::function<void()>> _completed;
  size_t _pending = 0;  // posted and not yet delivered (PendingWork counts it)
  int _pendingSource = 0;
  bool _stop = false;
  std::vector<std::thread> _threads;
};

}  // namespace engine
