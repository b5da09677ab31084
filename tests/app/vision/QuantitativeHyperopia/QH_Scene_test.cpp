// The hyperopia drill as a parent runs it in the headless app: the rings measured in the shot's
// pixels, the range warning, automatic and manual steps, the records saved in front of the
// history when the drill ends (capped, and over a corrupt history), drills that cannot run, the
// history rows and a second drill.
#include <gtest/gtest.h>

#include "app/framework/tools/LocalPrefs.h"
#include "app/vision/QuantitativeHyperopia/QH_DrillPanel.h"
#include "app/vision/QuantitativeHyperopia/QH_Tool.h"
#include "engine/core/LocalTime.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/app/vision/VisualTest/VisualTestFixture.h"

namespace {

using namespace visual_test;

// Drives the drill through its own controls: Choose sets the picture set, size and level range,
// StartDrill opens the drill panel, taps or advancing time step it, and EndDrill goes back. While
// a drill runs, its records live in the panel's Walk; they reach the stored history only when the
// panel is left, so a test must end the drill before reading GetPrefsData. Results are checked in
// the Walk, in the texts on screen, in the pixels of a shot and in the stored history. The fixed
// clock and the pixels_per_mm setting outlive a scene, so TearDown undoes both.
const char* const kScene =
    "QuantitativeHyperopia/Other/Othe_0/QuantitativeHyperopia/QuantitativeHyperopia.scene.json";
const char* const kConfig = "Canvas/ConfigPanel";
const char* const kDrill = "Canvas/DrillPanel";

class QH_SceneTest : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    // With this time every record the drill creates is dated "03/07 09:05 ", which the history
    // test compares.
    engine::LocalTime::Fix("2027-03-07 09:05");
    Load(kScene);
  }
  void TearDown() override {
    engine::Settings::Instance().Set("pixels_per_mm", "");
    engine::LocalTime::Follow();
    SceneFixture::TearDown();
  }
  QH_DrillPanel* Drill() { return Component<QH_DrillPanel>(kDrill); }
  engine::Dropdown* Choice(const std::string& name) {
    return Component<engine::Dropdown>(std::string(kConfig) + "/" + name);
  }
  // Set, size, and the levels from `first` to `last` (indices in level order).
  void Choose(int set, int size, int first, int last) {
    Choice("Version")->SetValue(set);
    Choice("Distance")->SetValue(size);
    Choice("StartPlan")->SetValue(first);
    // The list for the last level runs the other way round: with 13 levels, index 2 is option 12 -
    // 2 = 10.
    Choice("EndPlan")->SetValue(12 - last);
  }
  void StartDrill() { Tap(std::string(kConfig) + "/Start"); }
  void Manual() {
    // The button toggles and its label shows the current mode, so tapping without this check could
    // switch a manual drill back to automatic.
    if (TextOf(std::string(kDrill) + "/Mode/Label") == "自动") Tap(std::string(kDrill) + "/Mode");
  }
  // Back closes the panel and thereby saves the drill.
  void EndDrill() { Tap(std::string(kDrill) + "/Back"); }
  // Records told apart by DateTime alone, old0 being the newest.
  static std::vector<QH_Data> Stored(int n) {
    std::vector<QH_Data> list(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) list[static_cast<size_t>(i)].DateTime = "old" + std::to_string(i);
    return list;
  }
};

