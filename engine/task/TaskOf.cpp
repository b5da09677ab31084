/*
 * Does for TaskOf<T> the leaf switching that Task.cpp does for Task, outside the template so that
 * its header needs no scheduler.
 */
#include "engine/task/TaskOf.h"

#include "engine/task/Scheduler.h"

namespace engine::task_detail {

std::coroutine_handle<> Finish(std::coroutine_handle<> continuation) noexcept {
  if (!continuation) return std::noop_coroutine();
  if (Scheduler* s = Scheduler::Current()) s->SetCurrentLeaf(continuation);
  return continuation;
}

void Enter(std::coroutine_handle<> child) noexcept {
  if (Scheduler* s = Scheduler::Current()) s->SetCurrentLeaf(child);
}

}  // namespace engine::task_detail
