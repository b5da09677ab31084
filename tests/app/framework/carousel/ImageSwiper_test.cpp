// The image carousel: positions, automatic swipes with recycling, snapping after drags (halves
// to even), dots, timers on pointer in and out and on enable and disable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/framework/model/other/ImageSwiper.h"
#include "app/framework/model/other/TipNode.h"
#include "engine/core/Log.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "tests/support/UiTest.h"

using namespace engine;

namespace {

// The tests fill this with designated initialisers, which must follow the order of the fields
// here.
struct Shape {
  SwipeDir dir = SwipeDir::RightToLeft;
  int items = 5;
  Vec2 view{300, 200};
  Vec2 item{300, 200};
  float left = 0, top = 0, spacing = 0;
};

// Each test calls Build, may then change items or fields, and calls Start to lay out and run the
// first frame. The pointers below are null until Build has run.
class CarouselTest : public uitest::UiTest {
 protected:
  // swipeDura is the time between automatic swipes and swipeTime the length of one move, both in
  // seconds. Tests that check snapping or dots by hand pass 100 for the first, so that no
  // automatic swipe interferes.
  void Build(const Shape& s, float swipeDura = 2, float swipeTime = 0.5f) {
    GameObject* canvas = MakeCanvas();
    view = MakeRect("Swiper", canvas, {0, 200}, s.view);
    view->AddComponent<Image>();
    view->AddComponent<RectMask2D>();
    bool vertical = s.dir == SwipeDir::BottomToTop || s.dir == SwipeDir::TopToBottom;
    // Vertical content hangs from the view's top edge and horizontal content from its left edge,
    // both with the pivot there. Position 0 therefore shows the first child; later ones need a
    // growing y or a falling x.
    if (vertical)
      content = MakeRect("Content", view, {0, 0}, {0, 0}, {0, 1}, {1, 1}, {0.5f, 1});
    else
      content = MakeRect("Content", view, {0, 0}, {0, 0}, {0, 0}, {0, 1}, {0, 0.5f});
    HorizontalOrVerticalLayoutGroup* layout;
    if (vertical)
      layout = content->AddComponent<VerticalLayoutGroup>();
    else
      layout = content->AddComponent<HorizontalLayoutGroup>();
    layout->PaddingLeft = s.left;
    layout->PaddingTop = s.top;
    layout->Spacing = s.spacing;
    // Lets the content grow along the swipe axis with its active children: five items of 300 make
    // it 1500 wide.
    auto* fit = content->AddComponent<ContentSizeFitter>();
    (vertical ? fit->VerticalFit : fit->HorizontalFit) = FitMode::PreferredSize;
    for (int i = 0; i < s.items; ++i) {
      GameObject* it = MakeRect("item" + std::to_string(i), content, {0, 0}, s.item);
      it->AddComponent<Image>();
      items.push_back(it);
    }
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->Content.Reset(content);
    scroll->Horizontal = !vertical;
    scroll->Vertical = vertical;

    GameObject* tips = MakeRect("Tips", canvas, {0, -200}, {600, 40});
    tips->AddComponent<HorizontalLayoutGroup>()->Spacing = 20;
    // The single model dot, with one picture for the selected state and one for the unselected;
    // the swiper is expected to fill tipList with a dot for each item.
    GameObject* mod = MakeRect("Tip", tips, {0, 0}, {40, 40});
    GameObject* sel = MakeRect("Sel", mod, {0, 0}, {40, 40});
    sel->AddComponent<Image>();
    GameObject* unsel = MakeRect("Unsel", mod, {0, 0}, {40, 40});
    unsel->AddComponent<Image>();
    auto* tip = mod->AddComponent<TipNode>();
    tip->selImg.Reset(sel);
    tip->unselImg.Reset(unsel);

    // Added last, when the scroll view, its content and the model dot are in place.
    swiper = view->AddComponent<ImageSwiper>();
    swiper->swipeDir = s.dir;
    swiper->swipeDura = swipeDura;
    swiper->swipeTime = swipeTime;
    swiper->tipMod.Reset(tip);
  }
  void Start() {
    Layout();
    Frames(1);
  }
  // Order of the content's children by name.
  std::string Order() {
    std::string out;
    for (GameObject* c : content->Children()) out += (out.empty() ? "" : ",") + c->Name();
    return out;
  }
  // The centre item changes when a move begins, not when it ends, so a test can check it at once
  // but must wait swipeTime before it checks X() or Y().
  std::string Now() {
    GameObject* g = swiper->nowCenterNode.Get();
    return g ? g->Name() : "none";
  }
  // Null when no dot refers to the item; empty handles in the list are passed over.
  TipNode* DotFor(GameObject* item) {
    for (auto& h : swiper->tipList)
      if (h && h->refItem.Get() == item) return h.Get();
    return nullptr;
  }
  float X() { return content->Rect.AnchoredPosition.x; }
  float Y() { return content->Rect.AnchoredPosition.y; }

