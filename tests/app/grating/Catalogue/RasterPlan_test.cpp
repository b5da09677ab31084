// How a grating is shown, from its picture name, motion and speed: the prefix grammar (grades,
// picture switches, turning switches, glow-ball sets), the animation rate, the breathing scale and
// the scroll reset.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/grating/RasterPlan.h"
#include "tests/app/grating/Catalogue/LogLines.h"

namespace gratingtest {
namespace {

using Names = std::vector<std::string>;

RasterPlan::GlowBallLookup Sets(std::map<std::string, Names> sets) {
  return [sets](const std::string& base) -> std::optional<OutergBallRaster> {
    auto it = sets.find(base);
    if (it == sets.end()) return std::nullopt;
    return OutergBallRaster{it->first, it->second};
  };
}

// Runs each row through Make with one shared lookup. A negative Scale marks a breathing row, so
// only then is BreathingRate compared, and Rate counts only where State is not empty. The zeros
// elsewhere in those columns are fillers, not expected values.
TEST(RasterPlan, ThePrefixGrammarChoosesRectScalePicturesStateAndRate) {
  struct Case {
    std::string Name;
    int Type;
    float Speed;
    int Rect;
    float Scale;  // -1: breathing
    float BreathingRate;
    bool Moving;
    Names Pictures;
    std::string State;
    float Rate;
  };
  const int kNone = RasterPlan::NoRect, kScroll = RasterPlan::ScrollRect,
            kTurn = RasterPlan::RotateRect, kSwitch = RasterPlan::SwitchRect;
  // Rows worth tracing: "coarse_spiral" loses its grade and keeps scale 100, but
  // "crude_rotationswitch_ab" ends at 100 and not at crude's 80, because the turning switch sets
  // the scale after the grade. "PictureSwitch_Easy_Abc" matches in any case and its picture name
  // comes out in lower case, whereas "Crude_x" is not cut at all. Two pictures go with the state
  // PictureSwitchAnimation, three with PictureSwitchAnimations.
  const std::vector<Case> cases = {
      {"oblique_blackandwhite", 0, 100, kScroll, 60, 0, true, {"oblique_blackandwhite"}, "", 0},
      {"minuteness_x", 2, 100, kScroll, 20, 0, true, {"x"}, "", 0},
      {"blockette_x", 1, 100, kScroll, 40, 0, true, {"x"}, "", 0},
      {"crude_x", 3, 100, kScroll, 80, 0, true, {"x"}, "", 0},
      {"coarse_x", 0, 100, kScroll, 100, 0, true, {"x"}, "", 0},
      // Grades are cut in turn; the last one cut sets the scale.
      {"minuteness_crude_x", 0, 100, kScroll, 80, 0, true, {"x"}, "", 0},
      // Only at the start of the name: a grade word inside it stays part of the picture.
      {"x_crude_y", 0, 100, kScroll, 60, 0, true, {"x_crude_y"}, "", 0},
      {"Crude_x", 0, 100, kScroll, 60, 0, true, {"Crude_x"}, "", 0},
      {"coarse_spiral", 4, 30, kTurn, 100, 0, true, {"spiral"}, "RotationSwitch", 0.1f},
      {"spiral", 5, 3, kTurn, 60, 0, true, {"spiral"}, "RotationSwitch", 3},
      {"crude_rotationswitch_ab",
       4,
       250,
       kTurn,
       100,
       0,
       true,
       {"ab", "ab_switch"},
       "PictureSwitchAnimation",
       1},
      {"rotationswitch_ripple_redandwhiteandblue",
       5,
       400,
       kTurn,
       100,
       0,
       true,
       {"ripple_redandwhiteandblue", "ripple_redandwhiteandblue_switch1",
        "ripple_redandwhiteandblue_switch2"},
       "PictureSwitchAnimations",
       2},
      // A turning switch only for turning motions; for a scroll the prefix is part of the name.
      {"rotationswitch_ab", 0, 100, kScroll, 60, 0, true, {"rotationswitch_ab"}, "", 0},
      {"PictureSwitch_Easy_Abc",
       7,
       100,
       kSwitch,
       100,
       0,
       false,
       {"abc", "abc_switch"},
       "PictureSwitchAnimation",
       0.1f},
      {"pictureswitch_general_oblique_redandblue",
       2,
       250,
       kSwitch,
       -1,
       10,
       false,
       {"oblique_redandblue", "oblique_redandblue_switch"},
       "PictureSwitchAnimation",
       1},
      {"pictureswitch_different_stripe_redandblackandwhite",
       8,
       5,
       kSwitch,
       -1,
       20,
       false,
       {"stripe_redandblackandwhite", "stripe_redandblackandwhite_switch1",
        "stripe_redandblackandwhite_switch2"},
       "PictureSwitchAnimations",
       5},
      // A switch prefix after a grade is no switch: the grade is cut and the rest scrolls.
      {"minuteness_pictureswitch_easy_abc",
       1,
       100,
       kScroll,
       20,
       0,
       true,
       {"pictureswitch_easy_abc"},
       "",
       0},
      // Glow balls switch to the pictures of their set.
      {"pictureswitch_easy_outerglowball_whiteandredandblue",
       6,
       400,
       kSwitch,
       100,
       0,
       false,
       {"outerglowball_whiteandredandblue", "ball_two"},
       "PictureSwitchAnimation",
       2},
      {"pictureswitch_easy_outerglowball_redandblueandwhite",
       6,
       400,
       kSwitch,
       100,
       0,
       false,
       {"outerglowball_redandblueandwhite", "ball_b", "ball_c"},
       "PictureSwitchAnimations",
       2},
      // Motions 6 to 8 without a switch prefix show nothing.
      {"oblique_blackandwhite", 7, 100, kNone, 60, 0, false, {}, "", 0},
      {"oblique_blackandwhite", 9, 100, kNone, 60, 0, false, {}, "", 0},
  };
  // Both sets hold two names, yet the white-and-red-and-blue ball takes just the first of them as
  // its second picture. The name "unused" would show up in Pictures if the whole set were copied.
  // The other ball needs both names for its three pictures.
  auto sets = Sets({{"outerglowball_whiteandredandblue", {"ball_two", "unused"}},
                    {"outerglowball_redandblueandwhite", {"ball_b", "ball_c"}}});
  for (const auto& c : cases) {
    // The type belongs in the trace because one name recurs with different types:
    // "oblique_blackandwhite" scrolls as type 0 and shows nothing as 7 or 9.
    SCOPED_TRACE(c.Name + " type " + std::to_string(c.Type));
    RasterPlan p = RasterPlan::Make(c.Name, c.Type, c.Speed, sets);
    EXPECT_EQ(p.Rect, c.Rect);
    // The sign of Scale decides which of the two figures is checked below; a breathing plan's own
    // Scale is not compared.
    EXPECT_EQ(p.Breathing, c.Scale < 0);
    if (c.Scale < 0)
      EXPECT_FLOAT_EQ(p.BreathingRate, c.BreathingRate);
    else
      EXPECT_FLOAT_EQ(p.Scale, c.Scale);
    EXPECT_EQ(p.Moving, c.Moving);
    EXPECT_EQ(p.Pictures, c.Pictures);
    EXPECT_EQ(p.State, c.State);
    if (!c.State.empty()) EXPECT_FLOAT_EQ(p.AnimationRate, c.Rate);
  }
}

// The fallback is all or nothing: with the single name "b" for a ball that needs two, "b" is
// dropped too and both switch names are built from the base name.
TEST(RasterPlan, AMissingOrShortGlowBallSetFallsBackToTheBaseNamesWithAWarning) {
  struct Case {
    const char* What;
    std::map<std::string, Names> Sets;
    std::string Name;
    Names Pictures;
  };
  const std::vector<Case> cases = {
      {"no set",
       {},
       "pictureswitch_easy_outerglowball_blue",
       {"outerglowball_blue", "outerglowball_blue_switch"}},
      {"an empty set",
       {{"outerglowball_blue", {}}},
       "pictureswitch_easy_outerglowball_blue",
       {"outerglowball_blue", "outerglowball_blue_switch"}},
      {"one name where three pictures need two",
       {{"outerglowball_redandblueandwhite", {"b"}}},
       "pictureswitch_easy_outerglowball_redandblueandwhite",
       {"outerglowball_redandblueandwhite", "outerglowball_redandblueandwhite_switch1",
        "outerglowball_redandblueandwhite_switch2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    // Created before Make and anew for each row, so a warning from an earlier row cannot satisfy
    // this one.
    LogLines log;
    RasterPlan p = RasterPlan::Make(c.Name, 6, 100, Sets(c.Sets));
    EXPECT_EQ(p.Pictures, c.Pictures);
    EXPECT_TRUE(log.AnyContains("glow-ball set")) << c.What;
  }
}

// Speeds of 0.5, 3 and 5 are used as the rate itself, 250 and 400 stand for 1 and 2, and the other
// speeds tried give 0.1. Nothing is interpolated: 300 lies between 250 and 400 and still gives
// 0.1, and 6 is already past the range passed through.
TEST(RasterPlan, SpeedGivesTheAnimationRate) {
  const std::pair<float, float> cases[] = {{3, 3},   {5, 5},      {6, 0.1f}, {100, 0.1f},
                                           {250, 1}, {300, 0.1f}, {400, 2},  {0.5f, 0.5f}};
  for (auto [speed, rate] : cases)
    EXPECT_FLOAT_EQ(RasterPlan::AnimationRateFor(speed), rate) << speed;
}

// The scale runs at Rate units a second over a span of 150, so at rate 10 it climbs for 15 s and
// falls for 15 s. At 22.5 s it has covered 225 units: 150 up to 170, then 75 down to 95. At rate
// 20 the full cycle takes 15 s, so 30 s is two cycles and gives 20 again.
TEST(RasterPlan, TheScaleBreathesFrom20To170AndBack) {
  struct Case {
    double Seconds;
    float Rate, Scale;
  };
  const Case cases[] = {
      {0, 10, 20}, {15, 10, 170},  {30, 10, 20}, {7.5, 10, 95}, {22.5, 10, 95}, {45, 10, 170},
      {0, 20, 20}, {7.5, 20, 170}, {15, 20, 20}, {30, 20, 20},  {3.75, 20, 95},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(RasterPlan::BreathingScale(c.Seconds, c.Rate), c.Scale, 1e-3)
        << c.Seconds << " s at rate " << c.Rate;
}

// The limit itself counts as reached: with a height of 1000, a MaxY of 2999.9 goes on and 3000
// resets. The minimum corner is tested against the negative limit and the maximum corner against
// the positive one, so each direction has its own rows.
TEST(RasterPlan, AScrollGoesBackAtThreeCanvasHeightsOrWidths) {
  struct Case {
    float MinX, MinY, MaxX, MaxY;
    bool Reset;
  };
  // Width and height differ so that mixed-up axes fail: a MaxX of 3000 is three heights but only
  // half of the 6000 allowed sideways, and must not reset.
  const float w = 2000, h = 1000;
  const Case cases[] = {
      {0, 0, 0, 2999.9f, false}, {0, 0, 0, 3000, true},   {0, -2999, 0, 0, false},
      {0, -3000, 0, 0, true},    {-5999, 0, 0, 0, false}, {-6000, 0, 0, 0, true},
      {0, 0, 6000, 0, true},     {0, 0, 3000, 0, false},  {0, 0, 0, 0, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RasterPlan::ScrollNeedsReset(c.MinX, c.MinY, c.MaxX, c.MaxY, w, h), c.Reset)
        << c.MinX << " " << c.MinY << " " << c.MaxX << " " << c.MaxY;
}

}  // namespace
}  // namespace gratingtest
