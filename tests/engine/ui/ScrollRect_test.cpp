// Scroll views: dragging, glide and stop, elastic return, clamping, normalized positions and
// switched-off input.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "tests/support/UiTest.h"

using namespace engine;

namespace {

class ScrollTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    GameObject* canvas = MakeCanvas();
    // A 400 x 400 view at the centre (screen 350..750 x 612..1012) over content 400 x 1600.
    view = MakeRect("View", canvas, {0, 0}, {400, 400});
    view->AddComponent<Image>();
    view->AddComponent<RectMask2D>();
    content = MakeRect("Content", view, {0, 0}, {0, 1600}, {0, 1}, {1, 1}, {0.5f, 1});
    scroll = view->AddComponent<ScrollRect>();
    scroll->Content.Reset(content);
    scroll->Horizontal = false;
    Frames(1);
  }
  GameObject* view = nullptr;
  GameObject* content = nullptr;
  ScrollRect* scroll = nullptr;
};

TEST_F(ScrollTest, DragMovesContentAndGlidesThenStops) {
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-4f);  // at the top
  Drag({550, 900}, {0, -300}, 10);                              // finger up: content moves up
  float afterDrag = content->Rect.AnchoredPosition.y;
  EXPECT_GT(afterDrag, 250);
  EXPECT_GT(scroll->Velocity.y, 100);
  Seconds(0.5);
  float glided = content->Rect.AnchoredPosition.y;
  EXPECT_GT(glided, afterDrag);  // inertia carries it on
  Seconds(10);
  EXPECT_EQ(scroll->Velocity.y, 0);
  EXPECT_LE(content->Rect.AnchoredPosition.y, 1200 + 0.01f);  // never past the bottom for long
}

TEST_F(ScrollTest, ElasticPullsBackPastTheTopAndTheFingerMovesLessThere) {
  Drag({550, 700}, {0, 300}, 10);  // pull down past the top
  float pulled = content->Rect.AnchoredPosition.y;
  EXPECT_LT(pulled, 0);
  EXPECT_GT(pulled, -300);  // rubber band: less than the finger's 300
  Seconds(2);
  EXPECT_NEAR(content->Rect.AnchoredPosition.y, 0, 0.01f);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-3f);
}

TEST_F(ScrollTest, ClampedStopsAtTheEdge) {
  scroll->Movement = MovementType::Clamped;
  Drag({550, 700}, {0, 300}, 10);
  EXPECT_NEAR(content->Rect.AnchoredPosition.y, 0, 0.01f);
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_NEAR(content->Rect.AnchoredPosition.y, 1200, 0.01f);
  Drag({550, 900}, {0, -300}, 10);
  Seconds(2);
  EXPECT_NEAR(content->Rect.AnchoredPosition.y, 1200, 0.01f);
}

TEST_F(ScrollTest, NormalizedPositionRoundTrips) {
  scroll->SetVerticalNormalizedPosition(0.25f);
  EXPECT_NEAR(content->Rect.AnchoredPosition.y, 900, 0.01f);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.25f, 1e-4f);
}

TEST_F(ScrollTest, PressStopsTheGlide) {
  Drag({550, 900}, {0, -300}, 10);
  ASSERT_GT(scroll->Velocity.y, 0);
  Press({550, 800});
  EXPECT_EQ(scroll->Velocity.y, 0);
  Release({550, 800});
}

TEST_F(ScrollTest, InputOffTakesNoDragAndLeavesContentToCode) {
  scroll->SetInputEnabled(false);
  Drag({550, 900}, {0, -300}, 10);
  EXPECT_EQ(content->Rect.AnchoredPosition.y, 0);
  // Out of bounds, but nothing pulls it back while input is off.
  content->Rect.AnchoredPosition.y = -200;
  Seconds(1);
  EXPECT_EQ(content->Rect.AnchoredPosition.y, -200);
  scroll->SetInputEnabled(true);
  Seconds(2);
  EXPECT_NEAR(content->Rect.AnchoredPosition.y, 0, 0.01f);
}

TEST_F(ScrollTest, ContentSmallerThanTheViewStaysPut) {
  content->Rect.SizeDelta = {0, 200};
  Frames(1);
  Drag({550, 900}, {0, -300}, 10);
  Seconds(2);
  EXPECT_NEAR(content->Rect.AnchoredPosition.y, 0, 0.01f);
}

}  // namespace
