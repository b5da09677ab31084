// The lessons' play-through timing, worked out from clip lengths: order, waits, the pause, the
// missing and empty cases, and whether a loop goes round again.
#include "app/learning/LessonBrowser/LessonSchedule.h"

#include <gtest/gtest.h>

namespace {

struct PlanCase {
  const char* Name;
  std::vector<double> Lengths;  // 0 or less: no clip
  double Pause;
  bool SkipMissing;
  bool Loop;
  std::vector<int> Order;
  std::vector<double> Waits;  // clip wait + pause of each step
  std::vector<bool> FrameOnly;
  bool Repeats;
};

TEST(LessonSchedule, PlansOrderAndTimingFromClipLengths) {
  const std::vector<PlanCase> cases = {
      // Loop play of a list: no pause, round again while something plays.
      {"loop of three", {1.2, 0.8, 2.0}, 0, false, true, {0, 1, 2}, {1.2, 0.8, 2.0},
       {false, false, false}, true},
      // A missing clip in a loop still waits a frame, so the list moves on.
      {"loop with a gap", {1.0, 0, 0.5}, 0, false, true, {0, 1, 2}, {1.0, 0, 0.5},
       {false, true, false}, true},
      // Nothing to play: the loop ends instead of spinning.
      {"loop of missing clips", {0, -1, 0}, 0, false, true, {0, 1, 2}, {0, 0, 0},
       {true, true, true}, false},
      {"loop of no items", {}, 0, false, true, {}, {}, {}, false},
      // Detail-panel auto-play: 0.5 s after each clip; a missing one costs the pause only.
      {"auto-play with pause", {1.0, 0, 2.0}, 0.5, false, false, {0, 1, 2}, {1.5, 0.5, 2.5},
       {false, false, false}, false},
      {"auto-play of nothing", {}, 0.5, false, false, {}, {}, {}, false},
      // Clock page: items without a clip are skipped, the rest back to back.
      {"skip missing", {1.0, 0, 0.7}, 0, true, false, {0, 2}, {1.0, 0.7}, {false, false}, false},
      {"skip all", {0, 0}, 0, true, false, {}, {}, {}, false},
  };
  for (const PlanCase& c : cases) {
    SCOPED_TRACE(c.Name);
    LessonPlan plan = LessonSchedule::Plan(c.Lengths, c.Pause, c.SkipMissing, c.Loop);
    ASSERT_EQ(plan.Steps.size(), c.Order.size());
    for (size_t i = 0; i < plan.Steps.size(); ++i) {
      EXPECT_EQ(plan.Steps[i].Index, c.Order[i]);
      EXPECT_DOUBLE_EQ(plan.Steps[i].ClipWait + plan.Steps[i].PauseWait, c.Waits[i]);
      EXPECT_EQ(plan.Steps[i].WaitsAFrame(), c.FrameOnly[i]);
      EXPECT_EQ(plan.Steps[i].Plays, c.Lengths[c.Order[i]] > 0);
    }
    EXPECT_EQ(plan.Repeats, c.Repeats);
  }
}

TEST(LessonSchedule, WrapsIndexesOverTheItems) {
  struct Case {
    int Index, Count, Expected;
  };
  const std::vector<Case> cases = {
      {5, 5, 0}, {-1, 5, 4}, {2, 5, 2}, {0, 0, 0}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(LessonSchedule::Wrap(c.Index, c.Count), c.Expected)
        << c.Index << " of " << c.Count;
}

TEST(LessonSchedule, LengthOfAMissingClipIsZero) {
  EXPECT_EQ(LessonSchedule::LengthOf(nullptr), 0);
  auto clip = engine::AudioClip::FromSamples(std::vector<int16_t>(44100 * 2, 0));
  EXPECT_DOUBLE_EQ(LessonSchedule::LengthOf(clip), 1.0);
}

}  // namespace
