// PendingWork: one count of the background work under way in the engine: HTTP transfers, file
// jobs, asset-worker jobs, decoders opening their source. A job counts from when it is handed
// over until its result has been delivered on the frame loop. The headless driver holds its
// virtual clock while the count is above 0, so scripted time never outruns real work.
#pragma once
#include <cstddef>
#include <functional>

namespace engine {

class PendingWork {
 public:
  // A job handed to another thread; Begin and End may be called from any thread.
  static void Begin();
  static void End();

  // Work that a part of the engine counts itself on the frame loop (the transfers an HTTP client
  // runs). Returns an id for RemoveSource; frame-loop thread only.
  using Source = std::function<size_t()>;
  static int AddSource(Source source);
  static void RemoveSource(int id);

  // Jobs begun and not ended, plus what every source counts (frame loop).
  static size_t Count();

  // Counts one job for as long as it lives (moved along with the job).
  class Job {
   public:
    Job() = default;
    static Job Start() {
      Job j;
      j._on = true;
      Begin();
      return j;
    }
    Job(Job&& o) noexcept : _on(o._on) { o._on = false; }
    Job& operator=(Job&& o) noexcept {
      if (this != &o) {
        Finish();
        _on = o._on;
        o._on = false;
      }
      return *this;
    }
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;
    ~Job() { Finish(); }
    void Finish() {
      if (_on) End();
      _on = false;
    }

   private:
    bool _on = false;
  };
};

}  // namespace engine
