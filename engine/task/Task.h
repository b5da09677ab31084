// Task: a C++20 coroutine run as a sequence on the frame loop. A component starts one with
// StartCoroutine; inside, co_await WaitSeconds / WaitSecondsRealtime / WaitFrames / WaitUntil /
// WaitFor / WaitSignal, or another Task (which runs to its end first). A Task does nothing until
// it is started or awaited; the scheduler owns started ones.
#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Task {
 public:
  struct promise_type {
    std::coroutine_handle<> continuation;
    std::exception_ptr exception;

    Task get_return_object() {
      return Task(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : _h(h) {}
  Task(Task&& o) noexcept : _h(std::exchange(o._h, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      Reset();
      _h = std::exchange(o._h, {});
    }
    return *this;
  }
  ~Task() { Reset(); }

  bool Valid() const { return static_cast<bool>(_h); }
  bool Done() const { return !_h || _h.done(); }
  Handle Raw() const { return _h; }

  // Awaiting a Task runs it to its end inside the awaiting sequence.
  bool await_ready() const noexcept { return !_h || _h.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept;
  void await_resume() {
    if (_h && _h.promise().exception) std::rethrow_exception(_h.promise().exception);
  }

 private:
  void Reset() {
    if (_h) _h.destroy();
    _h = {};
  }
  Handle _h;
};

// Waits. Each sets the running sequence's wake-up condition and gives control back.
struct WaitSeconds {
  float Seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) const;
  void await_resume() const noexcept {}
};
struct WaitSecondsRealtime {
  float Seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) const;
  void await_resume() const noexcept {}
};
struct WaitFrames {
  int Frames = 1;  // 1: the next frame
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) const;
  void await_resume() const noexcept {}
};
inline WaitFrames NextFrame() {
  return WaitFrames{1};
}
// The waits that hold non-trivial members have constructors: GCC 12 destroys an aggregate
// temporary with such members twice when it is co_awaited directly.
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> condition) : Condition(std::move(condition)) {}
  std::function<bool()> Condition;
  bool await_ready() const { return Condition && Condition(); }
  void await_suspend(std::coroutine_handle<>) const;
  void await_resume() const noexcept {}
};

// A one-shot flag that a callback sets and a sequence awaits (requests, downloads).
struct SignalState {
  bool Done = false;
};
using Signal = std::shared_ptr<SignalState>;
inline Signal MakeSignal() {
  return std::make_shared<SignalState>();
}
struct WaitSignal {
  explicit WaitSignal(Signal flag) : Flag(std::move(flag)) {}
  Signal Flag;
  bool await_ready() const noexcept { return !Flag || Flag->Done; }
  void await_suspend(std::coroutine_handle<>) const;
  void await_resume() const noexcept {}
};

class CoroutineHandle;
// Waits for another started sequence to finish or stop.
struct WaitFor {
  const CoroutineHandle& Other;
  bool await_ready() const noexcept;
  void await_suspend(std::coroutine_handle<>) const;
  void await_resume() const noexcept {}
};

}  // namespace engine