TEST_F(QH_SceneTest, RingsMeasureTheirSizeInTheShotsPixels) {
  struct Case {
    int set, size, level;
    const char* pixelsPerMm;  // "" : the headless screen's own 16
    int pixels;
  } cases[] = {
      {4, 2, 0, "", 698},    // 3 m at 0.1: 43.63 mm
      {4, 0, 10, "", 23},    // 1 m at 1.0: 1.454 mm
      {5, 1, 7, "", 93},     // 2 m at 0.5: 5.818 mm
      {4, 2, 0, "10", 436},  // the pixels-per-millimetre setting of this screen
      {5, 0, 12, "10", 10},  // 1 m at 1.5: 0.970 mm
  };
  // The expected pixels are the side in millimetres times the pixels per millimetre: 43.63 * 16 =
  // 698.1, and 436.3 with the setting at 10. The ring is drawn in whole pixels, hence the
  // tolerance of 1.
  for (const Case& c : cases) {
    engine::Settings::Instance().Set("pixels_per_mm", c.pixelsPerMm);
    Choose(c.set, c.size, c.level, c.level);
    StartDrill();
    ASSERT_TRUE(Active(kDrill));
    // No card has been measured in this test, so the scale comes from the setting or the screen.
    EXPECT_FALSE(Drill()->Calibrated());
    D().RunFrames(1);
    engine::Texture* shot = Shot("ring.png");
    ASSERT_NE(shot, nullptr);
    Box b = BlackBox(*shot);
    ASSERT_FALSE(b.Empty()) << c.pixels;
    // The gap may take one extreme of the ring, never two opposite ones.
    EXPECT_NEAR(std::max(b.Width(), b.Height()), c.pixels, 1) << c.set << " " << c.pixels;
    // Back to the choices, which the next case sets again.
    EndDrill();
  }
}

TEST_F(QH_SceneTest, AMeasuredCardGivesTheScaleInsteadOfTheScreensReading) {
  EXPECT_EQ(TextOf(std::string(kConfig) + "/Calibration/Status"), "未校准：按屏幕参数显示");
  struct Case {
    float slider;  // 0.193: the card picture at its designed 640 units, standing for 54 mm
    int pixels;    // 3 m at 0.1: 43.63 mm
  } cases[] = {{0.193f, 517}, {0.24125f, 646}};
  // The second pass calibrates over the first, so a new measurement has to replace the old one.
  for (const Case& c : cases) {
    Tap(std::string(kConfig) + "/Calibration/Calibrate");
    ASSERT_TRUE(Active("Canvas/CardPanel"));
    Component<engine::Slider>("Canvas/CardPanel/CardSlider")->SetValue(c.slider);
    Tap("Canvas/CardPanel/Confirm");
    EXPECT_FALSE(Active("Canvas/CardPanel"));
    EXPECT_EQ(TextOf(std::string(kConfig) + "/Calibration/Status"), "已按卡片校准");
    Choose(4, 2, 0, 0);
    StartDrill();
    EXPECT_TRUE(Drill()->Calibrated());
    // The card picture's width grows with the slider: 640 / 54 = 11.85 pixels per millimetre at
    // 0.193, and 1.25 times that, 14.81, at 0.24125. Times 43.63 mm this gives 517 and 646, where
    // the screen's own 16 would give 698.
    EXPECT_NEAR(Drill()->PixelsPerMm(), 640 * c.slider / 0.193f / 54, 1e-3);
    D().RunFrames(1);
    engine::Texture* shot = Shot("card.png");
    ASSERT_NE(shot, nullptr);
    Box b = BlackBox(*shot);
    EXPECT_NEAR(std::max(b.Width(), b.Height()), c.pixels, 1) << c.slider;
    EndDrill();
  }
}

TEST_F(QH_SceneTest, AFirstLevelAboveTheLastWarnsForOneSecond) {
  // From 1.0 down to 0.5, a range that runs backwards.
  Choose(0, 0, 10, 7);
  StartDrill();
  EXPECT_FALSE(Active(kDrill));
  EXPECT_TRUE(Active(std::string(kConfig) + "/Tip"));
  D().Advance(0.8);
  StartDrill();  // already shown: the second press changes nothing
  // 1.1 s after the first press. Had the second press restarted the second, the warning would stay
  // until 1.8 s.
  D().Advance(0.3);
  EXPECT_FALSE(Active(std::string(kConfig) + "/Tip"));
  // A refused start must leave no trace in the history.
  EXPECT_FALSE(LocalPrefs::HasKey(QH_Tool::HISTORY_KEY));
}