  GameObject* view = nullptr;
  GameObject* content = nullptr;
  // Stays in order of creation, while the content's children change places as items are recycled.
  std::vector<GameObject*> items;
  ImageSwiper* swiper = nullptr;
};

TEST_F(CarouselTest, RightToLeftRunsEndlesslyByRecycling) {
  Build({});
  Start();
  EXPECT_EQ(Now(), "item0");
  EXPECT_EQ(X(), 0);
  ASSERT_EQ(swiper->tipList.size(), 5u);
  std::vector<std::string> seen;
  // Swipes come every 2 s; look halfway between them, when each move has ended.
  Seconds(1);
  // The first swipe only moves to the second child. Each later one also sends the first child to
  // the end, which keeps the centred item at index 1. Seven swipes make six recycles, and six
  // turns of five items leave the order one step on, as checked at the end.
  for (int i = 0; i < 7; ++i) {
    Seconds(2);
    seen.push_back(Now());
    // The item in place is always the second active child, at x = -300.
    EXPECT_EQ(X(), -300) << "swipe " << i;
    EXPECT_EQ(swiper->ActiveIndex(swiper->nowCenterNode.Get()), 1) << "swipe " << i;
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"item1", "item2", "item3", "item4", "item0", "item1",
                                            "item2"}));
  EXPECT_EQ(Order(), "item1,item2,item3,item4,item0");
}

TEST_F(CarouselTest, SingleActiveItemDoesNotMove) {
  Build({.items = 3});
  items[1]->SetActive(false);
  items[2]->SetActive(false);
  Start();
  // Long enough for three swipes at the default 2 s.
  Seconds(7);
  EXPECT_EQ(Now(), "item0");
  EXPECT_EQ(X(), 0);
  Layout();
  TipNode* dot0 = DotFor(items[0]);
  ASSERT_NE(dot0, nullptr);
  EXPECT_TRUE(dot0->Owner()->ActiveSelf());
  EXPECT_TRUE(dot0->selImg->ActiveSelf());
  EXPECT_FALSE(DotFor(items[1])->Owner()->ActiveSelf());
}

TEST_F(CarouselTest, MoveTargetWithMarginsAndSnapBackAfterAShortDrag) {
  Build({.items = 4, .view = {500, 200}, .left = 20, .spacing = 10}, 100);
  Start();
  swiper->ClickTips(items[2]);
  Seconds(0.6);
  // The target is view width - left margin - (item width + spacing) * (k + 1). For item2 that is
  // 500 - 20 - 310 * 3 = -450.
  EXPECT_NEAR(X(), 500 - 20 - 930, 1e-3f);
  // A short drag to the right, then the release: back to the same item.
  Vec2 centre = view->Rect.ScreenCenter();
  // If the content follows the pointer in full, x ends near -410, and (480 + 410) / 310 = 2.87
  // rounds to 3, the third item again.
  Drag(centre, {40, 0}, 4);
  EXPECT_NE(X(), -450);
  Seconds(0.6);
  EXPECT_EQ(Now(), "item2");
  EXPECT_NEAR(X(), -450, 1e-3f);
  // A drag of more than half an item to the right goes back to the one before.
  Drag(centre, {200, 0}, 8);
  Seconds(0.6);
  EXPECT_EQ(Now(), "item1");
  // From -450 a drag of 200 leads to about -250; (480 + 250) / 310 = 2.35 rounds to 2, which is
  // item1 with its target at -140.
  EXPECT_NEAR(X(), 500 - 20 - 310 * 2, 1e-3f);
}

// Where the content stands when the drag ends, and the item that must then be the centre.
struct HalfCase {
  float x;
  const char* item;
};

class HalfTest : public CarouselTest, public ::testing::WithParamInterface<HalfCase> {};

