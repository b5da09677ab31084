// Sequences (coroutines) on the frame loop: waits, nesting, stop rules; and timed calls.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/task/Scheduler.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

// Steps an engine frame by frame and compares what sequences and timed calls did with the time
// that passed. The fixture's Step runs one frame, a sixtieth of a second by the first test's
// count, and Advance runs a span of seconds. Tests hand sequences references to their own locals,
// so a sequence must not run again once those locals are gone.
class Host : public Component {};

class SequenceTest : public EngineFixture {
 protected:
  Host* host = nullptr;
  void SetUp() override { host = engine.CreateObject("Host")->AddComponent<Host>(); }
  // Steps until `flag` is set, returning how many frames that took (or -1 after `limit`).
  int FramesUntil(const bool& flag, int limit = 600) {
    // The flag is a reference, so each pass sees what the sequence wrote during the step. The
    // default limit of 600 frames is ten seconds, so a wait that never ends fails the test instead
    // of hanging it.
    for (int i = 1; i <= limit; ++i) {
      Step();
      if (flag) return i;
    }
    return -1;
  }
};

Task WaitThenSet(bool& flag, float seconds) {
  co_await WaitSeconds{seconds};
  flag = true;
}

TEST_F(SequenceTest, WaitSecondsCountsScaledTime) {
  bool done = false;
  host->StartCoroutine(WaitThenSet(done, 1.0f));
  EXPECT_EQ(FramesUntil(done), 60);
}

TEST_F(SequenceTest, TimeScaleZeroHoldsScaledWaitsButNotRealtimeWaits) {
  bool scaled = false, real = false;
  host->StartCoroutine(WaitThenSet(scaled, 0.5f));
  // What the sequence needs comes in as parameters, which are kept in its frame; captures would
  // sit in the lambda object, a temporary that is gone by the first resume.
  host->StartCoroutine([](bool& f) -> Task {
    co_await WaitSecondsRealtime{0.5f};
    f = true;
  }(real));
  Time::SetTimeScale(0);
  Advance(2);
  EXPECT_FALSE(scaled);
  EXPECT_TRUE(real);
  Time::SetTimeScale(1);
  // The 0.5 s scaled wait made no progress in the two held seconds; 0.6 s at scale 1 covers it.
  Advance(0.6);
  EXPECT_TRUE(scaled);
}

TEST_F(SequenceTest, WaitFramesAndWaitUntil) {
  bool frames = false, until = false;
  int counter = 0;
  host->StartCoroutine([](bool& f) -> Task {
    co_await WaitFrames{3};
    f = true;
  }(frames));
  host->StartCoroutine([](bool& f, int& c) -> Task {
    co_await WaitUntil{[&c] { return c >= 5; }};
    f = true;
  }(until, counter));
  Step();
  Step();
  EXPECT_FALSE(frames);
  Step();
  EXPECT_TRUE(frames);
  // The condition is looked at during a frame, so this change shows only after the next Step.
  counter = 5;
  EXPECT_FALSE(until);
  Step();
  EXPECT_TRUE(until);
}

TEST_F(SequenceTest, CodeBeforeTheFirstWaitRunsAtOnce) {
  bool started = false, finished = false;
  host->StartCoroutine([](bool& s, bool& f) -> Task {
    s = true;
    co_await NextFrame();
    f = true;
  }(started, finished));
  EXPECT_TRUE(started);
  EXPECT_FALSE(finished);
  Step();
  EXPECT_TRUE(finished);
}

Task Inner(std::vector<int>& trace) {
  trace.push_back(2);
  co_await WaitSeconds{0.1f};
  trace.push_back(3);
}
Task Outer(std::vector<int>& trace) {
  trace.push_back(1);
  co_await Inner(trace);
  trace.push_back(4);
  co_await Inner(trace);
  trace.push_back(5);
}