TEST_F(QH_SceneTest, AutomaticModeStepsAfterTheSetsSecondsAndCountsNothing) {
  Choose(1, 0, 3, 3);  // graph: 5 s a picture; 0.2 has three
  StartDrill();
  EXPECT_EQ(TextOf(std::string(kDrill) + "/Mode/Label"), "自动");
  EXPECT_FALSE(Active(std::string(kDrill) + "/True"));
  EXPECT_EQ(TextOf(std::string(kDrill) + "/Title"), "请保持一米距离");
  EXPECT_EQ(TextOf(std::string(kDrill) + "/Tip"), "图片序号：1       目前视力：0.2（4.3）");
  // Just short of the set's 5 s and then just past it, so both a step that comes early and one
  // that comes late would show.
  D().Advance(4.9);
  EXPECT_EQ(Drill()->Walk.index, 0);
  D().Advance(0.2);
  EXPECT_EQ(Drill()->Walk.index, 1);
  D().Advance(5.1);
  EXPECT_EQ(Drill()->Walk.index, 2);
  // Automatic steps move the index but leave the counts alone.
  EXPECT_EQ(Drill()->Walk.data().TextureCount, 0);
  // The text counts pictures from 1, so index 2 shows as 3.
  EXPECT_EQ(TextOf(std::string(kDrill) + "/Tip"), "图片序号：3       目前视力：0.2（4.3）");
}

TEST_F(QH_SceneTest, AutomaticModeWaitsForADrillAndForSecondsToCount) {
  // Shown without a drill: nothing to step through.
  D().Find(kDrill)->SetActive(true);
  // Longer than the 3 s of the quickest sets, so a panel that stepped without a drill would show
  // it here.
  D().Advance(4);
  EXPECT_EQ(Drill()->Walk.index, 0);
  EXPECT_EQ(Drill()->Walk.DataDic.Count(), 0u);
  Tap(std::string(kDrill) + "/Back");
  // A set index without seconds never steps (not once a frame).
  Choose(0, 0, 12, 12);
  StartDrill();
  // No set has index 9, so its time is 0 s. Without a check for that, a timer compared with 0
  // would be due on each frame.
  Drill()->Versio = 9;
  D().Advance(4);
  EXPECT_EQ(Drill()->Walk.index, 0);
  Drill()->Versio = 0;
  // Clears whatever time has gathered, so that 2.9 s stays below set 0's 3 s and the step falls in
  // the next 0.2 s.
  Drill()->timer = 0;
  D().Advance(2.9);
  EXPECT_EQ(Drill()->Walk.index, 0);
  D().Advance(0.2);
  EXPECT_EQ(Drill()->Walk.index, 1);
}

TEST_F(QH_SceneTest, ManualAnswersCountOnTheLevelOnScreen) {
  Choose(0, 0, 0, 0);
  StartDrill();
  Manual();
  EXPECT_EQ(TextOf(std::string(kDrill) + "/Mode/Label"), "手动");
  EXPECT_TRUE(Active(std::string(kDrill) + "/True"));
  D().Advance(10);  // manual: no automatic steps
  EXPECT_EQ(Drill()->Walk.index, 0);
  // An answer counts first and then steps on, so the picture just answered is in TextureCount too.
  Tap(std::string(kDrill) + "/True");
  EXPECT_EQ(Drill()->Walk.data().TrueCount, 1);
  EXPECT_EQ(Drill()->Walk.data().TextureCount, 1);
  Tap(std::string(kDrill) + "/False");
  EXPECT_EQ(Drill()->Walk.data().FalseCount, 1);
  EXPECT_EQ(Drill()->Walk.index, 0);  // two pictures at 0.1: back to the first
  // From the first picture back to the level's last. Moving without an answer also counts as a
  // picture seen, which makes three.
  Tap(std::string(kDrill) + "/Top");
  EXPECT_EQ(Drill()->Walk.index, 1);
  EXPECT_EQ(Drill()->Walk.data().TextureCount, 3);
  // Set 0 shows loaded pictures, so the code-drawn optotype stays hidden.
  EXPECT_TRUE(Active(std::string(kDrill) + "/Frame/Picture"));
  EXPECT_FALSE(Active(std::string(kDrill) + "/Frame/Optotype"));
}

