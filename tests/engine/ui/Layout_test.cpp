// Layout: rect placement from anchors, pivot, position, size, rotation and scale on scaled
// canvases; row, column and grid groups; content size fitting.
#include <gtest/gtest.h>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasure.h"
#include "tests/support/UiTest.h"

using namespace engine;

namespace {

// Places rects, rows, columns and grids on a canvas and compares the results with positions worked
// out by hand. Tests set up anchors, groups and fitters first and then call Layout(), which
// computes the sizes and corners they read; a later change needs another Layout() before it shows.
// Screen corners are in pixels with y down, while anchored positions have y up, which is why
// positions below a group's top edge are negative. This helper compares two points axis by axis
// and names the failing axis.
void ExpectNear(Vec2 a, Vec2 b, const std::string& what, float eps = 0.01f) {
  EXPECT_NEAR(a.x, b.x, eps) << what << " x";
  EXPECT_NEAR(a.y, b.y, eps) << what << " y";
}

struct ScalerCase {
  const char* name;
  Vec2 reference;
  // 0 takes the scale from the screen's width and 1 from its height. A 1080 x 2340 screen with an
  // 1100-wide reference and match 0 gives 1080 / 1100.
  float match;
  int screenW, screenH;
  // Expected screen pixels per canvas unit.
  float scale;
};

class ScalerTest : public uitest::UiTest, public ::testing::WithParamInterface<ScalerCase> {};

// Checks the scale in two ways: read from the canvas, and through the pixels where a button fixed
// to the top-left corner ends up.
TEST_P(ScalerTest, CanvasScaleAndTopLeftButton) {
  const ScalerCase& c = GetParam();
  Screen::SetResolution(c.screenW, c.screenH);
  // A wide resolution also needs a landscape orientation; the width check after Layout() stops the
  // test if the screen did not end up with the size of the case.
  if (c.screenW > c.screenH) Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
  GameObject* canvas = MakeCanvas(c.reference, c.match);
  // The back button of every page: 120 x 120 at 48 units from the top-left corner.
  GameObject* back = MakeRect("Back", canvas, {48, -48}, {120, 120}, {0, 1}, {0, 1}, {0, 1});
  Layout();
  ASSERT_EQ(Screen::Width(), c.screenW);
  Canvas* cv = canvas->GetComponent<Canvas>();
  EXPECT_NEAR(cv->ScaleFactor(), c.scale, 1e-3f);
  // The canvas measures the screen in its own units. On 550 x 812 at scale 0.5 it is still 1100 x
  // 1624, while on 1080 x 2340 it stays 1100 wide but grows to about 2383 high.
  ExpectNear(cv->Size(), {c.screenW / c.scale, c.screenH / c.scale}, "canvas size", 0.5f);
  // Corner 1 is the upper left and corner 3 the lower right. The button runs from 48 to 48 + 120 =
  // 168 units on both axes, so at scale 0.5 it covers pixels 24 to 84.
  ExpectNear(back->Rect.WorldCorners[1], {48 * c.scale, 48 * c.scale}, "upper-left");
  ExpectNear(back->Rect.WorldCorners[3], {168 * c.scale, 168 * c.scale}, "lower-right");
}

// The cases pair both kinds of reference with screens of the same shape, a longer shape and the
// opposite orientation. The last lambda names each test after its case, so case names must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Scaler, ScalerTest,
    ::testing::Values(
        ScalerCase{"portrait_reference_on_its_size", {1100, 1624}, 0, 1100, 1624, 1},
        ScalerCase{"portrait_reference_half_size", {1100, 1624}, 0, 550, 812, 0.5f},
        ScalerCase{"portrait_reference_on_wide_phone", {1100, 1624}, 0, 1080, 2340, 1080 / 1100.f},
        ScalerCase{"portrait_reference_on_landscape", {1100, 1624}, 0, 1624, 1100, 1624 / 1100.f},
        ScalerCase{"landscape_reference_on_its_size", {2048, 1536}, 1, 2048, 1536, 1},
        ScalerCase{"landscape_reference_on_small", {2048, 1536}, 1, 1024, 768, 0.5f},
        ScalerCase{"landscape_reference_on_wide", {2048, 1536}, 1, 2340, 1080, 1080 / 1536.f},
        ScalerCase{"landscape_reference_on_portrait", {2048, 1536}, 1, 1100, 1624, 1624 / 1536.f}),
    [](const auto& info) { return std::string(info.param.name); });

