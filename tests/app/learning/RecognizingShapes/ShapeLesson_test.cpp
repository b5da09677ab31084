// The shape lesson played headless in its package scene with its generated media: a button for
// every shape (reused, hidden or copied), a tap that plays a shape and marks it, one voice at a
// time, loop play in order, the detail panel with previous and next wrapping and listed once on
// the popup stack, and shapes that lack their clips.
#include <gtest/gtest.h>

#include "app/framework/model/request/SetActiveRequest.h"
#include "app/learning/RecognizingShapes/RecognizingShapesAnalysis.h"
#include "app/learning/RecognizingShapes/RecognizingShapesBtnItem.h"
#include "app/learning/RecognizingShapes/RecognizingShapesCtr.h"
#include "tests/app/learning/LessonBrowser/LessonSceneFixture.h"

namespace {

const std::string kPanel = "Canvas/AnalysisPanel";

class ShapeLessonTest : public lessontest::LessonSceneFixture {
 protected:
  void SetUp() override { Load("RecognizingShapes"); }
  RecognizingShapesCtr* Ctr() { return RecognizingShapesCtr::Instance.Get(); }
  RecognizingShapesAnalysis* Panel() {
    return driver.Find(kPanel)->GetComponent<RecognizingShapesAnalysis>();
  }
  RecognizingShapesBtnItem* Button(int i) { return Ctr()->ButtonAt(i); }
  std::string PathOf(int i) { return Button(i)->Owner()->Path(); }
  int ActiveButtons() {
    int n = 0;
    for (auto* b : driver.Find("Canvas/MainPanel/Shapes")->Children()) n += b->ActiveSelf() ? 1 : 0;
    return n;
  }
  // The index of the only marked button, -1 for none, -2 for more than one.
  int Marked() {
    int found = -1;
    for (int i = 0; i < Ctr()->ShapeCount(); ++i)
      if (Button(i) && Button(i)->IsMarked()) found = found == -1 ? i : -2;
    return found;
  }
  const engine::Sprite* Shown() { return Panel()->PanelViewImage->Sprite.get(); }
};

TEST_F(ShapeLessonTest, EveryShapeHasItsButtonReusedHiddenOrCopied) {
  ASSERT_TRUE(Ctr());
  const std::vector<YunMu> all = Ctr()->Data.YunMuList;
  ASSERT_EQ(all.size(), 8u);
  struct Case {
    const char* name;
    int shapes;
    int children;  // children of Content afterwards
    int active;
  };
  // Run in this order on one scene: the scene first holds no buttons, then 8, then 3 shown...
  const Case cases[] = {{"as loaded: one copy per shape", 8, 8, 8},
                        {"fewer shapes hide the surplus", 3, 8, 3},
                        {"more shapes than buttons copy the template", 10, 10, 10},
                        {"no shapes hide every button", 0, 10, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ctr()->Data.YunMuList.clear();
    for (int i = 0; i < c.shapes; ++i) Ctr()->Data.YunMuList.push_back(all[i % all.size()]);
    Ctr()->InitView();
    auto* content = driver.Find("Canvas/MainPanel/Shapes");
    EXPECT_EQ(content->ChildCount(), c.children);
    EXPECT_EQ(ActiveButtons(), c.active);
    for (int i = 0; i < c.shapes; ++i) {
      EXPECT_EQ(Button(i)->Index(), i);
      EXPECT_EQ(Button(i)->Image->Sprite, all[i % all.size()].OutSideSprite);
    }
  }
  EXPECT_EQ(driver.Find("Canvas/MainPanel/Shapes")->Child(9)->Name(), "ShapeButton9");
}

TEST_F(ShapeLessonTest, ATapPlaysOneShapeAtATimeAndMarksItForItsClip) {
  Shot("shapes_grid.png");
  Tap(PathOf(0) + "/Picture");
  driver.RunFrames(1);
  EXPECT_EQ(Marked(), 0);
  EXPECT_EQ(Playing(), std::vector<std::string>{PathOf(0)});
  // The next tap silences the first button before its own sound starts: never two voices.
  Tap(PathOf(3) + "/Picture");
  driver.RunFrames(1);
  EXPECT_EQ(Marked(), 3);
  EXPECT_EQ(Playing(), std::vector<std::string>{PathOf(3)});
  double length = Ctr()->Data.YunMuList[3].Clips[0]->Length();
  driver.Advance(length + 0.1);
  EXPECT_EQ(Marked(), -1);
  EXPECT_TRUE(Playing().empty());
}

TEST_F(ShapeLessonTest, LoopPlayGoesThroughTheShapesInOrderAndRoundAgain) {
  Tap("Canvas/MainPanel/LoopToggle");
  driver.RunFrames(1);
  ASSERT_TRUE(Ctr()->IsLoopPlaying());
  // Each shape is marked for its clip's length, with no pause, then the next.
  std::vector<int> order;
  double total = 0;
  for (const YunMu& s : Ctr()->Data.YunMuList) total += s.Clips[0]->Length();
  for (double t = 0; t < total + 1.0; t += engine::Driver::kStep) {
    driver.RunFrames(1);
    int m = Marked();
    ASSERT_NE(m, -2) << "two shapes marked at once";
    if (m >= 0 && (order.empty() || order.back() != m)) order.push_back(m);
    EXPECT_LE(Playing().size(), 1u);
  }
  ASSERT_GE(order.size(), 9u);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(order[i], i);
  EXPECT_EQ(order[8], 0) << "after the last shape the loop starts again";
  // A tap during loop play ends it and plays the tapped shape.
  Tap(PathOf(5) + "/Picture");
  driver.RunFrames(1);
  EXPECT_FALSE(Ctr()->GetIsLoop());
  EXPECT_FALSE(Ctr()->IsLoopPlaying());
  EXPECT_EQ(Marked(), 5);
}

TEST_F(ShapeLessonTest, DetailPanelWalksTheShapesWithWrapAroundAndOneVoice) {
  // Opened while loop play runs: the switch goes off and the mark is cleared.
  Tap("Canvas/MainPanel/LoopToggle");
  driver.RunFrames(2);
  Tap(PathOf(7) + "/DetailBtn");
  driver.RunFrames(1);
  EXPECT_FALSE(Ctr()->GetIsLoop());
  EXPECT_FALSE(Ctr()->IsLoopPlaying());
  EXPECT_EQ(Marked(), -1);
  EXPECT_TRUE(Playing().empty());
  EXPECT_TRUE(Active(kPanel));
  EXPECT_EQ(Ctr()->CurIndex, 7);
  EXPECT_EQ(Shown(), Ctr()->Data.YunMuList[7].InSideSprite.get());
  Tap(kPanel + "/PlayBtn");
  driver.RunFrames(1);
  EXPECT_EQ(Playing(), std::vector<std::string>{kPanel});
  EXPECT_EQ(Panel()->Source->Clip(), Ctr()->Data.YunMuList[7].Clips[1]);
  Shot("shapes_detail.png");
  struct Step {
    const char* button;
    int index;
  };
  // Next on the last shape shows shape 0; previous on shape 0 shows the last.
  for (Step s : {Step{"NextBtn", 0}, Step{"NextBtn", 1}, Step{"PrevBtn", 0}, Step{"PrevBtn", 7}}) {
    SCOPED_TRACE(s.button);
    Tap(kPanel + "/" + s.button);
    EXPECT_EQ(Ctr()->CurIndex, s.index);
    EXPECT_EQ(Shown(), Ctr()->Data.YunMuList[s.index].InSideSprite.get());
    EXPECT_TRUE(Playing().empty()) << "a page change stops the sound";
  }
  Tap(kPanel + "/Back");
  EXPECT_FALSE(Active(kPanel));
}

TEST_F(ShapeLessonTest, PageChangesListThePanelOnceSoOneBackKeyClosesIt) {
  auto* stackObj = driver.GetEngine().CreateObject("PopupStack");
  auto* stack = stackObj->AddComponent<SetActiveRequest>();
  driver.RunFrames(1);
  ASSERT_EQ(SetActiveRequest::Instance.Get(), stack);
  Tap(PathOf(2) + "/DetailBtn");
  Tap(kPanel + "/NextBtn");
  Tap(kPanel + "/NextBtn");
  Tap(kPanel + "/PrevBtn");
  EXPECT_EQ(stack->Objects(), std::vector<engine::GameObject*>{driver.Find(kPanel)});
  driver.PressBack();
  driver.RunFrames(1);
  EXPECT_FALSE(Active(kPanel));
  EXPECT_TRUE(stack->Objects().empty());
  // The panel's own back button closes it through the stack as well.
  Tap(PathOf(1) + "/DetailBtn");
  Tap(kPanel + "/Back");
  EXPECT_FALSE(Active(kPanel));
  EXPECT_TRUE(stack->Objects().empty());
}

TEST_F(ShapeLessonTest, ShapesWithoutTheirClipsPlayNothingAndNeverReadPastTheList) {
  const YunMu full = Ctr()->Data.YunMuList[0];
  struct Case {
    const char* name;
    std::vector<engine::AudioClipRef> clips;
    bool buttonPlays;
    bool detailPlays;
  };
  const Case cases[] = {
      {"both clips", full.Clips, true, true},
      {"no clips at all", {}, false, false},
      {"only the button clip", {full.Clips[0]}, true, false},
      {"both entries missing", {nullptr, nullptr}, false, false},
      {"button entry missing", {nullptr, full.Clips[1]}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (auto& s : Ctr()->Data.YunMuList) s.Clips = c.clips;
    Ctr()->InitView();
    Tap(PathOf(4) + "/Picture");
    driver.RunFrames(1);
    EXPECT_EQ(!Playing().empty(), c.buttonPlays);
    // Without a clip the mark still shows as a sign of the tap, and goes within a frame or two.
    if (!c.buttonPlays) {
      driver.RunFrames(2);
      EXPECT_EQ(Marked(), -1);
    }
    Tap(PathOf(4) + "/DetailBtn");
    EXPECT_TRUE(Playing().empty());
    Tap(kPanel + "/PlayBtn");
    driver.RunFrames(1);
    EXPECT_EQ(Panel()->IsPlayingSound(), c.detailPlays);
    Tap(kPanel + "/Back");
    driver.Advance(10);
  }
}

TEST_F(ShapeLessonTest, LoopPlayOverShapesWithoutClipsEndsAndSwitchesOff) {
  struct Case {
    const char* name;
    bool empty;
  };
  for (Case c : {Case{"shapes without clips", false}, Case{"no shapes", true}}) {
    SCOPED_TRACE(c.name);
    if (c.empty)
      Ctr()->Data.YunMuList.clear();
    else
      for (auto& s : Ctr()->Data.YunMuList) s.Clips.clear();
    Ctr()->InitView();
    Tap("Canvas/MainPanel/LoopToggle");
    driver.RunFrames(30);
    EXPECT_FALSE(Ctr()->GetIsLoop());
    EXPECT_FALSE(Ctr()->IsLoopPlaying());
    EXPECT_EQ(Marked(), -1);
  }
  // With no shapes the detail pages have nothing to turn to.
  Ctr()->ChangePage(true);
  EXPECT_EQ(Ctr()->CurIndex, 0);
}

}  // namespace

namespace {

// The data as a scene gives it: inline, or a data asset of the package by path.
TEST_F(ShapeLessonTest, DataReadsPresentAbsentAndMissingMembers) {
  const std::string pic = "Study/Stu_0/RecognizingShapes/Pictures/circle.png";
  const std::string clip = "Study/Stu_0/RecognizingShapes/Sounds/circle.wav";
  struct Case {
    const char* name;
    nlohmann::json data;
    int shapes;
    bool firstHasPicture, firstClip0, firstClip1;
    bool fails;
  };
  const std::string dir = "Study/Stu_0/RecognizingShapes/";
  auto parse = [](const std::string& text) { return nlohmann::json::parse(text); };
  const Case cases[] = {
      {"the package's data asset", dir + "Data/YunMuData.json", 8, true, true, true, false},
      {"no list", parse("{}"), 0, false, false, false, false},
      {"an empty list", parse(R"({"YunMuList": []})"), 0, false, false, false, false},
      {"a shape with nothing", parse(R"({"YunMuList": [{}]})"), 1, false, false, false, false},
      {"only the detail clip",
       parse(R"({"YunMuList": [{"OutSideSprite": ")" + pic + R"(", "Clips": [null, ")" + clip +
             R"("]}]})"),
       1, true, false, true, false},
      {"a data asset that is not there", dir + "Data/None.json", 0, false, false, false, true},
      {"a clip that is not there",
       parse(R"({"YunMuList": [{"Clips": [")" + dir + R"(Sounds/none.wav"]}]})"), 1, false, false,
       false, true},
  };
  std::string src = buildpaths::SourceDir() + "/content/packages/RecognizingShapes";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LoadContext ctx;
    ctx.PackageRoots = {src, buildpaths::BinaryDir() + "/media/package/RecognizingShapes"};
    YunMuData data;
    engine::FieldCodec<YunMuData>::Read(data, c.data, ctx, nullptr);
    EXPECT_EQ(!ctx.Errors.empty(), c.fails);
    ASSERT_EQ(static_cast<int>(data.YunMuList.size()), c.shapes);
    if (c.shapes == 0) continue;
    const YunMu& first = data.YunMuList[0];
    EXPECT_EQ(static_cast<bool>(first.OutSideSprite), c.firstHasPicture);
    EXPECT_EQ(static_cast<bool>(first.Clip(0)), c.firstClip0);
    EXPECT_EQ(static_cast<bool>(first.Clip(1)), c.firstClip1);
    EXPECT_FALSE(first.Clip(2)) << "past the list";
    EXPECT_FALSE(first.Clip(-1));
    EXPECT_EQ(first.HasBothClips(), c.firstClip0 && c.firstClip1);
  }
}

}  // namespace
