// The draw collector: what is drawn, in which order, with which clips, and only when asked in
// headless runs.
#include <gtest/gtest.h>

#include "BackendFixture.h"
#include "engine/backend/Renderer.h"
#include "engine/platform/Screen.h"
#include "engine/ui/DrawCollector.h"
#include "engine/ui/UILayout.h"

namespace lumi_test {
namespace {

using namespace engine;

const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

// Counts its Draw calls.
class CountingPanel : public ColorPanel {
 public:
  int Draws = 0;
  void Draw(DrawList& list) override {
    ++Draws;
    ColorPanel::Draw(list);
  }
};

class CollectorTest : public BackendTest {
 protected:
  GameObject* RootCanvas(const std::string& name, int sortOrder) {
    GameObject* root = _engine->CreateObject(name);
    root->AddComponent<Canvas>()->SortOrder = sortOrder;
    return root;
  }
  // Covers the whole 1100 x 1624 screen, so panels made this way hide each other and a pixel shows
  // the one drawn last.
  GameObject* FullPanel(const std::string& name, GameObject* parent, Color c) {
    return AddPanel(name, parent, {0, 0}, {1100, 1624}, c);
  }
  // Colours of the quads in the last collected list, in order.
  std::vector<Color> QuadColours() {
    // Clip commands are passed over, so the result tells the drawing order but not where clips
    // begin and end.
    std::vector<Color> out;
    for (auto& cmd : _backend->LastDrawList().Commands)
      if (auto* q = std::get_if<DrawQuad>(&cmd)) out.push_back(q->Tint);
    return out;
  }
};

TEST_F(CollectorTest, CanvasesDrawBySortOrderThenSceneOrder) {
  FullPanel("Red", RootCanvas("Top", 5), kRed);
  FullPanel("Green", RootCanvas("Bottom", 0), kGreen);
  FullPanel("Blue", RootCanvas("AlsoBottom", 0), kBlue);  // same order: later root on top
  // `_canvas` (order 0, first root) holds nothing.
  SurfacePtr s = Shot();
  // Red's canvas was created before the other two but has order 5, so it comes last. Green and
  // blue tie at 0 and keep the order in which their roots were created.
  EXPECT_EQ(QuadColours(), (std::vector<Color>{kGreen, kBlue, kRed}));
  EXPECT_TRUE(PixelAt(s.get(), 550, 812).Near(kRed));
}

TEST_F(CollectorTest, NestedCanvasWithItsOwnOrderSortsAmongTheRoots) {
  GameObject* a = RootCanvas("A", 0);
  FullPanel("UnderA", a, kRed);
  GameObject* nested = _engine->CreateObject("Nested", a);
  // Order 10 takes this canvas out of its parent's place in the sequence. Order 0 gives the red of
  // UnderA and the red of InPlace, order 1 the green of B, and order 10 the blue popup, although
  // the popup was created before both InPlace and B.
  nested->AddComponent<Canvas>()->SortOrder = 10;
  AddPanel("Popup", nested, {0, 0}, {200, 200}, kBlue);
  GameObject* same = _engine->CreateObject("Same", a);
  same->AddComponent<Canvas>()->SortOrder = 0;  // same order: drawn in place
  AddPanel("InPlace", same, {300, 0}, {100, 100}, kRed);
  FullPanel("Later", RootCanvas("B", 1), kGreen);
  Shot();
  EXPECT_EQ(QuadColours(), (std::vector<Color>{kRed, kRed, kGreen, kBlue}));
}

TEST_F(CollectorTest, ClipsWrapTheChildrenOfTheirObject) {
  GameObject* parent = AddPanel("Parent", _canvas, {0, 0}, {400, 400}, kRed);
  parent->AddComponent<FixedClip>()->Area = {10, 20, 30, 40};
  AddPanel("Child", parent, {0, 0}, {100, 100}, kGreen);
  AddPanel("Sibling", _canvas, {0, 0}, {100, 100}, kBlue);
  // Collect is called directly here, without Shot, so the layout has to be run by hand; objects
  // that are not laid out are left out of the list.
  UILayout::LayoutAll();
  const DrawList& list = _backend->Collect();
  // Parent quad, push, child quad, pop, sibling quad.
  ASSERT_EQ(list.Commands.size(), 5u);
  EXPECT_EQ(std::get<DrawQuad>(list.Commands[0]).Tint, kRed) << "the parent itself is not clipped";
  ASSERT_TRUE(std::holds_alternative<PushClip>(list.Commands[1]));
  EXPECT_EQ(std::get<PushClip>(list.Commands[1]).ScreenRect, (Rect{10, 20, 30, 40}));
  EXPECT_EQ(std::get<DrawQuad>(list.Commands[2]).Tint, kGreen);
  EXPECT_TRUE(std::holds_alternative<PopClip>(list.Commands[3]));
  EXPECT_EQ(std::get<DrawQuad>(list.Commands[4]).Tint, kBlue);

  parent->GetComponent<FixedClip>()->SetEnabled(false);  // a disabled clip does not clip
  _backend->Collect();
  // Both counts are 3: the three quads are still there, and no push or pop is left around the
  // child.
  EXPECT_EQ(QuadColours().size(), 3u);
  EXPECT_EQ(_backend->LastDrawList().Commands.size(), 3u);
}

TEST_F(CollectorTest, HeadlessFramesCollectNothingUntilAsked) {
  // The object now carries two graphics: the red ColorPanel from AddPanel and this counting one.
  // That is why one object yields two quads below, red then green, in the order the components
  // were added.
  auto* panel = AddPanel("P", _canvas, {0, 0}, {100, 100}, kRed)->AddComponent<CountingPanel>();
  panel->Tint = kGreen;
  for (int i = 0; i < 5; ++i) _engine->Frame();
  EXPECT_EQ(panel->Draws, 0);
  EXPECT_TRUE(_backend->LastDrawList().Commands.empty());
  EXPECT_EQ(_backend->Offscreen().Stats().QuadsDrawn, 0u);
  Shot();
  // Exactly one: taking a shot collects once, and the five frames before it added nothing.
  EXPECT_EQ(panel->Draws, 1);
  EXPECT_EQ(QuadColours(), (std::vector<Color>{kRed, kGreen}));
}

TEST_F(CollectorTest, ObjectsNotYetLaidOutAndInactiveSubtreesAreSkipped) {
  GameObject* box = AddPanel("Box", _canvas, {0, 0}, {100, 100}, kRed);
  GameObject* off = AddPanel("Off", _canvas, {0, 0}, {100, 100}, kGreen);
  AddPanel("UnderOff", off, {0, 0}, {10, 10}, kBlue);
  // UnderOff stays active itself but goes with its parent, which leaves Box as the only quad.
  off->SetActive(false);
  // A collector of the test's own, so that it can run before any layout; Shot would lay out first.
  DrawCollector collector;
  DrawList list;
  collector.Collect(list);
  EXPECT_TRUE(list.Commands.empty()) << "nothing is laid out yet";
  UILayout::LayoutAll();
  collector.Collect(list);
  ASSERT_EQ(list.Commands.size(), 1u);
  EXPECT_EQ(collector.VisitedObjects(), 2u) << "canvas and box; the inactive subtree is not walked";
  (void)box;
}

}  // namespace
}  // namespace lumi_test