TEST_P(HalfTest, DragEndingHalfwayGoesToTheEvenNeighbour) {
  Build({.items = 5}, 100);
  Start();
  // Set directly, since a simulated drag might not stop at an exact half.
  content->Rect.AnchoredPosition.x = GetParam().x;
  swiper->OnEndDrag();
  EXPECT_EQ(Now(), GetParam().item);
}

// n = (300 - x) / 300: 2.5 gives 2 (item1), 3.5 gives 4 (item3), 1.4 gives 1 (item0).
INSTANTIATE_TEST_SUITE_P(Halves, HalfTest,
                         ::testing::Values(HalfCase{-450, "item1"}, HalfCase{-750, "item3"},
                                           HalfCase{-120, "item0"}));

TEST_F(CarouselTest, SnapBeforeTheFirstItemFindsNone) {
  Build({.items = 3}, 100);
  Start();
  swiper->ClickTips(items[1]);
  Seconds(0.6);
  content->Rect.AnchoredPosition.x = 200;  // n = 1/3: rounds to 0, no item
  swiper->OnEndDrag();
  // The count starts at one, so 0 matches no item: the centre stays as it was and the content is
  // not moved back.
  EXPECT_EQ(Now(), "item1");
  EXPECT_EQ(X(), 200);
}

TEST_F(CarouselTest, FailedLookupLogsTheWarning) {
  Build({.items = 3}, 100);
  Start();
  std::vector<std::string> warnings;
  int id = Log::AddHandler([&](const std::string& m, const std::string&, LogType t) {
    if (t == LogType::Warning) warnings.push_back(m);
  });
  // n = (300 + 3000) / 300 = 11, with only three items to find.
  content->Rect.AnchoredPosition.x = -3000;  // far past the last item
  swiper->OnEndDrag();
  // Removed before the assertions: ASSERT_EQ may leave the test early, and the handler refers to
  // the local vector.
  Log::RemoveHandler(id);
  ASSERT_EQ(warnings.size(), 1u);
  // rfind from position 0 tests for a prefix, so the rest of the message may vary.
  EXPECT_EQ(warnings[0].rfind("获取当前对象异常：", 0), 0u) << warnings[0];
  EXPECT_EQ(Now(), "item0");
}

TEST_F(CarouselTest, HiddenItemIsSkippedAndItsDotHidden) {
  Build({.items = 4}, 2);
  items[1]->SetActive(false);
  Start();
  EXPECT_FALSE(DotFor(items[1])->Owner()->ActiveSelf());
  Seconds(2);
  // The swipe passes over the inactive item1, and the second place in the layout belongs to item2.
  EXPECT_EQ(Now(), "item2");
  // Snap counts active items only: n = 2 is the second active one.
  content->Rect.AnchoredPosition.x = -300;
  swiper->OnEndDrag();
  EXPECT_EQ(Now(), "item2");
}

TEST_F(CarouselTest, PressedDotRestoresTheOrderAndMovesToItsItem) {
  Build({}, 2);
  Start();
  // The third swipe starts at 6 s and has ended by 6.5 s, so the click at 7 s meets content at
  // rest.
  Seconds(2 * 3 + 1);  // three swipes: two recycles
  ASSERT_EQ(Order(), "item2,item3,item4,item0,item1");
  TipNode* dot3 = DotFor(items[3]);
  ASSERT_NE(dot3, nullptr);
  dot3->Click();
  EXPECT_EQ(Order(), "item0,item1,item2,item3,item4");
  EXPECT_EQ(Now(), "item3");
  Seconds(0.6);
  // With the first order restored item3 is the fourth child again, so its target is 300 - 1200 =
  // -900.
  EXPECT_NEAR(X(), 300 - 300 * 4, 1e-3f);
}

