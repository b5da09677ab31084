// The acuity test as a user walks it in the headless app: calibration, the E measured in the
// screen's pixels at every level, the answer buttons against the E's opening, results per eye,
// the help videos, a resize during the test, a table without levels, and the calibration card's
// window clear of the controls under it at portrait screens of three shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/framework/config/HttpsConfig.h"
#include "app/framework/tools/LocalPrefs.h"
#include "app/vision/VisualTest/VisualTestMgr.h"
#include "app/vision/VisualTest/VisualTestPanel.h"
#include "app/vision/VisualTest/VisualTestRecord.h"
#include "app/vision/VisualTest/VisualTestUIMgr.h"
#include "engine/core/LocalTime.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Slider.h"
#include "tests/app/vision/VisualTest/VisualTestFixture.h"

namespace {

using namespace visual_test;

// Relative to the content packages folder: Load puts ContentDir() and "/packages/" in front.
const char* const kScene = "VisualTest/Other/Othe_0/VisualTest/VisualTest.scene.json";
// These strings serve twice, as object names of the answer buttons under TestPanel and as the
// words OpenSide returns, so a direction code can be compared with a measured opening directly.
// The order is quarter turns starting from an E that opens right.
const char* const kButtons[] = {"Right", "Up", "Left", "Down"};  // by direction code

// Walks the loaded scene by tapping object paths. Every test gets its own scene and data folder,
// so results stored by one test are not the "previous result" of another.
class VisualTestSceneTest : public SceneFixture {
 protected:
  // The base SetUp has to come first: it creates the driver that Load uses.
  void SetUp() override {
    SceneFixture::SetUp();
    Load(kScene);
  }
  // Looked up again at each call, and null when the object or its component is not found.
  VisualTestUIMgr* Mgr() { return Component<VisualTestUIMgr>("Canvas"); }
  VisualTestPanel* Panel() { return Component<VisualTestPanel>("Canvas/TestPanel"); }

