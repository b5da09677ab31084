/*
 * Runs posted jobs on one thread and hands their completions back to whoever calls
 * DrainCompletions. A job moves from _jobs to _completed, and _pending counts it until it is
 * drained.
 */
#include "engine/net/FileWorker.h"

#include <exception>

namespace engine {

// _thread is the last member declared, so the mutex and queues exist before Run uses them.
FileWorker::FileWorker() : _thread([this] { Run(); }) {}

FileWorker::~FileWorker() {
  {
    std::lock_guard lock(_mutex);
    _stop = true;
  }
  _wake.notify_all();
  _thread.join();
}

void FileWorker::Post(std::function<void()> work, std::function<void()> done) {
  {
    std::lock_guard lock(_mutex);
    _jobs.emplace_back(std::move(work), std::move(done));
    ++_pending;
  }
  _wake.notify_one();
}

void FileWorker::Run() {
  for (;;) {
    std::pair<std::function<void()>, std::function<void()>> job;
    {
      std::unique_lock lock(_mutex);
      _wake.wait(lock, [this] { return _stop || !_jobs.empty(); });
      if (_jobs.empty()) return;  // stopping, queue drained
      job = std::move(_jobs.front());
      _jobs.pop_front();
    }
    try {
      if (job.first) job.first();
    } catch (...) {
      // Jobs report their own failures through their state; nothing may escape the thread.
    }
    std::lock_guard lock(_mutex);
    // An empty completion is queued too, because DrainCompletions lowers _pending by the number of
    // entries.
    _completed.push_back(std::move(job.second));
  }
}

void FileWorker::DrainCompletions() {
  std::deque<std::function<void()>> done;
  {
    std::lock_guard lock(_mutex);
    // Swapping lets the callbacks run without the lock, so they can call Post without deadlocking.
    done.swap(_completed);
    _pending -= done.size();
  }
  for (auto& d : done)
    if (d) d();
}

size_t FileWorker::Pending() const {
  std::lock_guard lock(_mutex);
  return _pending;
}

}  // namespace engine
