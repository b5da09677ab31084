/*
 * Passes jobs from the frame loop to worker threads and their callbacks back again. Post queues a
 * job, Run takes it on a worker, and OnFrame delivers the callback in the Network stage. One mutex
 * guards the queue, the finished callbacks, the pending count and the stop flag, and it is
 * released while a job or callback runs.
 */
#include "engine/assets/AssetWorkers.h"

#include <algorithm>

#include "engine/core/PendingWork.h"

namespace engine {

namespace {
// The bool exists for its initialiser, which registers the factory during static initialisation.
const bool kRegistered = [] {
  Engine::RegisterSystem(typeid(AssetWorkers),
                         [](Engine& e) { return std::make_unique<AssetWorkers>(e); });
  return true;
}();
}  // namespace

AssetWorkers::AssetWorkers(Engine&) {
  // hardware_concurrency may return 0 when unknown, which gives 2 threads here; 16 cores give 4.
  unsigned n = std::clamp(std::thread::hardware_concurrency(), 2u, 4u);
  for (unsigned i = 0; i < n; ++i) _threads.emplace_back([this] { Run(); });
  _pendingSource = PendingWork::AddSource([this] {
    std::lock_guard<std::mutex> lock(_mutex);
    return _pending;
  });
}

AssetWorkers::~AssetWorkers() {
  // The source captures this, so it is removed before anything is torn down.
  PendingWork::RemoveSource(_pendingSource);
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _stop = true;
    _jobs.clear();
  }
  _wake.notify_all();
  for (auto& t : _threads) t.join();
}

AssetWorkers* AssetWorkers::Instance() {
  Engine* e = Engine::Current();
  return e ? e->Get<AssetWorkers>() : nullptr;
}

void AssetWorkers::Post(std::function<void()> work, std::function<void()> done) {
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _jobs.emplace_back(std::move(work), std::move(done));
    ++_pending;
  }
  _wake.notify_one();
}

void AssetWorkers::Run() {
  while (true) {
    std::pair<std::function<void()>, std::function<void()>> job;
    {
      std::unique_lock<std::mutex> lock(_mutex);
      _wake.wait(lock, [this] { return _stop || !_jobs.empty(); });
      if (_stop) return;
      job = std::move(_jobs.front());
      _jobs.pop_front();
    }
    if (job.first) job.first();
    std::lock_guard<std::mutex> lock(_mutex);
    if (job.second)
      _completed.push_back(std::move(job.second));
    else
      --_pending;
  }
}

void AssetWorkers::OnFrame(Stage stage) {
  if (stage != Stage::Network) return;
  std::vector<std::function<void()>> done;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    // Swapping the list out lets a callback call Post without deadlocking on the mutex.
    done.swap(_completed);
  }
  for (auto& d : done) {
    d();
    std::lock_guard<std::mutex> lock(_mutex);
    // Counting down after the callback keeps chained work pending: a callback that posts another
    // job takes the count from 1 to 2, then back to 1, never through 0.
    --_pending;
  }
}

}  // namespace engine
