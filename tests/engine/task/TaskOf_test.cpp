// Steps that give values: co_await returns what the step co_returned, after its own waits;
// errors come out of the co_await; a stopped sequence takes its steps with it.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/HttpClient.h"
#include "engine/net/Send.h"
#include "engine/task/Scheduler.h"
#include "engine/task/TaskOf.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

// Awaits value-giving steps from sequences on a Host and checks the value, the error or the
// clean-up that comes back. Small steps with known waits (DoubleLater, Describe, Throws,
// WaitsLong) are nested in a sequence, and the test steps frames until the outcome must have
// arrived. The last test does the same with a real request, whose end depends on real time and not
// only on frames.
class Host : public Component {};

class TaskOfTest : public EngineFixture {
 protected:
  Host* host = nullptr;
  void SetUp() override { host = engine.CreateObject("Host")->AddComponent<Host>(); }
};

TaskOf<int> DoubleLater(int v, int frames) {
  co_await WaitFrames{frames};
  co_return v * 2;
}

TaskOf<std::string> Describe(int v) {
  int doubled = co_await DoubleLater(v, 2);  // a step inside a step
  co_return "got " + std::to_string(doubled);
}

TaskOf<int> Throws() {
  co_await WaitFrames{1};
  throw std::runtime_error("broken reply");
  co_return 0;
}

TEST_F(TaskOfTest, CoAwaitGivesTheValueAfterTheStepsWaits) {
  std::vector<std::string> seen;
  host->StartCoroutine([](std::vector<std::string>& out) -> Task {
    int a = co_await DoubleLater(21, 3);
    out.push_back(std::to_string(a));
    out.push_back(co_await Describe(5));
    // A step with no wait of its own still hands its value to the co_await, here a vector and not
    // a plain number.
    std::vector<int> moved = co_await []() -> TaskOf<std::vector<int>> {
      co_return std::vector<int>{1, 2, 3};
    }();
    out.push_back(std::to_string(moved.size()));
  }(seen));
  Step();
  Step();
  EXPECT_TRUE(seen.empty()) << "still waiting its three frames";
  // Ten more frames are ample: one is left of the first wait, and Describe needs two for its inner
  // step.
  for (int i = 0; i < 10; ++i) Step();
  EXPECT_EQ(seen, (std::vector<std::string>{"42", "got 10", "3"}));
}

TEST_F(TaskOfTest, AnErrorInsideComesOutOfTheCoAwait) {
  std::string caught;
  host->StartCoroutine([](std::string& out) -> Task {
    try {
      (void)co_await Throws();
    } catch (const std::exception& e) {
      out = e.what();
    }
  }(caught));
  for (int i = 0; i < 3; ++i) Step();
  EXPECT_EQ(caught, "broken reply");
}

// Sets its flag when its frame is destroyed.
struct Gone {
  // Shared, so the test can still read the flag after the frame that held this guard is gone.
  std::shared_ptr<bool> Flag;
  ~Gone() {
    if (Flag) *Flag = true;
  }
};

TaskOf<int> WaitsLong(std::shared_ptr<bool> destroyed) {
  // Declared before the wait, so it is alive while the step is suspended. The 100 s wait cannot
  // end within the test's two frames, so only destroying the frame can set the flag.
  Gone g{destroyed};
  co_await WaitSeconds{100};
  co_return 1;
}

TEST_F(TaskOfTest, StoppingTheSequenceDestroysTheStepItAwaits) {
  auto destroyed = std::make_shared<bool>(false);
  bool after = false;
  auto handle = host->StartCoroutine([](std::shared_ptr<bool> d, bool& a) -> Task {
    (void)co_await WaitsLong(d);
    a = true;
  }(destroyed, after));
  Step();
  EXPECT_FALSE(*destroyed);
  host->StopCoroutine(handle);
  Step();
  EXPECT_TRUE(*destroyed) << "the inner step's frame went with the sequence";
  EXPECT_FALSE(after);
}

TEST_F(TaskOfTest, SendGivesTheResponseOnceTheRequestEnded) {
  ASSERT_NE(HttpClient::Instance(), nullptr);
  HttpResponse got;
  bool done = false;
  host->StartCoroutine([](HttpResponse& out, bool& d) -> Task {
    HttpRequest r;
    r.Url = "http://127.0.0.1:1/refused";  // nothing listens there: refused at once
    out = co_await Send(std::move(r));
    d = true;
  }(got, done));
  Step();
  EXPECT_FALSE(done) << "the request is only queued in the frame it is sent";
  // The request needs real time, which stepping alone hardly takes, so each pass also sleeps 2 ms.
  // The loop stops as soon as the reply is in and gives up after 500 passes, at least one second.
  for (int i = 0; i < 500 && !done; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    Step();
  }
  ASSERT_TRUE(done);
  // The request has ended, but Finished is false for one that ended in an error.
  EXPECT_FALSE(got.Finished());
  EXPECT_EQ(got.State, HttpState::Error) << got.Error;
}

}  // namespace
}  // namespace engine