TEST_F(SequenceTest, AwaitingAnotherTaskRunsItToItsEndFirst) {
  std::vector<int> trace;
  auto h = host->StartCoroutine(Outer(trace));
  EXPECT_EQ(trace, (std::vector<int>{1, 2}));
  Advance(0.5);
  // Each Inner waits 0.1 s: 3, 4 and 2 come together when the first one ends, then 3 and 5 when
  // the second does, well inside the 0.5 s.
  EXPECT_EQ(trace, (std::vector<int>{1, 2, 3, 4, 2, 3, 5}));
  EXPECT_FALSE(h.IsRunning());
}

TEST_F(SequenceTest, ExceptionInsideANestedTaskIsLoggedAndEndsTheSequence) {
  std::vector<std::string> logged;
  int id = Log::AddHandler([&](const std::string& m, const std::string&, LogType t) {
    if (t == LogType::Exception) logged.push_back(m);
  });
  bool after = false;
  host->StartCoroutine([](bool& a) -> Task {
    co_await []() -> Task {
      co_await NextFrame();
      // Thrown after a wait, so it arises during a frame and not inside StartCoroutine. The outer
      // sequence does not catch it, and one message is logged for the two nested tasks.
      throw std::runtime_error("inner failed");
    }();
    a = true;
  }(after));
  Step();
  Log::RemoveHandler(id);
  EXPECT_FALSE(after);
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("inner failed"), std::string::npos);
}

