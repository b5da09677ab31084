/*
 * Connects coroutine suspension to the scheduler. Awaiting a Task moves the routine's leaf down to
 * the child, and the child's end moves it back to the parent. The timed and conditional waits
 * store a wake-up in the current routine, or nothing when no sequence is running.
 */
#include "engine/task/Task.h"

#include "engine/core/Time.h"
#include "engine/task/Scheduler.h"

namespace engine {

std::coroutine_handle<> Task::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  auto next = h.promise().continuation;
  if (next) {
    if (Scheduler* s = Scheduler::Current()) s->SetCurrentLeaf(next);
    // Returning the handle transfers control straight to the parent, so a finished child costs no
    // frame. A root has no continuation and returns to Resume.
    return next;
  }
  return std::noop_coroutine();
}

std::coroutine_handle<> Task::await_suspend(std::coroutine_handle<> parent) noexcept {
  _h.promise().continuation = parent;
  if (Scheduler* s = Scheduler::Current()) s->SetCurrentLeaf(_h);
  return _h;
}

namespace {
Routine* Current() {
  return Scheduler::Current() ? Scheduler::Current()->CurrentRoutine() : nullptr;
}
}  // namespace

void WaitSeconds::await_suspend(std::coroutine_handle<>) const {
  if (Routine* r = Current()) r->WakeUp = Routine::Seconds{Time::TimeSinceStart() + Seconds};
}
void WaitSecondsRealtime::await_suspend(std::coroutine_handle<>) const {
  if (Routine* r = Current())
    r->WakeUp = Routine::Realtime{Time::UnscaledTimeSinceStart() + Seconds};
}
void WaitFrames::await_suspend(std::coroutine_handle<>) const {
  // At least one frame passes: at frame 100, both 0 and 1 wake at frame 101.
  if (Routine* r = Current())
    r->WakeUp = Routine::Frames{Time::FrameCount() + (Frames < 1 ? 1 : Frames)};
}
void WaitUntil::await_suspend(std::coroutine_handle<>) const {
  if (Routine* r = Current()) r->WakeUp = Routine::Until{Condition};
}
void WaitSignal::await_suspend(std::coroutine_handle<>) const {
  if (Routine* r = Current()) r->WakeUp = Routine::Sig{Flag};
}

}  // namespace engine