TEST_F(QH_SceneTest, EndingTheDrillPutsItsLevelsInFrontOfTheCappedHistory) {
  // Written after the scene was loaded and still expected below, so the stored history is read
  // when the drill ends, not when the screen opens.
  LocalPrefs::SetString(QH_Tool::HISTORY_KEY, HttpRecord::Write(QH_Response{Stored(199)}));
  Choose(4, 0, 0, 2);
  StartDrill();
  Manual();
  // With two pictures in each of these levels, four steps go through 0.1 and 0.12 and stop at the
  // first picture of 0.15, where the answer is then counted.
  for (int i = 0; i < 4; ++i) Tap(std::string(kDrill) + "/Down");
  Tap(std::string(kDrill) + "/True");
  EndDrill();
  EXPECT_FALSE(Active(kDrill));
  auto history = QH_Tool::GetPrefsData();
  // 199 stored and 3 new make 202; the two oldest, old197 and old198, drop out.
  ASSERT_EQ(history.size(), 200u);
  EXPECT_EQ(history[0].PlanDropdown, "0.1（4.0）");
  EXPECT_EQ(history[1].PlanDropdown, "0.12（4.1）");
  EXPECT_EQ(history[2].PlanDropdown, "0.15（4.2）");
  EXPECT_EQ(history[2].TrueCount, 1);
  EXPECT_EQ(history[2].TextureCount, 1);
  EXPECT_EQ(history[0].TextureCount, 2);
  EXPECT_EQ(history[0].VersionDropdown, "C字表");
  EXPECT_EQ(history[0].DateTime, "03/07 09:05 ");
  EXPECT_EQ(history[3].DateTime, "old0");
  EXPECT_EQ(history[199].DateTime, "old196");
}

TEST_F(QH_SceneTest, LeavingTheScreenDuringADrillSavesIt) {
  Choose(0, 0, 8, 8);
  StartDrill();
  Manual();
  Tap(std::string(kDrill) + "/True");
  // Nothing taps Back here: saving must hang on the panel being hidden, not on the button.
  Load(kScene);  // the screen goes: its drill panel is hidden with it
  auto history = QH_Tool::GetPrefsData();
  // Exactly one record, so the way out through a scene change does not save twice.
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history[0].PlanDropdown, "0.6（4.8）");
  EXPECT_EQ(history[0].TrueCount, 1);
  EXPECT_FALSE(Active(kDrill));
}

TEST_F(QH_SceneTest, ACorruptHistoryReadsAsEmptyAndIsReplaced) {
  // JSON cut off in the middle of a record. The panel has to show its empty state, and the next
  // save has to start a new list instead of giving up.
  LocalPrefs::SetString(QH_Tool::HISTORY_KEY, "{\"Datas\":[{\"TrueCount\":");
  Tap(std::string(kConfig) + "/History");
  EXPECT_TRUE(Active("Canvas/HistoryPanel/Panel/NoData"));
  EXPECT_EQ(D().Find("Canvas/HistoryPanel/Panel/View/Content")->Children().size(), 0u);
  Tap("Canvas/HistoryPanel/Panel/Close");
  Choose(0, 0, 5, 5);
  StartDrill();
  // A drill ended without any answer is stored as well, since its first level has had a record
  // from the start.
  EndDrill();
  auto history = QH_Tool::GetPrefsData();
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history[0].PlanDropdown, "0.3（4.5）");
}

