// Pointer events through the real input path: topmost hits, raycast targets, masks, groups,
// drag thresholds, clicks cancelled by drags, selection, event triggers.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "tests/support/UiTest.h"

using namespace engine;

namespace {

// Sends taps, drags and mouse moves at screen points and checks which object reacts. Tests build
// rects on the shared canvas, call Layout() to give them screen positions, then feed input and
// read click counters or trigger callbacks. The canvas matches an 1100 x 1624 screen at scale 1,
// so a rect at offset (0, 0) is centred on pixel (550, 812), which Centre() returns.
class EventsTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas();
  }
  // An image with a button that counts its clicks.
  GameObject* ButtonAt(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size,
                       int* clicks) {
    GameObject* g = MakeRect(name, parent, pos, size);
    g->AddComponent<Image>();
    auto* b = g->AddComponent<Button>();
    // The listener keeps the caller's pointer, so the counter must outlive the last tap on this
    // button.
    b->OnClick.AddListener([clicks] { ++*clicks; });
    return g;
  }
  Vec2 Centre() { return {550, 812}; }
  GameObject* canvas = nullptr;
};

TEST_F(EventsTest, TopmostTakesTheClick) {
  int under = 0, over = 0;
  ButtonAt("Under", canvas, {0, 0}, {300, 300}, &under);
  GameObject* top = ButtonAt("Over", canvas, {0, 0}, {100, 100}, &over);
  Layout();
  // Both buttons are under the point, and the list runs from the topmost down.
  auto hits = EventSystem::Current()->RaycastAll(Centre());
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0], top);
  Tap(Centre());
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 0);
  // Beside the small one the big one gets it.
  Tap({550 + 120, 812});
  EXPECT_EQ(under, 1);
}

TEST_F(EventsTest, RaycastTargetOffLetsThePressThrough) {
  int under = 0, over = 0;
  ButtonAt("Under", canvas, {0, 0}, {300, 300}, &under);
  GameObject* top = ButtonAt("Over", canvas, {0, 0}, {100, 100}, &over);
  top->GetComponent<Image>()->RaycastTarget = false;
  Layout();
  Tap(Centre());
  EXPECT_EQ(over, 0);
  EXPECT_EQ(under, 1);
}

TEST_F(EventsTest, HigherSortOrderCanvasWinsOverLaterTree) {
  int low = 0, high = 0;
  // The last argument is the sort order. Low's button is made after High's, so creation order
  // alone would not put High on top.
  GameObject* popup = MakeCanvas({1100, 1624}, 0, 10);
  ButtonAt("High", popup, {0, 0}, {200, 200}, &high);
  ButtonAt("Low", canvas, {0, 0}, {200, 200}, &low);
  Layout();
  Tap(Centre());
  EXPECT_EQ(high, 1);
  EXPECT_EQ(low, 0);
}

struct MaskCase {
  const char* name;
  bool rectMask;
  // Screen pixels. The view covers x 450 to 650 and the child 250 to 850, so the points at x 750
  // and 400 lie on the child but outside the mask.
  Vec2 point;
  bool hitsChild;
};

