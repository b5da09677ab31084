// The scheduler is a system of the engine: each engine runs its own sequences and timed calls,
// and ends them when it ends; with no engine, starting one is refused with a warning.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/task/Scheduler.h"

namespace engine {
namespace {

// Builds whole engines on a hand-moved clock to check who owns running work. Runner starts a
// sequence and a repeating call through the component calls, and FrameGuard reports when the
// sequence's frame is gone. The first engine is reset before the second is made, so Current can be
// seen falling to null between them. The last test starts from having no engine at all.
class Runner : public Component {};

// Sets its flag when the sequence's frame that holds it is destroyed.
struct FrameGuard {
  bool* gone;
  ~FrameGuard() { *gone = true; }
};

// The loop has no way out, so gone is set only when the suspended frame itself is destroyed. The
// guard is built when the body first runs, so a task that never starts leaves gone false.
Task Forever(bool* gone, int* ticks) {
  FrameGuard guard{gone};
  for (;;) {
    co_await NextFrame();
    ++*ticks;
  }
}

// The engine owns the clock; the caller gets a bare pointer to move time with, which dangles once
// that engine is reset.
std::unique_ptr<Engine> MakeEngine(VirtualClock*& clock) {
  clock = new VirtualClock();
  return std::make_unique<Engine>(std::unique_ptr<Clock>(clock));
}

TEST(SchedulerSystem, EachEngineOwnsItsSequencesAndEndsThemWithIt) {
  VirtualClock* clock = nullptr;
  auto first = MakeEngine(clock);
  ASSERT_NE(Scheduler::Current(), nullptr);
  EXPECT_EQ(Scheduler::Current(), first->Get<Scheduler>());

  bool gone = false;
  int ticks = 0, calls = 0;
  Runner* runner = first->CreateObject("Runner")->AddComponent<Runner>();
  CoroutineHandle handle = runner->StartCoroutine(Forever(&gone, &ticks));
  runner->InvokeRepeating("tick", 0, 1.0f / 60, [&calls] { ++calls; });
  for (int i = 0; i < 3; ++i) {
    clock->Advance(1.0 / 60);
    first->Frame();
  }
  EXPECT_EQ(ticks, 3);
  EXPECT_GT(calls, 0);
  EXPECT_TRUE(handle.IsRunning());
  // The repeating call is live too, yet only the sequence counts here.
  EXPECT_EQ(Scheduler::Current()->RunningCount(), 1u);

  first.reset();
  EXPECT_TRUE(gone) << "the sequence's frame outlived its engine";
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(Scheduler::Current(), nullptr);

  auto second = MakeEngine(clock);
  ASSERT_NE(Scheduler::Current(), nullptr);
  EXPECT_EQ(Scheduler::Current(), second->Get<Scheduler>());
  EXPECT_EQ(Scheduler::Current()->RunningCount(), 0u);
  int before = calls;
  clock->Advance(1.0 / 60);
  second->Frame();
  EXPECT_EQ(calls, before) << "a timed call of the first engine fired in the second";
}

TEST(SchedulerSystem, WithoutAnEngineSequencesAndTimedCallsAreRefused) {
  ASSERT_EQ(Engine::Current(), nullptr);
  std::vector<std::string> warnings;
  int id = Log::AddHandler([&](const std::string& m, const std::string&, LogType t) {
    if (t == LogType::Warning) warnings.push_back(m);
  });
  Runner runner;
  bool gone = false;
  int ticks = 0;
  CoroutineHandle handle = runner.StartCoroutine(Forever(&gone, &ticks));
  runner.Invoke("later", 0, [] {});
  // Removed before the checks: the handler holds warnings by reference, and a failed ASSERT leaves
  // the test early.
  Log::RemoveHandler(id);

  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(ticks, 0);
  EXPECT_FALSE(runner.IsInvoking("later"));
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("StartCoroutine: no engine runs sequences"), std::string::npos);
  EXPECT_NE(warnings[1].find("Invoke: no engine runs sequences"), std::string::npos);
}

}  // namespace
}  // namespace engine