TEST_F(CarouselTest, DotsFollowTheItemWithTheirAnimations) {
  Build({}, 2, 0.5f);
  Start();
  Seconds(0.6);
  TipNode* d0 = DotFor(items[0]);
  TipNode* d1 = DotFor(items[1]);
  EXPECT_TRUE(d0->selImg->ActiveSelf());
  EXPECT_FALSE(d0->unselImg->ActiveSelf());
  EXPECT_FALSE(d1->selImg->ActiveSelf());
  EXPECT_TRUE(d1->unselImg->ActiveSelf());
  // Now at 2.1 s, inside the animation that runs from 2 s to 2.5 s.
  Seconds(1.5);  // the swipe to item1
  Frames(3);
  // Mid-animation: the new dot's picture grows, the old one's shrinks but is still shown.
  EXPECT_TRUE(d1->selImg->ActiveSelf());
  EXPECT_LT(d1->selImg->Rect.LocalScale.x, 1);
  EXPECT_TRUE(d0->selImg->ActiveSelf());
  EXPECT_LT(d0->selImg->Rect.LocalScale.x, 1);
  // Past the end of the animation: the old dot's selected picture is switched off only after it
  // has shrunk to 0.
  Seconds(0.6);
  EXPECT_EQ(d1->selImg->Rect.LocalScale.x, 1);
  EXPECT_FALSE(d0->selImg->ActiveSelf());
  EXPECT_EQ(d0->selImg->Rect.LocalScale.x, 0);
  EXPECT_TRUE(d0->unselImg->ActiveSelf());
  EXPECT_FALSE(d1->unselImg->ActiveSelf());
}

TEST_F(CarouselTest, TimersFollowThePointerAndTheObjectsActivity) {
  Build({}, 2);
  Start();
  EXPECT_TRUE(swiper->IsInvoking("startAutoSwipe"));
  Layout();
  // The pointer over the view stops the timer and lets the scroll view take input; leaving it does
  // the reverse.
  MoveTo(view->Rect.ScreenCenter());
  EXPECT_FALSE(swiper->IsInvoking("startAutoSwipe"));
  EXPECT_TRUE(swiper->scrollrect->GetInputEnabled());
  Seconds(5);
  EXPECT_EQ(Now(), "item0");  // no swipe while the pointer is over it
  MoveTo({5, 5});
  EXPECT_FALSE(swiper->scrollrect->GetInputEnabled());
  EXPECT_TRUE(swiper->IsInvoking("startAutoSwipe"));
  // The timer starts afresh when the pointer leaves, so 2.1 s holds one swipe and not two.
  Seconds(2.1);
  EXPECT_EQ(Now(), "item1");
  // This comes while the move to item1 is still under way. The next swipe after switching on again
  // must still go on to item2.
  view->SetActive(false);
  EXPECT_FALSE(swiper->IsInvoking("startAutoSwipe"));
  Seconds(5);
  view->SetActive(true);
  EXPECT_TRUE(swiper->IsInvoking("startAutoSwipe"));
  Seconds(2.1);
  EXPECT_EQ(Now(), "item2");
}

TEST_F(CarouselTest, NoAutoSwipeWhenSwitchedOff) {
  Build({}, 2);
  // Set before Start, as the timer is already running after the first frame.
  swiper->enbaleAuto = false;
  Start();
  Seconds(5);
  EXPECT_EQ(Now(), "item0");
  // Without a name this asks for any timer at all.
  EXPECT_FALSE(swiper->IsInvoking());
}

TEST_F(CarouselTest, BottomToTopMovesUpAndRecycles) {
  Build({.dir = SwipeDir::BottomToTop, .items = 4, .view = {300, 200}, .item = {300, 200}}, 2);
  Start();
  EXPECT_EQ(Now(), "item0");
  EXPECT_EQ(Y(), 0);
  Seconds(2.6);
  EXPECT_EQ(Now(), "item1");
  // Here (200 + 0) * 2 + 0 - 200 = 200 for k = 1.
  EXPECT_EQ(Y(), 200);  // (h + S)(k + 1) + T - H
  Seconds(2.6);
  EXPECT_EQ(Order(), "item1,item2,item3,item0");
  EXPECT_EQ(Now(), "item2");
  // item0 went to the end, so item2 is the second child and the target is the same as before.
  EXPECT_EQ(Y(), 200);
}

TEST_F(CarouselTest, LeftToRightStartsAtTheLastItemAndWalksBack) {
  Build({.dir = SwipeDir::LeftToRight, .items = 4}, 2);
  Start();
  // Leaves time for a starting move to the last item, at 300 - 300 * 4 = -900.
  Seconds(0.6);
  EXPECT_EQ(Now(), "item3");
  EXPECT_EQ(X(), -900);
  Seconds(2);
  EXPECT_EQ(Now(), "item2");
  // One item back: 300 - 300 * 3 = -600. The swipe began at 2 s and the clock is now at 2.6 s.
  EXPECT_EQ(X(), -600);
}

}  // namespace
