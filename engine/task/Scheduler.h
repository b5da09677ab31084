// Scheduler: the started sequences and timed calls of all components, a system that the engine
// owns (like the tweens). In Stage::Sequences it resumes the sequences whose wait is over and
// fires due timed calls. A sequence stops when its owner is destroyed or its owner's object goes
// inactive, or by Stop (also from inside itself: the frame is marked and reaped after it gives
// control back, never destroyed while it runs).
#pragma once
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/task/Task.h"

namespace engine {

class Component;

struct Routine;

class CoroutineHandle {
 public:
  CoroutineHandle() = default;
  explicit CoroutineHandle(std::shared_ptr<Routine> r) : _r(std::move(r)) {}
  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }
  Routine* Raw() const { return _r.get(); }

 private:
  std::shared_ptr<Routine> _r;
};

struct Routine {
  struct Seconds {
    double Until;
  };
  struct Realtime {
    double Until;
  };
  struct Frames {
    int64_t Until;
  };
  struct Until {
    std::function<bool()> Condition;
  };
  struct Sig {
    Signal Flag;
  };
  struct Other {
    std::shared_ptr<Routine> Target;
  };
  using Wait = std::variant<std::monostate, Seconds, Realtime, Frames, Until, Sig, Other>;

  Handle<Component> Owner;
  Task Root;
  std::coroutine_handle<> Leaf;  // the innermost awaiting coroutine, resumed next
  Wait WakeUp;
  bool Running = false;
  bool StopRequested = false;
  bool Finished = false;
};

class Scheduler : public System {
 public:
  Scheduler();
  ~Scheduler() override;
  // The running engine's scheduler (nullptr when no engine runs).
  static Scheduler* Current() { return _running; }

  void OnFrame(Stage stage) override;
  void OnComponentHalted(const Component& component, bool destroyed) override;

  CoroutineHandle Start(Component* owner, Task task);
  void Stop(const CoroutineHandle& handle);
  void StopAll(const Component* owner);
  // Resumes every sequence whose wait is over, then fires due timed calls.
  void Step();
  // Called on Task boundaries and by the waits.
  Routine* CurrentRoutine() const { return _current; }
  void SetCurrentLeaf(std::coroutine_handle<> leaf);
  size_t RunningCount() const;

  // Timed calls.
  void Invoke(Component* owner, const std::string& key, double delay, double interval,
              std::function<void()> call);
  bool IsInvoking(const Component* owner, const std::string* key) const;
  void CancelInvoke(const Component* owner, const std::string* key);

  // Drops everything (when the engine ends).
  void Clear();

 private:
  bool Due(Routine& r) const;
  void Resume(const std::shared_ptr<Routine>& r);
  void FireInvokes();

  struct Timed {
    Handle<Component> Owner;
    const Component* OwnerRaw;
    std::string Key;
    double Due;
    double Interval;  // <= 0: once
    std::function<void()> Call;
    bool Cancelled = false;
  };

  std::vector<std::shared_ptr<Routine>> _routines;
  std::list<Timed> _timed;
  Routine* _current = nullptr;
  static inline Scheduler* _running = nullptr;
};

}  // namespace engine
