// The calibration figures and the E: slider to card scale, bar width and distance text, the
// distance fallback, the optotype side, and the E's pixels in each direction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/vision/Calibration/EOptotype.h"
#include "app/vision/Calibration/ScreenCalibration.h"

namespace {

TEST(CalibrationTest, CardSliderScalesFromItsDesignedValue) {
  struct Case {
    float v, scale;
  } cases[] = {{0.193f, 1}, {0.386f, 2}, {0.0965f, 0.5f}, {0, 0}};
  for (const Case& c : cases) EXPECT_NEAR(ScreenCalibration::CardScale(c.v), c.scale, 1e-5) << c.v;
}

TEST(CalibrationTest, DistanceSliderSetsBarAndWholeCentimetres) {
  struct Case {
    float v, bar;
    const char* text;
  } cases[] = {
      {0, 320, "25"},  {0.5f, 902.5f, "53"},  // 52.5 rounds away from zero
      {1, 1485, "80"}, {0.36364f, 743.64f, "45"}, {0.1f, 436.5f, "31"},  // 30.5
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(ScreenCalibration::BarWidth(c.v), c.bar, 0.01) << c.v;
    EXPECT_EQ(ScreenCalibration::DistanceText(c.v), c.text) << c.v;
  }
}

TEST(CalibrationTest, DistanceTextThatIsNoDistanceKeepsTheLastValidOne) {
  struct Case {
    const char* text;
    int expected;
  } cases[] = {{"45", 45}, {" 60 ", 60}, {"+30", 30},        {"500", 500}, {"1", 1},
               {"", 52},   {"abc", 52},  {"45.5", 52},       {"45cm", 52}, {"0", 52},
               {"-5", 52}, {"501", 52},  {"99999999999", 52}};
  for (const Case& c : cases)
    EXPECT_EQ(ScreenCalibration::ParseDistance(c.text, 52), c.expected) << '"' << c.text << '"';
}

TEST(CalibrationTest, OptotypeSideIsTheCardFractionAtTheDistance) {
  // 540 units for 54 mm; m = 10 mm at 5 m seen from 45 cm: 0.9 mm = 9 units.
  EXPECT_NEAR(ScreenCalibration::OptotypeSide(540, 10, 45), 9.0, 1e-4);
  // Continuous in the distance: 45 to 49 cm all differ.
  EXPECT_LT(ScreenCalibration::OptotypeSide(540, 10, 45),
            ScreenCalibration::OptotypeSide(540, 10, 49));
  EXPECT_NEAR(ScreenCalibration::OptotypeSide(640, 7.272f, 80), 640 / 54.0 * 7.272 * 80 / 500,
              1e-3);
  EXPECT_EQ(ScreenCalibration::OptotypeSide(540, 10, 0), 0);
  EXPECT_NEAR(ScreenCalibration::PixelsPerMm(640, 1.5f), 640 * 1.5 / 54, 1e-4);
}

// Which side of a painted and turned E is open: the side whose edge line has white pixels.
std::string OpenSide(int side, int turns) {
  EOptotype e;
  std::vector<uint8_t> upright(static_cast<size_t>(side) * side * 4), turned(upright.size());
  e.Paint(upright.data(), side, side);
  engine::PixelImage::Turn(upright.data(), side, side, turns, turned.data());
  auto white = [&](int x, int y) { return turned[(static_cast<size_t>(y) * side + x) * 4] == 255; };
  std::string open;
  bool left = false, right = false, top = false, bottom = false;
  for (int i = 0; i < side; ++i) {
    left |= white(0, i);
    right |= white(side - 1, i);
    top |= white(i, 0);
    bottom |= white(i, side - 1);
  }
  if (right) open += "right";
  if (top) open += "up";
  if (left) open += "left";
  if (bottom) open += "down";
  return open;
}

TEST(CalibrationTest, DirectionCodeIsQuarterTurnsOfAnEOpeningRight) {
  const char* expected[] = {"right", "up", "left", "down"};
  for (int side : {5, 25, 77, 138})
    for (int k = 0; k < 4; ++k) EXPECT_EQ(OpenSide(side, k), expected[k]) << side << " " << k;
}

TEST(CalibrationTest, EIsPureBlackAndWhiteWithFiveEqualBands) {
  EOptotype e;
  const int side = 50;
  std::vector<uint8_t> px(side * side * 4);
  e.Paint(px.data(), side, side);
  int black = 0;
  for (int i = 0; i < side * side; ++i) {
    uint8_t v = px[i * 4];
    ASSERT_TRUE(v == 0 || v == 255);
    ASSERT_EQ(px[i * 4 + 1], v);
    ASSERT_EQ(px[i * 4 + 3], 255);
    black += v == 0;
  }
  // Three bars of 10 rows plus the spine (10 columns) across the two gaps of 10 rows.
  EXPECT_EQ(black, 3 * 10 * 50 + 2 * 10 * 10);
}

TEST(CalibrationTest, RandomDirectionsCoverAllFourCodes) {
  bool seen[4] = {};
  for (int i = 0; i < 400; ++i) {
    int d = EOptotype::RandomDir();
    ASSERT_GE(d, 0);
    ASSERT_LE(d, 3);
    seen[d] = true;
  }
  for (bool s : seen) EXPECT_TRUE(s);
}

}  // namespace
