// Log subscribers (re-entry safe) and random ranges.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace engine {
namespace {

// The handler logs while it is itself being called. The nested message must wait until the current
// call returns, so depth goes up to 1, back to 0, then to 1 again. A recursive delivery would make
// maxDepth 2.
TEST(LogTest, HandlerThatLogsGetsItsOwnMessageAfterwardsNotRecursively) {
  std::vector<std::string> seen;
  int depth = 0, maxDepth = 0;
  int id = Log::AddHandler([&](const std::string& m, const std::string&, LogType t) {
    ++depth;
    maxDepth = std::max(maxDepth, depth);
    seen.push_back(std::string(LogTypeName(t)) + ":" + m);
    if (m == "first") Log::Warning("from handler");
    --depth;
  });
  Log::Error("first");
  // The lambda captures locals by reference, so the handler has to be removed before they go out
  // of scope.
  Log::RemoveHandler(id);
  EXPECT_EQ(seen, (std::vector<std::string>{"Error:first", "Warning:from handler"}));
  EXPECT_EQ(maxDepth, 1);
}

// The throwing handler is added first. With b at 2, its exception on "one" neither reached the
// test nor cut off the handler after it, and a stays at 1 because "two" came after its removal.
TEST(LogTest, RemovedHandlerNoLongerHearsAndAThrowingHandlerDoesNotStopOthers) {
  int a = 0, b = 0;
  int ida = Log::AddHandler([&](const std::string&, const std::string&, LogType) {
    ++a;
    throw std::runtime_error("bad handler");
  });
  int idb = Log::AddHandler([&](const std::string&, const std::string&, LogType) { ++b; });
  Log::Info("one");
  Log::RemoveHandler(ida);
  Log::Info("two");
  Log::RemoveHandler(idb);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
}

TEST(RandomTest, IntegerRangeExcludesTheTopAndSeedRepeats) {
  Random::Seed(42);
  std::set<int> seen;
  std::vector<int> first;
  // Four values are possible, so 2000 draws make a missing one practically impossible, and the
  // fixed seed makes the outcome repeatable.
  for (int i = 0; i < 2000; ++i) {
    int v = Random::Range(3, 7);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 7);
    seen.insert(v);
    if (i < 10) first.push_back(v);
  }
  EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6}));
  Random::Seed(42);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Random::Range(3, 7), first[i]);
  EXPECT_EQ(Random::Range(5, 5), 5) << "an empty range gives its lower end";
}

TEST(RandomTest, InclusiveRangeReachesBothEndsAndSeedRepeats) {
  struct Case {
    int min, max;
  };
  for (Case c : {Case{0, 4}, Case{-3, 3}, Case{1, 2}}) {
    Random::Seed(5);
    std::set<int> seen;
    std::vector<int> first;
    for (int i = 0; i < 2000; ++i) {
      int v = Random::RangeInclusive(c.min, c.max);
      ASSERT_GE(v, c.min);
      ASSERT_LE(v, c.max);
      seen.insert(v);
      if (i < 20) first.push_back(v);
    }
    // Together with the bounds checked above, the count proves that both ends occur: for -3..3 it
    // must be 3 - (-3) + 1 = 7 distinct values.
    EXPECT_EQ(static_cast<int>(seen.size()), c.max - c.min + 1) << c.min << ".." << c.max;
    Random::Seed(5);
    // Replays the first 20 draws after the same seed; no other draw may come between Seed and this
    // loop.
    for (int v : first) EXPECT_EQ(Random::RangeInclusive(c.min, c.max), v);
  }
  EXPECT_EQ(Random::RangeInclusive(4, 4), 4);
  EXPECT_EQ(Random::RangeInclusive(6, 2), 6) << "an empty range gives its lower end";
}

TEST(RandomTest, RealRangeIsClosed) {
  Random::Seed(7);
  for (int i = 0; i < 1000; ++i) {
    float v = Random::Range(-1.0f, 1.0f);
    ASSERT_GE(v, -1.0f);
    ASSERT_LE(v, 1.0f);
  }
  EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
}

}  // namespace
}  // namespace engine
