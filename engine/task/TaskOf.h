// TaskOf<T>: a sequence step that gives a value. Inside a sequence, `T v = co_await step;` runs
// the step to its end (its own waits included) and gives what it `co_return`ed, so results need
// no holder passed in. Like Task it does nothing until awaited, it stops with the sequence that
// awaits it, and an exception thrown inside comes out of the co_await. Awaited once.
#pragma once
#include <coroutine>
#include <exception>
#include <optional>
#include <utility>

namespace engine {

namespace task_detail {
// The scheduler's bookkeeping of the innermost running step (shared with Task).
std::coroutine_handle<> Finish(std::coroutine_handle<> continuation) noexcept;
void Enter(std::coroutine_handle<> child) noexcept;
}  // namespace task_detail

template <typename T>
class TaskOf {
 public:
  struct promise_type {
    std::coroutine_handle<> continuation;
    std::exception_ptr exception;
    std::optional<T> value;

    TaskOf get_return_object() {
      return TaskOf(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        return task_detail::Finish(h.promise().continuation);
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    template <typename U>
    void return_value(U&& v) {
      value.emplace(std::forward<U>(v));
    }
    void unhandled_exception() { exception = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  TaskOf() = default;
  explicit TaskOf(Handle h) : _h(h) {}
  TaskOf(TaskOf&& o) noexcept : _h(std::exchange(o._h, {})) {}
  TaskOf& operator=(TaskOf&& o) noexcept {
    if (this != &o) {
      Reset();
      _h = std::exchange(o._h, {});
    }
    return *this;
  }
  ~TaskOf() { Reset(); }

  bool Valid() const { return static_cast<bool>(_h); }
  bool Done() const { return !_h || _h.done(); }

  bool await_ready() const noexcept { return !_h || _h.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
    _h.promise().continuation = parent;
    task_detail::Enter(_h);
    return _h;
  }
  // The step's value; a default T when it was never run (an empty TaskOf).
  T await_resume() {
    if (!_h) return T{};
    if (_h.promise().exception) std::rethrow_exception(_h.promise().exception);
    if (!_h.promise().value) return T{};
    return std::move(*_h.promise().value);
  }

 private:
  void Reset() {
    if (_h) _h.destroy();
    _h = {};
  }
  Handle _h;
};

}  // namespace engine