struct RectCase {
  const char* name;
  // The size is added to the span between the anchors. With anchors at one point it is the plain
  // size; stretched over the whole canvas, {-40, -60} gives 1100 - 40 = 1060 by 1624 - 60 = 1564.
  Vec2 anchorMin, anchorMax, pivot, position, size;
  float rotation;
  Vec2 scale;
  // Corners keep their place in the rect's own frame, not on screen. Mirrored in x, the lower-left
  // corner of the 100-wide centred rect is drawn at x 600 and the upper-right one at 500.
  Vec2 lowerLeft, upperRight;  // screen pixels of corners 0 and 2
  // Size before scale: the case scaled twice still reports 100 x 50 although its corners span 200
  // x 100.
  Vec2 rectSize;
};

class RectTest : public uitest::UiTest, public ::testing::WithParamInterface<RectCase> {};

// Corners 0 and 2 together show position, rotation and mirroring. Turned 90 degrees
// counter-clockwise about a lower-left pivot at (550, 812), the upper-right corner goes 100 left
// and 100 up, to (450, 712).
TEST_P(RectTest, Corners) {
  const RectCase& c = GetParam();
  GameObject* canvas = MakeCanvas();
  GameObject* g = MakeRect("R", canvas, c.position, c.size, c.anchorMin, c.anchorMax, c.pivot);
  // Rotation and scale are set before Layout(), since the corners are read from what it computes.
  g->Rect.LocalRotation = c.rotation;
  g->Rect.LocalScale = c.scale;
  Layout();
  ExpectNear(g->Rect.WorldCorners[0], c.lowerLeft, "corner 0");
  ExpectNear(g->Rect.WorldCorners[2], c.upperRight, "corner 2");
  ExpectNear({g->Rect.Width(), g->Rect.Height()}, c.rectSize, "size");
}