TEST_F(SequenceTest, StopRules) {
  struct Case {
    const char* name;
    std::function<void(Host*, CoroutineHandle&)> act;
    bool stillRuns;
  };
  std::vector<Case> cases = {
      {"owner object deactivated", [](Host* h, CoroutineHandle&) { h->Owner()->SetActive(false); },
       false},
      {"owner's parent deactivated",
       [](Host* h, CoroutineHandle&) { h->Owner()->Parent()->SetActive(false); }, false},
      {"owner object destroyed", [](Host* h, CoroutineHandle&) { Engine::Destroy(h->Owner()); },
       false},
      {"owner component destroyed", [](Host* h, CoroutineHandle&) { Engine::Destroy(h); }, false},
      {"stopped by handle", [](Host* h, CoroutineHandle& c) { h->StopCoroutine(c); }, false},
      {"stop all", [](Host* h, CoroutineHandle&) { h->StopAllCoroutines(); }, false},
      {"only the component disabled", [](Host* h, CoroutineHandle&) { h->SetEnabled(false); },
       true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* parent = engine.CreateObject("Parent");
    Host* h = engine.CreateObject("Owner", parent)->AddComponent<Host>();
    // The act may destroy these objects, so afterwards they are reached through handles, which
    // test false once their object is gone.
    Handle<Host> hh(h);
    Handle<GameObject> hp(parent);
    int ticks = 0;
    CoroutineHandle handle = h->StartCoroutine([](int& t) -> Task {
      for (;;) {
        co_await NextFrame();
        ++t;
      }
    }(ticks));
    Step();
    ASSERT_EQ(ticks, 1);
    c.act(h, handle);
    Step();
    Step();
    // Switching the objects on again tells a stopped sequence from a paused one: a paused one
    // would tick in the next step and bring ticks to 2.
    if (hh) hh->Owner()->SetActive(true);
    if (hp) hp->SetActive(true);
    Step();
    EXPECT_EQ(handle.IsRunning(), c.stillRuns);
    EXPECT_EQ(ticks > 1, c.stillRuns);
    // A sequence still running refers to ticks, which ends with this pass, so the tree is
    // destroyed and a frame run before the next case.
    if (hp) Engine::Destroy(hp.Get());
    Step();
  }
}

TEST_F(SequenceTest, StopFromInsideItselfEndsItWithoutRunningTheRest) {
  bool after = false;
  CoroutineHandle self;
  // The handle comes by reference because self gets its value only after StartCoroutine returns,
  // and that call already runs the body up to its first wait. Without the leading NextFrame,
  // StopCoroutine would be given a handle not yet assigned.
  self = host->StartCoroutine([](Host* h, CoroutineHandle& me, bool& a) -> Task {
    co_await NextFrame();
    h->StopCoroutine(me);
    co_await NextFrame();
    a = true;
  }(host, self, after));
  Advance(0.2);
  EXPECT_FALSE(after);
  EXPECT_FALSE(self.IsRunning());
  ASSERT_NE(Scheduler::Current(), nullptr);
  EXPECT_EQ(Scheduler::Current()->RunningCount(), 0u);
}

TEST_F(SequenceTest, StartOnAnInactiveObjectIsRefused) {
  host->Owner()->SetActive(false);
  bool ran = false;
  // The flag is set before any wait, so ran staying false shows that not even the part that
  // normally runs at once was run.
  auto h = host->StartCoroutine([](bool& r) -> Task {
    r = true;
    co_return;
  }(ran));
  EXPECT_FALSE(ran);
  EXPECT_FALSE(h.IsRunning());
}

TEST_F(SequenceTest, TimedCalls) {
  struct Case {
    const char* name;
    std::function<void(Host*, int&)> act;
    double runFor;
    // The repeating case fires at 0.1, 0.35, 0.6 and 0.85 s, hence 4 calls in one second; the next
    // is due at 1.1 s, so it is still pending.
    int expectedCalls;
    bool pendingAfter;
  };
  std::vector<Case> cases = {
      {"fires once after its delay", [](Host* h, int& n) { h->Invoke("a", 0.5f, [&n] { ++n; }); },
       1.0, 1, false},
      {"not before its delay", [](Host* h, int& n) { h->Invoke("a", 0.5f, [&n] { ++n; }); }, 0.4, 0,
       true},
      {"cancelled by key",
       [](Host* h, int& n) {
         // The two calls add different amounts, so the total names the one that fired: 10 is b
         // alone, 11 would be both.
         h->Invoke("a", 0.5f, [&n] { ++n; });
         h->Invoke("b", 0.5f, [&n] { n += 10; });
         h->CancelInvoke("a");
       },
       1.0, 10, false},
      {"cancel all",
       [](Host* h, int& n) {
         h->Invoke("a", 0.5f, [&n] { ++n; });
         h->Invoke("b", 0.5f, [&n] { ++n; });
         h->CancelInvoke();
       },
       1.0, 0, false},
      {"repeating", [](Host* h, int& n) { h->InvokeRepeating("r", 0.1f, 0.25f, [&n] { ++n; }); },
       1.0, 4, true},
      {"owner destroyed never fires",
       [](Host* h, int& n) {
         h->Invoke("a", 0.5f, [&n] { ++n; });
         Engine::Destroy(h->Owner());
       },
       1.0, 0, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Host* h = engine.CreateObject("Timed")->AddComponent<Host>();
    Handle<Host> hh(h);
    int calls = 0;
    c.act(h, calls);
    Advance(c.runFor);
    EXPECT_EQ(calls, c.expectedCalls);
    EXPECT_EQ(hh ? hh->IsInvoking() : false, c.pendingAfter);
    if (hh) {
      // A repeating call still pending would go on adding to calls, which ends with this pass.
      hh->CancelInvoke();
      Engine::Destroy(hh->Owner());
    }
    Step();
  }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The signal is taken by value yet shares its flag with the caller's copy, which is how the test
// wakes the wait from outside.
Task AwaitSignalInline(Signal s, int& stage) {
  stage = 1;
  co_await WaitSignal{s};
  stage = 2;
  co_await WaitSignal{MakeSignal()};  // never set: waits forever
  stage = 3;
}

TEST_F(SequenceTest, WaitSignalResumesOnceTheFlagIsSet) {
  Signal s = MakeSignal();
  int stage = 0;
  auto h = host->StartCoroutine(AwaitSignalInline(s, stage));
  Advance(0.2);
  EXPECT_EQ(stage, 1);
  s->Done = true;
  Step();
  EXPECT_EQ(stage, 2);
  Advance(0.2);
  EXPECT_EQ(stage, 2);
  host->StopCoroutine(h);
}

}  // namespace
}  // namespace engine