class MaskTest : public EventsTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(MaskTest, ChildOutsideTheMaskIsNotHit) {
  const MaskCase& c = GetParam();
  GameObject* view = MakeRect("View", canvas, {0, 0}, {200, 200});
  if (c.rectMask) {
    view->AddComponent<RectMask2D>();
  } else {
    // The mask's own image is no raycast target, so only the child can take the tap.
    view->AddComponent<Image>()->RaycastTarget = false;
    view->AddComponent<Mask>();
  }
  int clicks = 0;
  // A wide child that pokes out of the view on both sides.
  ButtonAt("Wide", view, {0, 0}, {600, 100}, &clicks);
  Layout();
  Tap(c.point);
  EXPECT_EQ(clicks, c.hitsChild ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Masks, MaskTest,
    ::testing::Values(MaskCase{"mask_inside", false, {550, 812}, true},
                      MaskCase{"mask_outside", false, {550 + 200, 812}, false},
                      MaskCase{"rect_mask_inside", true, {550 + 90, 812}, true},
                      MaskCase{"rect_mask_outside", true, {550 - 150, 812}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventsTest, ClipProviderGivesTheMaskRectToTheCollector) {
  GameObject* view = MakeRect("View", canvas, {0, 0}, {200, 100});
  auto* mask = view->AddComponent<RectMask2D>();
  // The view spans 450 to 650 across and 762 to 862 down on screen. Padding of 10 on the left
  // moves the clip edge to 460 and leaves a width of 190.
  mask->PaddingMin = {10, 0};
  Layout();
  Rect r;
  ASSERT_TRUE(mask->ChildClipRect(r));
  EXPECT_NEAR(r.x, 460, 0.01f);
  EXPECT_NEAR(r.y, 762, 0.01f);
  EXPECT_NEAR(r.width, 190, 0.01f);
  EXPECT_NEAR(r.height, 100, 0.01f);
}

TEST_F(EventsTest, CanvasGroupBlocksRaycastsAndInteraction) {
  int clicks = 0;
  GameObject* panel = MakeRect("Panel", canvas, {0, 0}, {400, 400});
  auto* group = panel->AddComponent<CanvasGroup>();
  ButtonAt("B", panel, {0, 0}, {100, 100}, &clicks);
  group->BlocksRaycasts = false;
  Layout();
  Tap(Centre());
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(EventSystem::Current()->RaycastAll(Centre()).empty());
  group->BlocksRaycasts = true;
  // Raycasts are on again here, so this tap fails only because the group is not interactable.
  group->Interactable = false;
  Tap(Centre());
  EXPECT_EQ(clicks, 0);
  group->Interactable = true;
  Tap(Centre());
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventsTest, ADragPastTheThresholdCancelsTheClick) {
  int clicks = 0;
  GameObject* b = ButtonAt("B", canvas, {0, 0}, {300, 300}, &clicks);
  auto* trigger = b->AddComponent<EventTrigger>();
  std::vector<std::string> seen;
  trigger->AddListener(EventTriggerType::BeginDrag,
                       [&](PointerEventData&) { seen.push_back("begin"); });
  trigger->AddListener(EventTriggerType::EndDrag,
                       [&](PointerEventData&) { seen.push_back("end"); });
  trigger->AddListener(EventTriggerType::PointerClick,
                       [&](PointerEventData&) { seen.push_back("click"); });
  // Distances are taken from the live setting, so the test follows a changed threshold.
  float threshold = EventSystem::Current()->DragThreshold;
  Layout();
  // Below the threshold: still a click.
  Drag(Centre(), {threshold - 2, 0}, 3);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(seen, (std::vector<std::string>{"click"}));
  // Past it: a drag, and no click at the release.
  seen.clear();
  Drag(Centre(), {threshold + 20, 0}, 3);
  // The count is still the 1 from the short drag; the long one added nothing.
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(seen, (std::vector<std::string>{"begin", "end"}));
}

TEST_F(EventsTest, ReleaseOverAnotherObjectDoesNotClick) {
  int a = 0, b = 0;
  ButtonAt("A", canvas, {-200, 0}, {100, 100}, &a);
  ButtonAt("B", canvas, {200, 0}, {100, 100}, &b);
  Layout();
  EventSystem::Current()->DragThreshold = 1000;  // no drag: only where it ends matters
  // The centres of A and B, 200 either side of 550. The 400-pixel move stays under the raised
  // threshold, so no drag begins that could cancel the click instead.
  Press({350, 812});
  Release({750, 812});
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
}

TEST_F(EventsTest, FingersAreTrackedApart) {
  int a = 0, b = 0;
  GameObject* ga = ButtonAt("A", canvas, {-200, 0}, {100, 100}, &a);
  GameObject* gb = ButtonAt("B", canvas, {200, 0}, {100, 100}, &b);
  Layout();
  // The two presses overlap and end in the opposite order. Each finger must remember its own
  // pressed object for both releases to count as clicks.
  Press(ga->Rect.ScreenCenter(), 0);
  Press(gb->Rect.ScreenCenter(), 1);
  Release(gb->Rect.ScreenCenter(), 1);
  Release(ga->Rect.ScreenCenter(), 0);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
}

TEST_F(EventsTest, EnterAndExitFollowTheMouse) {
  GameObject* area = MakeRect("Area", canvas, {0, 0}, {200, 200});
  area->AddComponent<Image>();
  auto* trigger = area->AddComponent<EventTrigger>();
  int enter = 0, exit = 0;
  trigger->PointerEnter.AddListener([&] { ++enter; });
  trigger->PointerExit.AddListener([&] { ++exit; });
  Layout();
  MoveTo({550, 812});
  // Both points lie within the area's 450 to 650, so moving between them must not enter again.
  MoveTo({560, 812});
  EXPECT_EQ(enter, 1);
  MoveTo({50, 50});
  EXPECT_EQ(exit, 1);
}

TEST_F(EventsTest, APressOnNothingClearsTheSelection) {
  GameObject* b = MakeRect("B", canvas, {0, 0}, {100, 100});
  b->AddComponent<Image>();
  auto* es = EventSystem::Current();
  es->SetSelectedGameObject(b);
  // B covers x 500 to 600, so nothing lies under this point and the selection made in code is
  // dropped.
  Tap({50, 50});
  EXPECT_EQ(es->CurrentSelected(), nullptr);
}

}  // namespace