TEST_F(QH_SceneTest, DrillsThatCannotRunAreRefused) {
  // A set whose pictures are missing.
  Drill()->SkinBundles[2] = nullptr;
  // Set 2, whose bundle was just removed; the level itself is fine.
  Choose(2, 0, 0, 0);
  StartDrill();
  EXPECT_FALSE(Active(kDrill));
  // A level caption outside the table (an edited dropdown).
  Choice("StartPlan")->Options[3] = "0.05（3.7）";
  Choose(0, 0, 3, 3);
  StartDrill();
  EXPECT_FALSE(Active(kDrill));
  // Both ends of this range are known levels and only index 3 between them is not, so the whole
  // range has to be checked before the drill opens.
  Choose(0, 0, 2, 4);
  StartDrill();
  EXPECT_FALSE(Active(kDrill));
  EXPECT_FALSE(LocalPrefs::HasKey(QH_Tool::HISTORY_KEY));
  // The others still run.
  Choose(3, 0, 4, 4);
  // Neither the missing set nor the edited level is part of this choice, so one bad entry does not
  // block the rest.
  StartDrill();
  EXPECT_TRUE(Active(kDrill));
}

TEST_F(QH_SceneTest, TheHistoryPanelListsEveryRecordWithItsTenTexts) {
  auto list = Stored(3);
  // Filled by position, so the order of the members in QH_Data matters. The row shows its number
  // first and then these nine values in the same order.
  list[1] = {"水果", "二米（中）", "0.5（4.7）", "左眼", "二米", 4, 3, 1, "03/06 18:20 "};
  LocalPrefs::SetString(QH_Tool::HISTORY_KEY, HttpRecord::Write(QH_Response{list}));
  Tap(std::string(kConfig) + "/History");
  EXPECT_FALSE(Active("Canvas/HistoryPanel/Panel/NoData"));
  auto rows = D().Find("Canvas/HistoryPanel/Panel/View/Content")->Children();
  ASSERT_EQ(rows.size(), 3u);
  // The texts are matched by their order in the row, so moving one in the scene breaks this check.
  auto texts = rows[1]->GetComponentsInChildren<engine::Text>(true);
  const char* want[10] = {"2",    "水果", "二米（中）", "0.5（4.7）", "左眼",
                          "二米", "4",    "3",          "1",          "03/06 18:20 "};
  for (int k = 0; k < 10; ++k) EXPECT_EQ(texts[static_cast<size_t>(k)]->GetText(), want[k]) << k;
  Tap("Canvas/HistoryPanel/Panel/Close");
  LocalPrefs::SetString(QH_Tool::HISTORY_KEY, HttpRecord::Write(QH_Response{Stored(1)}));
  Tap(std::string(kConfig) + "/History");
  // These pointers date from the first opening: the panel keeps its rows, reuses them and hides
  // the spare ones. Destroying them instead would leave the pointers dangling.
  EXPECT_TRUE(rows[0]->ActiveSelf());
  EXPECT_FALSE(rows[1]->ActiveSelf());
  EXPECT_FALSE(rows[2]->ActiveSelf());
}

TEST_F(QH_SceneTest, ASecondDrillStartsAtItsFirstPicture) {
  Choose(0, 0, 6, 6);  // 0.4: four pictures
  StartDrill();
  Manual();
  Tap(std::string(kDrill) + "/Down");
  Tap(std::string(kDrill) + "/Down");
  EXPECT_EQ(Drill()->Walk.index, 2);
  EndDrill();
  // The choices are unchanged, so only state left over from the first drill could make this one
  // start anywhere but at index 0.
  StartDrill();
  EXPECT_EQ(Drill()->Walk.index, 0);
  EXPECT_EQ(TextOf(std::string(kDrill) + "/Mode/Label"), "自动");  // every showing starts automatic
  EXPECT_EQ(TextOf(std::string(kDrill) + "/Tip"), "图片序号：1       目前视力：0.4（4.6）");
  // One level in the new drill's own records, and one entry in the history from the first drill;
  // the second is not stored while it still runs.
  EXPECT_EQ(Drill()->Walk.DataDic.Count(), 1u);
  EXPECT_EQ(QH_Tool::GetPrefsData().size(), 1u);
}

}  // namespace
