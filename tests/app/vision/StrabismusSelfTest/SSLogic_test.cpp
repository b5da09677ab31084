// The strabismus test's rules without a scene: the 13 points for each clock position, the
// direction and degree texts, and the timed plan of both sequences with the head-mounted views.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/vision/StrabismusSelfTest/SSGrading.h"
#include "app/vision/StrabismusSelfTest/SSPointLayout.h"
#include "app/vision/StrabismusSelfTest/SSSequence.h"

namespace {

using engine::Vec2;

// A view of 1000 x 600 with its anchors on the edges and points of 40 x 40.
SSPointLayout View() {
  SSPointLayout l;
  // The anchors run clockwise from the top middle, with y growing upwards: index 0 is 12 o'clock,
  // 2 is 3 o'clock, 4 is 6 o'clock and 6 is 9 o'clock, with the corners between them.
  l.LevelPos = {Vec2{500, 600}, Vec2{1000, 600}, Vec2{1000, 300}, Vec2{1000, 0},
                Vec2{500, 0},   Vec2{0, 0},      Vec2{0, 300},    Vec2{0, 600}};
  // Half a point is 20, so the ends expected below lie 20 inside the edge: the line for 12 ends at
  // y 580, not 600.
  l.PointSize = {40, 40};
  return l;
}

// Each line starts on the side facing its clock position and ends at it. The slanted ones cut the
// edges at one and four fifths: 1 o'clock goes from x 200 to 800 of 1000, 2 o'clock from y 120 to
// 480 of 600.
TEST(SSPointLayoutTest, EveryClockPositionRunsFromTheOppositeSideToItself) {
  struct Case {
    int clock;
    Vec2 first, last;
  } cases[] = {
      {1, {200, 20}, {800, 580}},  {2, {20, 120}, {980, 480}},  {3, {20, 300}, {980, 300}},
      {4, {20, 480}, {980, 120}},  {5, {200, 580}, {800, 20}},  {6, {500, 580}, {500, 20}},
      {7, {800, 580}, {200, 20}},  {8, {980, 480}, {20, 120}},  {9, {980, 300}, {20, 300}},
      {10, {980, 120}, {20, 480}}, {11, {800, 20}, {200, 580}}, {12, {500, 20}, {500, 580}},
  };
  const Vec2 centre{500, 300};
  for (const Case& c : cases) {
    auto points = View().TimeOrNum(c.clock);
    ASSERT_EQ(points.size(), 13u) << c.clock;
    EXPECT_NEAR(points.front().x, c.first.x, 0.01) << c.clock;
    EXPECT_NEAR(points.front().y, c.first.y, 0.01) << c.clock;
    EXPECT_NEAR(points.back().x, c.last.x, 0.01) << c.clock;
    EXPECT_NEAR(points.back().y, c.last.y, 0.01) << c.clock;
    // Equal steps along one straight line through the middle of the view.
    Vec2 step = (points.back() - points.front()) / 12;
    // Thirteen points leave twelve gaps. For 3 o'clock the step is (980 - 20) / 12 = 80, so x runs
    // 20, 100, 180 and on to 980.
    for (size_t k = 0; k < points.size(); ++k) {
      Vec2 want = points.front() + step * static_cast<float>(k);
      EXPECT_NEAR(points[k].x, want.x, 0.01) << c.clock << " point " << k;
      EXPECT_NEAR(points[k].y, want.y, 0.01) << c.clock << " point " << k;
    }
    // Index 6 has six points on either side, so it must fall on the centre: 20 + 6 * 80 = 500 for
    // 3 o'clock.
    EXPECT_NEAR(points[6].x, centre.x, 0.01) << c.clock;
    EXPECT_NEAR(points[6].y, centre.y, 0.01) << c.clock;
    // The last point lies towards the clock position (12 up, 3 right), within its hour.
    Vec2 d = points.back() - centre;
    // Passing x before y makes up the zero direction and lets the angle grow clockwise, as on a
    // clock face: the offset (480, 0) of 3 o'clock gives 90.
    double clockAngle = std::atan2(d.x, d.y) * 180 / 3.14159265358979;  // from up, clockwise
    // atan2 gives negative angles on the left half, so 9 o'clock comes out as -90 and becomes 270.
    // Zero is moved as well, because 12 o'clock is compared with 12 * 30 = 360.
    if (clockAngle <= 0) clockAngle += 360;
    // The slanted lines don't point exactly at their hour, hence the wide tolerance: 1 o'clock has
    // the offset (300, 280), about 47 degrees against 30.
    EXPECT_NEAR(clockAngle, c.clock * 30.0, 30.0) << c.clock;
  }
}

TEST(SSPointLayoutTest, NoPointsOutsideTheClock) {
  // 0 and 13 are the values just outside the range, -1 stands for an unset answer and 20 for the
  // answer that no direction was difficult.
  for (int num : {-1, 0, 13, 20}) EXPECT_TRUE(View().TimeOrNum(num).empty()) << num;
}

TEST(SSPointLayoutTest, TheSlantedLinesFollowTheEdgeDivisions) {
  SSPointLayout l = View();
  // The first value divides an edge and the second says how many divisions the line spans,
  // centred: 1000 / 4 = 250, and 250 + 2 * 250 = 750. The same values divide the height for 2
  // o'clock, 600 / 4 = 150.
  l.BianDuan = 4;    // quarters
  l.QuBianDuan = 2;  // spanning two of them
  auto steep = l.TimeOrNum(1);
  EXPECT_NEAR(steep.front().x, 250, 0.01);
  EXPECT_NEAR(steep.back().x, 750, 0.01);
  auto flat = l.TimeOrNum(2);
  EXPECT_NEAR(flat.front().y, 150, 0.01);
  EXPECT_NEAR(flat.back().y, 450, 0.01);
}

// The two eyes mirror each other: a position on the right half reads as outward for the left eye
// and inward for the right. 6 and 12 are vertical for both, and a number off the clock gives the
// placeholder.
TEST(SSGradingTest, DirectionByEyeAndClockPosition) {
  struct Case {
    int clock;
    const char* left;
    const char* right;
  } cases[] = {
      {-1, "--", "--"},     {0, "--", "--"},
      {1, "外斜", "内斜"},  {2, "外斜", "内斜"},
      {3, "外斜", "内斜"},  {4, "外斜", "内斜"},
      {5, "外斜", "内斜"},  {6, "垂直斜视", "垂直斜视"},
      {7, "内斜", "外斜"},  {8, "内斜", "外斜"},
      {9, "内斜", "外斜"},  {10, "内斜", "外斜"},
      {11, "内斜", "外斜"}, {12, "垂直斜视", "垂直斜视"},
      {13, "--", "--"},     {20, "--", "--"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SSGrading::DirectionText(SSGrading::Eye::Left, c.clock), c.left) << c.clock;
    EXPECT_EQ(SSGrading::DirectionText(SSGrading::Eye::Right, c.clock), c.right) << c.clock;
  }
}

TEST(SSGradingTest, DegreeOnlyForInwardOrOutwardAndNumbersOneToTwelve) {
  const char* degrees[] = {"重度+", "重度", "重度-", "中度+", "中度", "中度-",
                           "轻度+", "轻度", "轻度-", "微小+", "微小", "微小-"};
  for (const char* direction : {"内斜", "外斜"}) {
    // Lower numbers mean a stronger squint, three numbers to a class: number 1 takes entry 0, the
    // most severe, and number 4 takes entry 3, the first of the moderate ones. Number 0 has no
    // degree, although a point 0 is shown.
    for (int n = 1; n <= 12; ++n)
      EXPECT_EQ(SSGrading::LevelDirectionResult(direction, n), degrees[n - 1]) << n;
    for (int n : {-1, 0, 13, 20})
      EXPECT_EQ(SSGrading::LevelDirectionResult(direction, n), "--") << n;
  }
  // A vertical or missing direction has no degree even when the number itself is valid, such as 4.
  for (const char* direction : {"垂直斜视", "--", ""})
    for (int n : {-1, 1, 4, 12, 20})
      EXPECT_EQ(SSGrading::LevelDirectionResult(direction, n), "--") << direction << n;
}

// 20 gets a sentence of its own instead of being printed as an hour, and an unset degree of -1
// becomes the placeholder while the direction is still shown.
TEST(SSGradingTest, PanelTexts) {
  EXPECT_EQ(SSGrading::TimeText(20), "方向无困难点");
  EXPECT_EQ(SSGrading::TimeText(3), "方向3点");
  EXPECT_EQ(SSGrading::TimeText(12), "方向12点");
  EXPECT_EQ(SSGrading::LevelText(9, -1), "方向9；程度--；");
  EXPECT_EQ(SSGrading::LevelText(9, 4), "方向9；程度4；");
}

// What the plan shows at each moment: which views, and the picture, countdown or lit point.
struct Moment {
  bool left = true, right = true;
  std::string shown;
};

// Replays the plan up to time t, starting from the given state. A field that a step leaves unset
// keeps what an earlier step showed, so the result is the sum of all steps begun so far.
Moment At(const std::vector<SSStep>& steps, double t, Moment start = {}) {
  Moment m = start;
  double begin = 0;
  for (const SSStep& s : steps) {
    // A step that begins exactly at t counts as begun. The small margin keeps rounding in the
    // summed lengths from hiding it.
    if (begin > t + 1e-9) break;
    // A step marked Keep matches none of these three tests, so the views stay as they were.
    if (s.Views == SSViews::Both) m.left = m.right = true;
    if (s.Views == SSViews::LeftOnly) m.left = true, m.right = false;
    if (s.Views == SSViews::RightOnly) m.left = false, m.right = true;
    if (!s.Countdown.empty()) m.shown = "count " + s.Countdown;
    if (s.Picture >= 0) m.shown = "picture " + std::to_string(s.Picture);
    if (s.LitPoint >= 0) m.shown = "point " + std::to_string(s.LitPoint);
    begin += s.Seconds;
  }
  return m;
}

double Length(const std::vector<SSStep>& steps) {
  double total = 0;
  for (const SSStep& s : steps) total += s.Seconds;
  return total;
}

// The two clip lengths differ, so a plan that swapped them would put the countdown at the wrong
// time.
SSSequence::Timing Clips() {
  SSSequence::Timing t;
  t.PlaceLength = 3;
  t.ReadyLength = 2;
  return t;
}

TEST(SSSequenceTest, HeadMountedViewsOverTime) {
  // Place clip 3 s, countdown 12 s, ready clip 2 s, then 5 s a step.
  auto rightDirection = SSSequence::Direction(12, 1, true, Clips());
  // The arguments are the number of points, the eye (0 left, 1 right), whether the plan is
  // head-mounted, and the clip lengths.
  auto leftDegree = SSSequence::Degree(13, 0, true, Clips());
  struct Case {
    const char* what;
    const std::vector<SSStep>* steps;
    double t;
    bool left, right;
    const char* shown;
  } cases[] = {
      {"right direction", &rightDirection, 0, true, true, "count start"},
      {"right direction", &rightDirection, 2.9, true, true, "count start"},
      {"right direction", &rightDirection, 3, true, true, "count 12"},
      {"right direction", &rightDirection, 14.5, true, true, "count 1"},
      {"right direction", &rightDirection, 15, false, true, "picture 0"},
      {"right direction", &rightDirection, 17, false, true, "picture 0"},
      {"right direction", &rightDirection, 22, false, true, "picture 1"},
      {"right direction", &rightDirection, 76.9, false, true, "picture 11"},
      {"left degree", &leftDegree, 0, true, true, "count start"},
      {"left degree", &leftDegree, 14.9, true, true, "count 1"},
      {"left degree", &leftDegree, 15, true, false, "point 0"},
      {"left degree", &leftDegree, 22, true, false, "point 0"},
      {"left degree", &leftDegree, 27, true, false, "point 1"},
      {"left degree", &leftDegree, 82, true, false, "point 12"},
  };
  for (const Case& c : cases) {
    // The ready clip begins at 3 + 12 = 15 and the steps at 17. Picture 11 therefore begins at 17
    // + 11 * 5 = 72 and still shows at 76.9. The degree plan adds a 5 s hold, so point 12 begins
    // at 22 + 12 * 5 = 82.
    Moment m = At(*c.steps, c.t);
    EXPECT_EQ(m.left, c.left) << c.what << " at " << c.t;
    EXPECT_EQ(m.right, c.right) << c.what << " at " << c.t;
    EXPECT_EQ(m.shown, c.shown) << c.what << " at " << c.t;
  }
  EXPECT_DOUBLE_EQ(Length(rightDirection), 3 + 12 + 2 + 12 * 5);
  EXPECT_DOUBLE_EQ(Length(leftDegree), 3 + 12 + 2 + 5 + 13 * 5);
  // A degree sequence right after a right-eye direction sequence turns both views back on.
  Moment after = At(rightDirection, Length(rightDirection));
  // Time 0 applies just the opening step, so that step alone must turn the left view back on.
  Moment degree = At(SSSequence::Degree(13, 1, true, Clips()), 0, after);
  EXPECT_TRUE(degree.left && degree.right);
  // An eye that is neither keeps the views as the countdown left them.
  Moment bad = At(SSSequence::Direction(12, 5, true, Clips()), 20, Moment{false, true, ""});
  // The replay began with the left view off, so both being on at 20 s shows that the countdown
  // restored it and that the steps after 15 s left it alone.
  EXPECT_TRUE(bad.left && bad.right);
}

TEST(SSSequenceTest, TheScreenPlanHasNoCountdownAndKeepsTheViews) {
  auto direction = SSSequence::Direction(12, 1, false, Clips());
  // One ready step and twelve picture steps, which is why picture i sits at index i + 1 below.
  ASSERT_EQ(direction.size(), 13u);
  EXPECT_EQ(direction[0].Clips, std::vector<std::string>{"SS_请做好准备"});
  EXPECT_EQ(direction[0].Picture, 0);
  EXPECT_FLOAT_EQ(direction[0].Seconds, 2);
  for (int i = 0; i < 12; ++i) {
    const SSStep& s = direction[static_cast<size_t>(i) + 1];
    EXPECT_EQ(s.Clips, std::vector<std::string>{std::to_string(i)});
    EXPECT_EQ(s.Picture, i);
    EXPECT_FLOAT_EQ(s.Seconds, 5);
  }
  auto degree = SSSequence::Degree(13, 0, false, Clips());
  for (const auto* plan : {&direction, &degree})
    for (const SSStep& s : *plan) {
      EXPECT_EQ(s.Views, SSViews::Keep);
      EXPECT_TRUE(s.Countdown.empty());
    }
  // Ready with point 0, one hold, then a step per laid-out point.
  ASSERT_EQ(degree.size(), 15u);
  EXPECT_EQ(degree[0].LitPoint, 0);
  EXPECT_TRUE(degree[1].Clips.empty());
  // -1 leaves the lit point as it is, so point 0 stays lit through the silent hold.
  EXPECT_EQ(degree[1].LitPoint, -1);
  EXPECT_EQ(degree.back().LitPoint, 12);
  EXPECT_EQ(degree.back().Clips, std::vector<std::string>{"12"});
}

TEST(SSSequenceTest, CountdownClipsNeverShareANameWithStepClips) {
  std::set<std::string> countdown, steps;
  for (bool direction : {true, false}) {
    auto plan = direction ? SSSequence::Direction(13, 1, true, Clips())
                          : SSSequence::Degree(13, 1, true, Clips());
    // A step with countdown text puts its clips in one set and any other step in the other.
    // Thirteen steps are asked for in both phases so that the step clips reach "12", the name a
    // bare countdown number would collide with.
    for (const SSStep& s : plan)
      for (const std::string& clip : s.Clips)
        (s.Countdown.empty() ? steps : countdown).insert(clip);
  }
  EXPECT_EQ(countdown.size(), 13u);  // the placing clip and 12 to 1
  EXPECT_TRUE(countdown.count("倒计时12") && countdown.count("倒计时1"));
  for (const std::string& c : countdown) EXPECT_EQ(steps.count(c), 0u) << c;
}

TEST(SSSequenceTest, HeadMountedDegreePlaysPointZerosClipTwice) {
  auto plan = SSSequence::Degree(13, 1, true, Clips());
  // Each match adds one. The countdown clips have names of their own, so they can't be counted
  // here.
  int zeros = 0;
  for (const SSStep& s : plan)
    for (const std::string& clip : s.Clips) zeros += clip == "0";
  EXPECT_EQ(zeros, 2);
}

TEST(SSSequenceTest, EndClipsByPhaseEyeAndMode) {
  struct Case {
    bool direction;
    int eye;
    bool headMounted;
    const char* clip;
  } cases[] = {
      {true, 0, false, "左眼斜视方向结束"},
      {true, 1, false, "右眼斜视方向结束"},
      {false, 0, false, "左眼斜视程度结束"},
      {false, 1, false, "右眼斜视程度结束"},
      {true, 0, true, "左眼斜视方向结束VR"},
      {false, 1, true, "右眼斜视程度结束VR"},
      {true, -1, false, ""},
      {false, 2, true, ""},
  };
  // An eye other than 0 or 1 gives an empty name in either mode, without the VR ending.
  for (const Case& c : cases)
    EXPECT_EQ(SSSequence::EndClip(c.direction, c.eye, c.headMounted), c.clip)
        << c.direction << c.eye << c.headMounted;
}

}  // namespace
