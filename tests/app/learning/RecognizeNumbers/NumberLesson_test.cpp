// The number lesson played headless in its package scene with its generated media: the groups,
// a tap that plays a number and marks it for its clip, the detail panel with previous and next
// wrapping over all numbers, auto-play through the item's sounds, loop play through a group, and
// loop play over nothing.
#include <gtest/gtest.h>

#include "app/learning/RecognizeNumbers/TrainAnalysis.h"
#include "app/learning/RecognizeNumbers/TrainAudioButton.h"
#include "app/learning/RecognizeNumbers/TrainCtr.h"
#include "app/learning/RecognizeNumbers/TrainOutsideItem.h"
#include "tests/app/learning/LessonBrowser/LessonSceneFixture.h"

namespace {

const std::string kPackage = "RecognizeNumbers";
const std::string kRow0 = "Canvas/MainPanel/Groups/GroupRow0/Buttons/";

class NumberLessonTest : public lessontest::LessonSceneFixture {
 protected:
  void Load() { LessonSceneFixture::Load(kPackage); }
  TrainCtr* Ctr() { return TrainCtr::Instance.Get(); }
  TrainAnalysis* Panel() {
    return driver.Find("Canvas/AnalysisPanel")->GetComponent<TrainAnalysis>();
  }
  TrainOutsideItem* Item(int i) { return Ctr()->AllOutsideItems()[i].Get(); }
};

TEST_F(NumberLessonTest, GroupsHoldTheNumbersInGlobalOrder) {
  Load();
  ASSERT_TRUE(Ctr());
  ASSERT_EQ(Ctr()->ItemCount(), 10);
  ASSERT_EQ(Ctr()->AllOutsideItems().size(), 10u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Item(i)->Index(), i);
  auto* groups = driver.Find("Canvas/MainPanel/Groups");
  ASSERT_EQ(groups->ChildCount(), 2);
  EXPECT_EQ(groups->Child(1)->Find("Buttons")->ChildCount(), 5);
  EXPECT_TRUE(Active("Canvas/MainPanel/Groups/GroupRow0/Title"));
  Shot("numbers_grid.png");
}

TEST_F(NumberLessonTest, ATapMarksTheNumberForItsClipOnly) {
  Load();
  Tap(kRow0 + "ItemButton0/Picture");
  driver.RunFrames(1);
  EXPECT_TRUE(Item(0)->IsMarked());
  // Another tap moves the mark: one number plays at a time.
  Tap(Item(2)->Owner()->Path() + "/Picture");
  driver.RunFrames(1);
  EXPECT_FALSE(Item(0)->IsMarked());
  EXPECT_TRUE(Item(2)->IsMarked());
  EXPECT_EQ(Playing(), std::vector<std::string>{Item(2)->Owner()->Path()}) << "one voice";
  driver.Advance(3);
  EXPECT_FALSE(Item(2)->IsMarked());
}

TEST_F(NumberLessonTest, DetailPanelWalksAllNumbersWithWrapAround) {
  Load();
  Tap(Item(9)->Owner()->Path() + "/DetailBtn");
  driver.RunFrames(1);
  EXPECT_TRUE(Active("Canvas/AnalysisPanel"));
  EXPECT_FALSE(Active("Canvas/MainPanel"));
  EXPECT_EQ(Ctr()->NowIndex(), 9);
  EXPECT_EQ(Panel()->AudioButtonCount(), 3);
  Tap("Canvas/AnalysisPanel/NextBtn");
  EXPECT_EQ(Ctr()->NowIndex(), 0);
  Tap("Canvas/AnalysisPanel/PrevBtn");
  EXPECT_EQ(Ctr()->NowIndex(), 9);
  Tap("Canvas/AnalysisPanel/PrevBtn");
  EXPECT_EQ(Ctr()->NowIndex(), 8);
  Tap("Canvas/AnalysisPanel/Back");
  driver.RunFrames(1);
  EXPECT_TRUE(Active("Canvas/MainPanel"));
  EXPECT_FALSE(Active("Canvas/AnalysisPanel"));
}

TEST_F(NumberLessonTest, AutoPlayLightsEachSoundInTurnAndSwitchesOffAtTheEnd) {
  Load();
  Tap(Item(2)->Owner()->Path() + "/DetailBtn");
  driver.RunFrames(1);
  Tap("Canvas/AnalysisPanel/Sounds/Sound1");
  driver.RunFrames(1);
  auto* sound1 =
      driver.Find("Canvas/AnalysisPanel/Sounds/Sound1")->GetComponent<TrainAudioButton>();
  EXPECT_TRUE(sound1->IsLit());
  Shot("numbers_detail.png");
  Tap("Canvas/AnalysisPanel/AutoPlay");
  driver.RunFrames(1);
  EXPECT_TRUE(Panel()->IsAutoPlaying());
  EXPECT_FALSE(sound1->IsLit());
  auto* sound0 =
      driver.Find("Canvas/AnalysisPanel/Sounds/Sound0")->GetComponent<TrainAudioButton>();
  EXPECT_TRUE(sound0->IsLit());
  // Three clips of a few seconds each, 0.5 s apart: then the switch is off again.
  driver.Advance(20);
  EXPECT_FALSE(Panel()->IsAutoPlaying());
  EXPECT_FALSE(Panel()->AutoPlayToggle->GetIsOn());
  EXPECT_EQ(Panel()->CurrentHighlight(), nullptr);
}

TEST_F(NumberLessonTest, LoopPlayRunsThroughTheNumbersAndATapEndsIt) {
  Load();
  Tap("Canvas/MainPanel/LoopToggle");
  driver.RunFrames(1);
  EXPECT_TRUE(Ctr()->IsLoopPlaying());
  EXPECT_TRUE(Item(0)->IsMarked());
  int marked = 0;
  std::vector<bool> seen(10, false);
  for (int f = 0; f < 600; ++f) {
    driver.RunFrames(1);
    for (int i = 0; i < 10; ++i)
      if (Item(i)->IsMarked()) seen[i] = true;
  }
  for (int i = 0; i < 5; ++i) marked += seen[i] ? 1 : 0;
  EXPECT_EQ(marked, 5) << "loop play went through the first group";
  Tap(Item(4)->Owner()->Path() + "/Picture");
  driver.RunFrames(1);
  EXPECT_FALSE(Ctr()->GetIsAuto());
  EXPECT_FALSE(Ctr()->IsLoopPlaying());
  EXPECT_TRUE(Item(4)->IsMarked());
}

TEST_F(NumberLessonTest, LoopPlayOverNumbersWithoutClipsEndsAndSwitchesOff) {
  Load();
  // A lesson whose numbers lost their clips: the loop must not spin within a frame.
  for (auto& g : Ctr()->DataConfig.trainGroups)
    for (auto& item : g.items) item.PronounceOutside = nullptr;
  Ctr()->InitView();
  Tap("Canvas/MainPanel/LoopToggle");
  driver.RunFrames(30);
  EXPECT_FALSE(Ctr()->GetIsAuto());
  EXPECT_FALSE(Ctr()->IsLoopPlaying());
}

TEST_F(NumberLessonTest, EmptyDataLeavesTheIndexAtZero) {
  Load();
  Ctr()->DataConfig.trainGroups.clear();
  Ctr()->InitView();
  EXPECT_EQ(Ctr()->ItemCount(), 0);
  Ctr()->NextBtnOnClick();
  Ctr()->PrevBtnOnClick();
  EXPECT_EQ(Ctr()->NowIndex(), 0);
  EXPECT_FALSE(Active("Canvas/MainPanel/Groups/GroupRow0"));
  Tap("Canvas/MainPanel/LoopToggle");
  driver.RunFrames(2);
  EXPECT_FALSE(Ctr()->GetIsAuto());
}

}  // namespace
