// The driver's clock and background work: virtual time stands still while a file job, an
// asset-worker job or any counted job runs, so a completion lands before the next frame's time
// however slow the work is; a step longer than one frame's cap is refused.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/assets/AssetWorker.h"
#include "engine/core/FrameStep.h"
#include "engine/core/PendingWork.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/testing/Driver.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

TEST(DriverTest, BackgroundJobsEndBeforeVirtualTimeMoves) {
  Driver driver;
  struct Case {
    const char* name;
    std::function<void(std::function<void()> work, std::function<void()> done)> post;
  };
  const Case cases[] = {
      {"file worker",
       [](auto work, auto done) { HttpClient::Instance()->Files().Post(work, done); }},
      {"asset workers", [](auto work, auto done) { RunParallelOffFrame(work, done); }},
      {"counted job",
       [](auto work, auto done) {
         PendingWork::Begin();
         std::thread([work, done] {
           work();
           done();  // a plain counter: ends on the worker, nothing to deliver
           PendingWork::End();
         }).detach();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double delivered = -1;
    double startTime = Time::UnscaledTimeSinceStart();
    auto start = Clock::now();
    std::atomic<bool> done{false};
    c.post([] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); },
           [&] { done = true; });
    driver.RunFrames(1);
    ASSERT_TRUE(done);
    delivered = Time::UnscaledTimeSinceStart() - startTime;
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_NEAR(delivered, Driver::kStep, 1e-9) << "300 ms of real work took one frame";
    EXPECT_EQ(PendingWork::Count(), 0u);
  }
}

TEST(DriverTest, AStepLongerThanTheFrameCapIsRefused) {
  Driver driver;
  double before = Time::UnscaledTimeSinceStart();
  EXPECT_TRUE(driver.Step(kMaxFrameStep));
  auto r = driver.Step(0.5);
  ASSERT_FALSE(r);
  EXPECT_NE(r.ErrorText().find("run several frames"), std::string::npos) << r.ErrorText();
  EXPECT_DOUBLE_EQ(Time::UnscaledTimeSinceStart() - before, kMaxFrameStep);
}

class FixtureStepTest : public EngineFixture {};

TEST_F(FixtureStepTest, AStepLongerThanTheFrameCapFailsTheTest) {
  EXPECT_NONFATAL_FAILURE(Step(1.0), "one frame moves at most");
  EXPECT_EQ(Time::FrameCount(), 0) << "no frame ran";
  Frames(3);
  EXPECT_EQ(Time::FrameCount(), 3);
}

}  // namespace
}  // namespace engine