  // Card at its designed size, 45 cm, then the eye's panel and the start button.
  void CalibrateAndStart(int eye) {
    // SizePanel is only up while no measurement is confirmed, so a second run in the same test
    // goes straight to the choice of eye. Next is tapped without moving the slider, which leaves
    // the distance at 45.
    if (Active("Canvas/SizePanel")) {
      Tap("Canvas/SizePanel/Confirm");
      Tap("Canvas/DistancePanel/Next");
    }
    // 1 is the right eye and 0 the left, the same digit that starts the eye's preference key.
    Tap(eye == 1 ? "Canvas/EyePanel/RightEye" : "Canvas/EyePanel/LeftEye");
    Tap(eye == 1 ? "Canvas/RightSelectPanel/Start" : "Canvas/LeftSelectPanel/Start");
  }
  void Answer(bool right) {
    // The direction is read at each answer because it belongs to the E now on screen. A wrong
    // answer taps the next code, which always differs: 3 (Down) becomes 0 (Right). It is a real
    // button, unlike CannotSee, which ends the run at once.
    int dir = Panel()->currentDir;
    Tap(std::string("Canvas/TestPanel/") + kButtons[right ? dir : (dir + 1) % 4]);
  }
};

// Two right answers pass a level, so 14 levels give 28 pictures and the third row is never shown.
TEST_F(VisualTestSceneTest, EveryLevelAt45cmMeasuresWithinFivePercentAndOpensWhereItsButtonPoints) {
  CalibrateAndStart(1);
  ASSERT_TRUE(Active("Canvas/TestPanel"));
  float ppmm = Mgr()->CalibratedPixelsPerMm();
  EXPECT_NEAR(ppmm, 640 / 54.0, 1e-3);  // the card's designed width stands for 54 mm
  EXPECT_EQ(Mgr()->CurrentDis, 45);
  const VisualTestData& data = Panel()->Data();
  ASSERT_EQ(data.Count(), 14);
  for (int level = 0; level < data.Count(); ++level) {
    for (int row = 0; row < 2; ++row) {
      // Keeps the loop in step with the panel; otherwise a picture would be measured against
      // another level's size.
      ASSERT_EQ(Panel()->Walk.currentIndex, level);
      engine::Texture* shot = Shot("level" + std::to_string(level) + ".png");
      ASSERT_NE(shot, nullptr);
      // The box spans every fully opaque, pure black pixel of the shot, so anything else in that
      // colour on the test page would widen it.
      Box box = BlackBox(*shot);
      ASSERT_FALSE(box.Empty()) << level;
      // The multiple is the size in mm at 5 m, scaled down to 45 cm. Level 0: 72.72 * 45 / 500 =
      // 6.54 mm, about 77.6 px at 11.85 px per mm.
      double nominal = data.GetMultiple(level, row) * 45 / 500.0 * ppmm;
      std::printf("level %.1f row %d: nominal %.2f px, measured %d x %d px\n",
                  data.VisualTestDataList[level].Value, row, nominal, box.Width(), box.Height());
      // At the last level the nominal side is about 3.89 px and the tolerance 0.19 px, so 4 px
      // passes while 3 or 5 px fails.
      EXPECT_LE(std::fabs(box.Width() - nominal), 0.05 * nominal) << "level " << level;
      EXPECT_LE(std::fabs(box.Height() - nominal), 0.05 * nominal) << "level " << level;
      // The E opens towards the button that sends its direction code.
      if (box.Width() >= 10) {
        // OpenSide joins the names of all sides that are not solid black, so equality also
        // requires the other three edges to be closed.
        EXPECT_EQ(OpenSide(*shot, box), kButtons[Panel()->currentDir]);
      }
      engine::Texture::Destroy(shot);
      Answer(true);
    }
  }
  EXPECT_FALSE(Active("Canvas/TestPanel"));
  EXPECT_EQ(TextOf("Canvas/ResultPanel/Card/Current"), "本次最终看清视标：5.3");
  // Written outside the test's data folder, so the picture outlives TearDown.
  EXPECT_TRUE(_backend->Screenshot("/tmp/lumi-visualtest-result-all-passed.png").Ok());
  // Despite the key's name, the stored value is the mark of the last level passed, not its index.
  EXPECT_FLOAT_EQ(LocalPrefs::GetFloat("1VisualTestLastIndex"), 5.3f);
}

TEST_F(VisualTestSceneTest, ResultsPerEyeWithThePreviousOneOfTheSameEyeOnly) {
  // Right eye: wrong, wrong at the first level.
  CalibrateAndStart(1);
  EXPECT_EQ(TextOf("Canvas/TestPanel/CurrentNum"), "目前视力：4");
  // Two wrong answers fail a level. With no level below it, the run reports "低于4" (below 4) and
  // stores 0.
  Answer(false);
  Answer(false);
  EXPECT_EQ(TextOf("Canvas/ResultPanel/Card/Current"), "本次最终看清视标：低于4");
  EXPECT_EQ(TextOf("Canvas/ResultPanel/Card/Last"), "上次检测结果：暂无");
  // A stored 0 must differ from no result at all, hence the key check and the default of -1 in the
  // next read.
  EXPECT_TRUE(LocalPrefs::HasKey("1VisualTestLastIndex"));
  EXPECT_EQ(LocalPrefs::GetFloat("1VisualTestLastIndex", -1), 0.0f);
  EXPECT_FALSE(LocalPrefs::HasKey("0VisualTestLastIndex"));

  // Left eye: right-right three levels, then right-wrong-wrong at level 3. Its previous result
  // is not the right eye's.
  Tap("Canvas/ResultPanel/OtherEye");
  CalibrateAndStart(0);
  // Six right answers pass indices 0 to 2, so the E now shown is at index 3, mark 4.3.
  for (int i = 0; i < 6; ++i) Answer(true);
  EXPECT_EQ(TextOf("Canvas/TestPanel/CurrentNum"), "目前视力：4.3");
  Answer(true);
  Answer(false);
  Answer(false);
  // One right and two wrong fail index 3, so the result falls back to index 2, mark 4.2.
  EXPECT_EQ(TextOf("Canvas/ResultPanel/Card/Current"), "本次最终看清视标：4.2");
  EXPECT_EQ(TextOf("Canvas/ResultPanel/Card/Last"), "上次检测结果：暂无");
  EXPECT_FLOAT_EQ(LocalPrefs::GetFloat("0VisualTestLastIndex"), 4.2f);

  // Left eye again: cannot see at level 5; the previous result is the left eye's first.
  Tap("Canvas/ResultPanel/Again");
  // Again keeps the eye, so only its start button is left to tap.
  Tap("Canvas/LeftSelectPanel/Start");
  // Ten right answers pass indices 0 to 4. CannotSee at index 5 then ends the run with index 4,
  // mark 4.4.
  for (int i = 0; i < 10; ++i) Answer(true);
  Tap("Canvas/TestPanel/CannotSee");
  EXPECT_EQ(TextOf("Canvas/ResultPanel/Card/Current"), "本次最终看清视标：4.4");
  // The page shows the mark from before this run, so the old value must be read before the new one
  // replaces it.
  EXPECT_EQ(TextOf("Canvas/ResultPanel/Card/Last"), "上次检测结果：4.2");
  // The right eye's below-the-first-level result reads as such when it is the previous one.
  Tap("Canvas/ResultPanel/OtherEye");
  CalibrateAndStart(1);
  Tap("Canvas/TestPanel/CannotSee");
  EXPECT_EQ(TextOf("Canvas/ResultPanel/Card/Last"), "上次检测结果：低于4");
}

TEST_F(VisualTestSceneTest, DistanceSliderSetsTextBarAndTheSizeOfTheE) {
  Tap("Canvas/SizePanel/Confirm");
  auto* slider = Component<engine::Slider>("Canvas/DistancePanel/DistanceSlider");
  ASSERT_NE(slider, nullptr);
  slider->SetValue(1);
  D().RunFrames(1);
  // The distance is 25 + 55 * value: 1 gives 80, and 0.5 gives 52.5, which rounds to 53.
  EXPECT_EQ(TextOf("Canvas/DistancePanel/Distance"), "80");
  EXPECT_EQ(Mgr()->CurrentDis, 80);
  EXPECT_NEAR(D().Find("Canvas/DistancePanel/BarArea/Bar")->Rect.SizeDelta.x, 1485, 0.01);
  slider->SetValue(0.5f);
  // No frame runs after this SetValue, so the text and CurrentDis must change within the slider's
  // own callback.
  EXPECT_EQ(TextOf("Canvas/DistancePanel/Distance"), "53");
  EXPECT_EQ(Mgr()->CurrentDis, 53);
  Mgr()->OnSliderDistanceValueChanged(nullptr);  // no slider: value 0, "25"
  EXPECT_EQ(Mgr()->CurrentDis, 25);
  Tap("Canvas/DistancePanel/Next");
  Tap("Canvas/EyePanel/RightEye");
  Tap("Canvas/RightSelectPanel/Start");
  float side = D().Find("Canvas/TestPanel/E")->Rect.SizeDelta.x;
  // 72.72 mm * 25 / 500 = 3.636 mm, about 43.09 units. The tight tolerance shows that the rect's
  // side is not rounded to whole pixels.
  EXPECT_NEAR(side, 640 / 54.0 * 72.72 * 25 / 500, 0.01);
}

TEST_F(VisualTestSceneTest, CardSliderScalesTheCardAndTheMeasurementFollows) {
  auto* slider = Component<engine::Slider>("Canvas/SizePanel/CardSlider");
  // 0.193 is the value for scale 1, so 0.2895 / 0.193 = 1.5, and the 640 wide card becomes 960.
  slider->SetValue(0.2895f);  // scale 1.5
  D().RunFrames(1);
  EXPECT_NEAR(D().Find("Canvas/SizePanel/CardWindow/Card")->Rect.LocalScale.x, 1.5, 1e-3);
  Tap("Canvas/SizePanel/Confirm");
  EXPECT_NEAR(Mgr()->SFZWidth, 960, 0.5);
  EXPECT_NEAR(Mgr()->CalibratedPixelsPerMm(), 960 / 54.0, 0.01);
}

TEST_F(VisualTestSceneTest, TheCalibrationCardStaysClearOfTheControlsAtEveryPortraitShape) {
  struct Shape {
    const char* name;
    int width, height;
  };
  // The app's portrait size, a 3:4 tablet and a tall 9:20 phone.
  const Shape shapes[] = {{"portrait", 1100, 1624}, {"tablet", 1100, 1467}, {"tall", 1100, 2444}};
  // Upright bounds of an object in whole screen units, independent of the order of its corners. It
  // starts from corner 0 because a default Box would pull the minimum to 0.
  auto box = [&](const std::string& path) {
    const engine::Vec2* c = D().Find(path)->Rect.WorldCorners;
    Box b{static_cast<int>(c[0].x), static_cast<int>(c[0].y), static_cast<int>(c[0].x),
          static_cast<int>(c[0].y)};
    for (int i = 1; i < 4; ++i) {
      b.x0 = std::min(b.x0, static_cast<int>(c[i].x));
      b.y0 = std::min(b.y0, static_cast<int>(c[i].y));
      b.x1 = std::max(b.x1, static_cast<int>(c[i].x));
      b.y1 = std::max(b.y1, static_cast<int>(c[i].y));
    }
    return b;
  };
  // Strict comparisons: boxes that merely share an edge do not meet.
  auto meets = [](const Box& a, const Box& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    engine::Screen::SetResolution(shape.width, shape.height);
    D().RunFrames(2);
    ASSERT_TRUE(Active("Canvas/SizePanel"));
    // The card shows only inside its window: the window must leave the controls free.
    Box window = box("Canvas/SizePanel/CardWindow");
    float scale = D().Find("Canvas/SizePanel/CardWindow")->Rect.CanvasScale;
    // Without a minimum height, a window shrunk to nothing would pass all the overlap checks
    // below.
    EXPECT_GE(window.Height(), 400 * scale) << "too little of the card shows";
    for (const char* control :
         {"Canvas/SizePanel/Hint", "Canvas/SizePanel/CardSlider",
          "Canvas/SizePanel/CardSlider/Handle Area/Handle", "Canvas/SizePanel/Smaller",
          "Canvas/SizePanel/Larger", "Canvas/SizePanel/Help", "Canvas/SizePanel/Confirm"})
      EXPECT_FALSE(meets(window, box(control))) << control;
  }
}

TEST_F(VisualTestSceneTest, AResizeDuringTheTestAsksForCalibrationAgain) {
  CalibrateAndStart(1);
  ASSERT_TRUE(Active("Canvas/TestPanel"));
  engine::Screen::SetResolution(800, 1181);
  D().RunFrames(3);
  EXPECT_FALSE(Active("Canvas/TestPanel"));
  EXPECT_TRUE(Active("Canvas/SizePanel"));
  EXPECT_FALSE(Mgr()->Measured());
  // Measured again at the new scale, the E keeps its physical size.
  Tap("Canvas/SizePanel/Confirm");
  // The card is now 640 * 800 / 1100 px wide, so the figure drops from 11.85 to about 8.62 px per
  // mm.
  EXPECT_NEAR(Mgr()->CalibratedPixelsPerMm(), 640 / 54.0 * 800 / 1100.0, 1e-3);
}

TEST_F(VisualTestSceneTest, AResizeReportWhileTheScaleIsHeldAsksForCalibrationAgain) {
  // Precondition: the reports below concern a screen that keeps its resolution when its window
  // changes.
  ASSERT_TRUE(engine::Screen::ScaleHeld());
  // Before a measurement a report changes nothing.
  engine::Screen::ReportHeldResize(900, 1400);
  D().RunFrames(1);
  EXPECT_TRUE(Active("Canvas/SizePanel"));
  CalibrateAndStart(1);
  ASSERT_TRUE(Active("Canvas/TestPanel"));
  // Kept to show afterwards that the report alone, not a changed width, dropped the measurement.
  const int width = engine::Screen::Width();
  engine::Screen::ReportHeldResize(900, 1400);
  D().RunFrames(1);
  EXPECT_EQ(engine::Screen::Width(), width);  // the screen kept its scale: the report did it
  EXPECT_FALSE(Active("Canvas/TestPanel"));
  EXPECT_TRUE(Active("Canvas/SizePanel"));
  EXPECT_FALSE(Mgr()->Measured());
}

TEST_F(VisualTestSceneTest, RightAndWrongClipsAreTheBuildsGeneratedSounds) {
  ASSERT_TRUE(Panel()->CorrectClip);
  ASSERT_TRUE(Panel()->WrongClip);
  EXPECT_NE(Panel()->CorrectClip->Name(), Panel()->WrongClip->Name());
}

TEST_F(VisualTestSceneTest, HelpVideosPlayTheirAddressesWithTheirTitles) {
  struct Case {
    int i;
    bool title1, title2;
    const char* path;
  } cases[] = {{0, true, false, "/VideoPlayer/Myopia/FatigueSize_1.mp4"},
               {1, false, true, "/VideoPlayer/Myopia/FatigueDistance.mp4"},
               {2, false, false, "/VideoPlayer/Myopia/FatigueDistance.mp4"}};
  for (const Case& c : cases) {
    // Index 2 plays the same video as index 1 but without a title, so both titles must be switched
    // on every call, not just turned on.
    Mgr()->ButtonVideoPlay(c.i);
    D().RunFrames(1);
    EXPECT_TRUE(Active("Canvas/VideoPanel"));
    EXPECT_EQ(Active("Canvas/VideoPanel/Title1"), c.title1) << c.i;
    EXPECT_EQ(Active("Canvas/VideoPanel/Title2"), c.title2) << c.i;
    EXPECT_EQ(Str(Mgr()->LoadVideo->VideoUrl()), HttpsConfig::ResourceUrl + c.path) << c.i;
    Tap("Canvas/VideoPanel/Close");
    EXPECT_FALSE(Active("Canvas/VideoPanel"));
  }
}

TEST_F(VisualTestSceneTest, ATableWithoutLevelsIsRefusedWithATip) {
  // Replaces the table the scene loaded, before the run starts.
  Panel()->SetData({});
  std::vector<std::string> warnings;
  int id =
      engine::Log::AddHandler([&](const std::string& m, const std::string&, engine::LogType t) {
        if (t == engine::LogType::Warning) warnings.push_back(m);
      });
  CalibrateAndStart(1);
  // The handler holds a reference to the local warnings list, so it must not outlive this test.
  engine::Log::RemoveHandler(id);
  EXPECT_FALSE(Active("Canvas/TestPanel"));
  EXPECT_NE(std::find(warnings.begin(), warnings.end(), VisualTestUIMgr::NO_LEVELS_TIP),
            warnings.end());
  // Answers without a run do nothing.
  Panel()->BtnSelectDir(0);
  EXPECT_FALSE(Active("Canvas/ResultPanel"));
}

TEST_F(VisualTestSceneTest, RecordPanelQueriesTheCurrentMonthAndListsARepliesRecords) {
  // The clock is fixed only around OpenRecord, which takes year and month from it.
  engine::LocalTime::Fix("2027-03-09 10:30");
  auto* record = Component<VisualTestRecord>("Canvas/RecordPanel");
  ASSERT_NE(record, nullptr);
  record->OpenRecord();
  engine::LocalTime::Follow();
  EXPECT_EQ(record->LastQuery.year, 2027);
  EXPECT_EQ(record->LastQuery.month, 3);
  // Both dropdowns count from 0: the years start at 2025, so 2027 is 2, and March is 2.
  EXPECT_EQ(record->DropdownYear->GetValue(), 2);
  EXPECT_EQ(record->DropdownMonth->GetValue(), 2);

  // A reply with two records fills two rows in order; one without a list leaves none.
  ASSERT_TRUE(VisualTestMgr::GetInstance().InitVisualTestRecord(
      R"({"success": true, "code": 200, "result": [
          {"testEye": 1, "visionMark": 4.8, "isUp": 1, "createTimeStr": "2027-03-01 09:00"},
          {"testEye": 0, "visionMark": 5.0, "isUp": -1, "createTimeStr": "2027-03-02 09:00"}]})"));
  // Builds the rows from the records VisualTestMgr has just parsed, so no server is needed.
  record->CreateRecordItem();
  D().RunFrames(1);
  EXPECT_TRUE(Active("Canvas/RecordPanel"));
  EXPECT_FALSE(Active("Canvas/RecordPanel/Panel/None"));
  engine::GameObject* list = D().Find("Canvas/RecordPanel/Panel/List");
  ASSERT_EQ(list->ChildCount(), 3);  // the template and two rows
  // Child 0 is the template, so rows start at 1.
  engine::GameObject* first = list->Child(1);
  EXPECT_EQ(first->Find("Eye")->GetComponent<engine::Text>()->GetText(), "右眼");
  EXPECT_EQ(first->Find("Value")->GetComponent<engine::Text>()->GetText(), "4.8");
  // isUp picks the arrow: 1 shows Rise, -1 shows Down.
  EXPECT_TRUE(first->Find("Rise")->ActiveSelf());
  EXPECT_FALSE(first->Find("Down")->ActiveSelf());
  engine::GameObject* second = list->Child(2);
  EXPECT_EQ(second->Find("Eye")->GetComponent<engine::Text>()->GetText(), "左眼");
  EXPECT_TRUE(second->Find("Down")->ActiveSelf());
  EXPECT_FALSE(second->Find("Flat")->ActiveSelf());

  // A successful reply without a list is accepted as zero records, while text that is not JSON is
  // refused below.
  ASSERT_TRUE(VisualTestMgr::GetInstance().InitVisualTestRecord(R"({"success": true})"));
  record->CreateRecordItem();
  D().RunFrames(1);
  EXPECT_TRUE(Active("Canvas/RecordPanel/Panel/None"));
  // Only the template remains, so building the list again must also remove the two earlier rows.
  EXPECT_EQ(D().Find("Canvas/RecordPanel/Panel/List")->Children().size(), 1u);
  EXPECT_FALSE(VisualTestMgr::GetInstance().InitVisualTestRecord("<html>"));
}

}  // namespace
