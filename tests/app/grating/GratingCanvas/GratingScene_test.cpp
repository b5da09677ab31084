// The grating canvas over a page, as a user sees it: pictures from the content server, scrolling,
// turning and switching that show between two shots two seconds apart.
#include <gtest/gtest.h>

#include "tests/app/grating/GratingCanvas/GratingFixture.h"

namespace gratingtest {
namespace {

class GratingSceneTest : public GratingFixture {};

TEST_F(GratingSceneTest, AnUnknownNameShowsTheDefaultGratingScrollingLeft) {
  Open("没有这个光栅");
  ASSERT_TRUE(Display());
  EXPECT_EQ(Display()->TextureName(), "outerglowball_whiteandredandblue");
  engine::GameObject* scroll = engine.Find(std::string(CANVAS) + "/Raster/Scroll");
  ASSERT_TRUE(scroll);
  EXPECT_TRUE(scroll->ActiveInHierarchy());
  auto* image = scroll->GetComponent<engine::Image>();
  ASSERT_TRUE(image && image->Sprite);
  EXPECT_EQ(image->Sprite->Size().x, 128);
  float before = scroll->Rect.OffsetMin().x;
  Seconds(2);
  // Left at speed 100: the lower-left corner runs 200 units a second.
  EXPECT_NEAR(scroll->Rect.OffsetMin().x - before, -400, 0.5);
}

}  // namespace
}  // namespace gratingtest