// Screen 1100 x 1624 at scale 1: canvas point (x, y) is screen (x, 1624 - y).
INSTANTIATE_TEST_SUITE_P(Anchors, RectTest,
                         ::testing::Values(RectCase{"centre",
                                                    {.5f, .5f},
                                                    {.5f, .5f},
                                                    {.5f, .5f},
                                                    {0, 0},
                                                    {100, 100},
                                                    0,
                                                    {1, 1},
                                                    {500, 862},
                                                    {600, 762},
                                                    {100, 100}},
                                           RectCase{"stretch_with_offsets",
                                                    {0, 0},
                                                    {1, 1},
                                                    {.5f, .5f},
                                                    {-10, -10},
                                                    {-40, -60},
                                                    0,
                                                    {1, 1},
                                                    {10, 1604},
                                                    {1070, 40},
                                                    {1060, 1564}},
                                           RectCase{"top_left_pivot_top_left",
                                                    {0, 1},
                                                    {0, 1},
                                                    {0, 1},
                                                    {48, -48},
                                                    {120, 120},
                                                    0,
                                                    {1, 1},
                                                    {48, 168},
                                                    {168, 48},
                                                    {120, 120}},
                                           RectCase{"bottom_right_pivot_bottom_right",
                                                    {1, 0},
                                                    {1, 0},
                                                    {1, 0},
                                                    {-48, 48},
                                                    {200, 100},
                                                    0,
                                                    {1, 1},
                                                    {852, 1576},
                                                    {1052, 1476},
                                                    {200, 100}},
                                           RectCase{"stretch_top_band",
                                                    {0, 1},
                                                    {1, 1},
                                                    {.5f, 1},
                                                    {0, 0},
                                                    {0, 200},
                                                    0,
                                                    {1, 1},
                                                    {0, 200},
                                                    {1100, 0},
                                                    {1100, 200}},
                                           RectCase{"rotated_90_about_lower_left_pivot",
                                                    {.5f, .5f},
                                                    {.5f, .5f},
                                                    {0, 0},
                                                    {0, 0},
                                                    {100, 100},
                                                    90,
                                                    {1, 1},
                                                    {550, 812},
                                                    {450, 712},
                                                    {100, 100}},
                                           RectCase{"mirrored_x",
                                                    {.5f, .5f},
                                                    {.5f, .5f},
                                                    {.5f, .5f},
                                                    {0, 0},
                                                    {100, 100},
                                                    0,
                                                    {-1, 1},
                                                    {600, 862},
                                                    {500, 762},
                                                    {100, 100}},
                                           RectCase{"scaled_twice_about_centre",
                                                    {.5f, .5f},
                                                    {.5f, .5f},
                                                    {.5f, .5f},
                                                    {10, 0},
                                                    {100, 50},
                                                    0,
                                                    {2, 2},
                                                    {460, 862},
                                                    {660, 762},
                                                    {100, 50}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Shares a ready-made row or column between the group tests. Tests that build their own canvas and
// groups do not use it.
class GroupTest : public uitest::UiTest {
 protected:
  // Makes a centred group on a new canvas, stores its layout component in the group field and
  // returns the object that children go under.
  GameObject* Row(bool vertical, Vec2 size = {600, 200}) {
    GameObject* canvas = MakeCanvas();
    GameObject* p = MakeRect("Group", canvas, {0, 0}, size);
    HorizontalOrVerticalLayoutGroup* g;
    if (vertical)
      g = p->AddComponent<VerticalLayoutGroup>();
    else
      g = p->AddComponent<HorizontalLayoutGroup>();
    // Padding differs by axis so that a mix-up shows. The default 600 x 200 group keeps 580 x 160
    // for its children.
    g->PaddingLeft = g->PaddingRight = 10;
    g->PaddingTop = g->PaddingBottom = 20;
    g->Spacing = 10;
    group = g;
    return p;
  }
  // Null until Row() has run, so a test must call Row() before using it. The component belongs to
  // the object Row() returns.
  HorizontalOrVerticalLayoutGroup* group = nullptr;
};

TEST_F(GroupTest, RowKeepsChildSizesAndAligns) {
  GameObject* p = Row(false);
  GameObject* a = MakeRect("A", p, {0, 0}, {100, 50});
  GameObject* b = MakeRect("B", p, {0, 0}, {100, 50});
  GameObject* hidden = MakeRect("Hidden", p, {0, 0}, {100, 50});
  // It sits between B and C: if it took up space, C would land at 390 instead of 280.
  hidden->SetActive(false);
  GameObject* c = MakeRect("C", p, {0, 0}, {100, 50});
  Layout();
  // Upper-left: from the padding, one after the other with the spacing; hidden ones skipped.
  ExpectNear(a->Rect.AnchoredPosition, {60, -45}, "A");
  ExpectNear(b->Rect.AnchoredPosition, {170, -45}, "B");
  ExpectNear(c->Rect.AnchoredPosition, {280, -45}, "C");
  group->ChildAlignment = TextAnchor::MiddleCenter;
  Layout();
  // 320 of 580 used: the row starts 130 further; 50 of 160 high: 55 down.
  ExpectNear(a->Rect.AnchoredPosition, {190, -100}, "A centred");
  // The preferred size is the content plus padding: 320 + 20 wide and 50 + 40 high, whatever size
  // the group has now.
  ExpectNear(group->PreferredSizeOf(*p), {340, 90}, "preferred");
}

TEST_F(GroupTest, ControlledWidthsShareTheSpaceByFlexibleWeight) {
  GameObject* p = Row(false);
  GameObject* a = MakeRect("A", p);
  GameObject* b = MakeRect("B", p);
  auto* ea = a->AddComponent<LayoutElement>();
  auto* eb = b->AddComponent<LayoutElement>();
  // Preferred widths are handed out first, and the weights share only what is left. A gets 100 +
  // 370 / 4 = 192.5 and B gets 100 + 277.5 = 377.5.
  ea->PreferredWidth = eb->PreferredWidth = 100;
  ea->FlexibleWidth = 1;
  eb->FlexibleWidth = 3;
  group->ChildControlWidth = true;
  group->ChildControlHeight = true;
  // The children have no preferred height here, so they get their height from the expansion: 200 -
  // 40 of padding = 160.
  group->ChildForceExpandHeight = true;
  Layout();
  // 580 - 210 = 370 to share, a quarter and three quarters.
  EXPECT_NEAR(a->Rect.Width(), 192.5f, 0.01f);
  EXPECT_NEAR(b->Rect.Width(), 377.5f, 0.01f);
  EXPECT_NEAR(a->Rect.Height(), 160, 0.01f);
  // Compares left edges in canvas space, which does not depend on the children's anchors or
  // pivots. B starts after the left padding, A's width and one spacing, 212.5 from the group's
  // edge.
  EXPECT_NEAR(b->Rect.LocalToCanvas.Apply({b->Rect.LocalRect.x, 0}).x -
                  p->Rect.LocalToCanvas.Apply({p->Rect.LocalRect.x, 0}).x,
              10 + 192.5f + 10, 0.01f);
}

// No child has a flexible weight, so forced expansion must treat them alike.
TEST_F(GroupTest, ForceExpandWithoutFlexibleSplitsEvenly) {
  GameObject* p = Row(true, {200, 620});
  GameObject* a = MakeRect("A", p, {0, 0}, {50, 50});
  GameObject* b = MakeRect("B", p, {0, 0}, {50, 50});
  group->ChildControlHeight = true;
  group->ChildForceExpandHeight = true;
  Layout();
  // 620 - 40 padding - 10 spacing = 570, half each.
  EXPECT_NEAR(a->Rect.Height(), 285, 0.01f);
  // B's centre lies below the top padding, A's full height, the spacing and half of its own
  // height: 457.5 down.
  EXPECT_NEAR(b->Rect.AnchoredPosition.y, -(20 + 285 + 10 + 142.5f), 0.01f);
  EXPECT_NEAR(a->Rect.Width(), 50, 0.01f);  // the cross axis is not controlled
}

// The later child comes first from the top. Anchored y grows upwards, so the greater value is the
// higher place, and a value below zero is still under the group's top edge.
TEST_F(GroupTest, ReverseArrangementRunsFromTheEnd) {
  GameObject* p = Row(true);
  GameObject* a = MakeRect("A", p, {0, 0}, {50, 40});
  GameObject* b = MakeRect("B", p, {0, 0}, {50, 40});
  group->ReverseArrangement = true;
  Layout();
  EXPECT_LT(b->Rect.AnchoredPosition.y, 0);
  EXPECT_GT(b->Rect.AnchoredPosition.y, a->Rect.AnchoredPosition.y);
}

struct GridCase {
  const char* name;
  GridConstraint constraint;
  // How many cells are made; the fixed row or column count is 2 in every case and set in the test.
  int count;
  GridCorner corner;
  GridAxis axis;
  // Zero-based index of the cell that is checked, in the order the cells were added.
  int child;
  Vec2 topLeft;  // from the group's top-left corner, y down
};

class GridTest : public uitest::UiTest, public ::testing::WithParamInterface<GridCase> {};

// Fills a 500 x 500 grid and checks one cell. Cells of 100 with a spacing of 10 start 110 apart,
// so expected corners are multiples of 110.
TEST_P(GridTest, CellPlace) {
  const GridCase& c = GetParam();
  GameObject* canvas = MakeCanvas();
  GameObject* p = MakeRect("Grid", canvas, {0, 0}, {500, 500});
  auto* grid = p->AddComponent<GridLayoutGroup>();
  grid->CellSize = {100, 100};
  grid->Spacing = {10, 10};
  grid->Constraint = c.constraint;
  // Set for the flexible case too, where it must have no effect: that grid fits four columns, not
  // two.
  grid->ConstraintCount = 2;
  grid->StartCorner = c.corner;
  grid->StartAxis = c.axis;
  std::vector<GameObject*> kids;
  // The children start at 7 x 7, so a width of 100 afterwards proves that the grid resized them.
  for (int i = 0; i < c.count; ++i) kids.push_back(MakeRect("Cell", p, {0, 0}, {7, 7}));
  Layout();
  GameObject* k = kids[static_cast<size_t>(c.child)];
  EXPECT_NEAR(k->Rect.Width(), 100, 0.01f);
  // The case gives the cell's top-left corner with y down; adding half a cell and negating y turns
  // it into the anchored position of its centre.
  ExpectNear(k->Rect.AnchoredPosition, {c.topLeft.x + 50, -(c.topLeft.y + 50)}, c.name);
}

// Child 5 lies in row 1, column 1 with four columns, in row 2, column 1 with two, and in row 1,
// column 2 when two rows make three columns. From the lower right, child 0 takes the last place of
// a block two wide and three high, which itself stays at the group's upper left. Filling columns
// first with two rows puts child 3 in column 1, row 1.
INSTANTIATE_TEST_SUITE_P(Cells, GridTest,
                         ::testing::Values(
                             // (500 + 10) / 110: four columns fit.
                             GridCase{"flexible_fills_rows",
                                      GridConstraint::Flexible,
                                      6,
                                      GridCorner::UpperLeft,
                                      GridAxis::Horizontal,
                                      5,
                                      {110, 110}},
                             GridCase{"two_columns",
                                      GridConstraint::FixedColumnCount,
                                      6,
                                      GridCorner::UpperLeft,
                                      GridAxis::Horizontal,
                                      5,
                                      {110, 220}},
                             GridCase{"two_rows",
                                      GridConstraint::FixedRowCount,
                                      6,
                                      GridCorner::UpperLeft,
                                      GridAxis::Horizontal,
                                      5,
                                      {220, 110}},
                             GridCase{"from_lower_right",
                                      GridConstraint::FixedColumnCount,
                                      6,
                                      GridCorner::LowerRight,
                                      GridAxis::Horizontal,
                                      0,
                                      {110, 220}},
                             GridCase{"columns_first",
                                      GridConstraint::FixedRowCount,
                                      6,
                                      GridCorner::UpperLeft,
                                      GridAxis::Vertical,
                                      3,
                                      {110, 110}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GroupTest, FitterSizesContentToItsColumn) {
  GameObject* canvas = MakeCanvas();
  GameObject* content = MakeRect("Content", canvas, {0, 0}, {300, 10}, {0, 1}, {0, 1}, {0, 1});
  auto* column = content->AddComponent<VerticalLayoutGroup>();
  column->PaddingTop = column->PaddingBottom = 10;
  column->Spacing = 5;
  auto* fit = content->AddComponent<ContentSizeFitter>();
  // Only the height is fitted. It starts at 10 and must grow to two paddings of 10, three rows of
  // 50 and two spacings of 5, which is 180.
  fit->VerticalFit = FitMode::PreferredSize;
  for (int i = 0; i < 3; ++i) MakeRect("Row", content, {0, 0}, {300, 50});
  Layout();
  EXPECT_NEAR(content->Rect.Height(), 10 + 150 + 10 + 10, 0.01f);
  EXPECT_NEAR(content->Rect.Width(), 300, 0.01f);  // unconstrained axis untouched
}

// The outer fitter depends on the size the inner one produces, so sizes must be settled from the
// inside out within a single Layout() call. Inner is 100 + 20 + 50 = 170 wide and as high as its
// taller child, 60; outer wraps that one child without adding to it.
TEST_F(GroupTest, NestedFittersSettleInOneLayout) {
  GameObject* canvas = MakeCanvas();
  GameObject* outer = MakeRect("Outer", canvas, {0, 0}, {10, 10});
  outer->AddComponent<VerticalLayoutGroup>()->Spacing = 0;
  auto* fo = outer->AddComponent<ContentSizeFitter>();
  fo->VerticalFit = fo->HorizontalFit = FitMode::PreferredSize;
  GameObject* inner = MakeRect("Inner", outer, {0, 0}, {10, 10});
  inner->AddComponent<HorizontalLayoutGroup>()->Spacing = 20;
  auto* fi = inner->AddComponent<ContentSizeFitter>();
  fi->VerticalFit = fi->HorizontalFit = FitMode::PreferredSize;
  MakeRect("A", inner, {0, 0}, {100, 30});
  MakeRect("B", inner, {0, 0}, {50, 60});
  Layout();
  EXPECT_NEAR(inner->Rect.Width(), 170, 0.01f);
  EXPECT_NEAR(inner->Rect.Height(), 60, 0.01f);
  EXPECT_NEAR(outer->Rect.Width(), 170, 0.01f);
  EXPECT_NEAR(outer->Rect.Height(), 60, 0.01f);
}

TEST_F(GroupTest, FitterSizesTextToWhatItMeasures) {
  GameObject* canvas = MakeCanvas();
  GameObject* label = MakeRect("Label", canvas, {0, 0}, {10, 10});
  auto* text = label->AddComponent<Text>();
  text->SetText("开始测试");
  text->FontSize = 44;
  // Without wrapping the text stays on one line, so the 10-unit starting width cannot limit the
  // measured one.
  text->Wrap = false;
  auto* fit = label->AddComponent<ContentSizeFitter>();
  fit->HorizontalFit = fit->VerticalFit = FitMode::PreferredSize;
  Layout();
  Vec2 m = TextMeasure::Measure("开始测试", 44, 0, true);
  // A zero measure would let the size checks pass without any text having been measured.
  ASSERT_GT(m.x, 0);
  EXPECT_NEAR(label->Rect.Width(), m.x, 0.01f);
  EXPECT_NEAR(label->Rect.Height(), m.y, 0.01f);
  // New text must be measured again by the next Layout(). Twice the characters should be about
  // twice as wide, and 1.5 leaves room for differences in measuring.
  text->SetText("开始测试开始测试");
  Layout();
  EXPECT_GT(label->Rect.Width(), m.x * 1.5f);
}

TEST_F(GroupTest, IgnoreLayoutTakesAChildOut) {
  GameObject* p = Row(false);
  GameObject* a = MakeRect("A", p, {0, 0}, {100, 50});
  // Its y of 44 lies above the group's top edge, where this row would not place a child, so an
  // unchanged position shows that the group left it alone.
  GameObject* free = MakeRect("Free", p, {33, 44}, {100, 50});
  free->AddComponent<LayoutElement>()->IgnoreLayout = true;
  GameObject* b = MakeRect("B", p, {0, 0}, {100, 50});
  Layout();
  ExpectNear(free->Rect.AnchoredPosition, {33, 44}, "free");
  // 170 is the second place in the row. Had the free child counted, B would be third, at 280.
  ExpectNear(b->Rect.AnchoredPosition, {170, -45}, "B follows A");
  (void)a;
}

}  // namespace
