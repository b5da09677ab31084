// The fatigue test as a user walks it in the headless app: settings kept and clamped, toggles,
// both eyes with the countdown between them, the two-eye page with a fixed date, a retest
// against the previous scores, the E's size against the acuity table, and the brightness.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "app/framework/tools/LocalPrefs.h"
#include "app/vision/Calibration/ScreenCalibration.h"
#include "app/vision/FatigueTest/FatigueAdvice.h"
#include "app/vision/FatigueTest/FatigueResultData.h"
#include "app/vision/FatigueTest/FatigueTestItem.h"
#include "app/vision/FatigueTest/FatigueTestMgr.h"
#include "app/vision/FatigueTest/FatigueTestPanel.h"
#include "app/vision/FatigueTest/FatigueTestRecord.h"
#include "app/vision/FatigueTest/FatigueUIManager.h"
#include "app/vision/VisualTest/VisualTestData.h"
#include "engine/core/LocalTime.h"
#include "engine/platform/Brightness.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "tests/app/vision/VisualTest/VisualTestFixture.h"

namespace {

using namespace visual_test;

const char* const kScene = "FatigueTest/Other/Othe_0/FatigueTest/FatigueTest.scene.json";
const char* const kButtons[] = {"Right", "Up", "Left", "Down"};

class FatigueSceneTest : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    // No backlight here: the setting gives the brightness.
    engine::Brightness::SetBacklightFolder(_data + "/no-backlight");
    engine::Settings::Instance().Set("screen_brightness", "0.8");
    engine::LocalTime::Fix("2027-03-09 10:30");
  }
  void TearDown() override {
    engine::LocalTime::Follow();
    engine::Settings::Instance().Set("screen_brightness", "");
    engine::Brightness::SetBacklightFolder("/sys/class/backlight");
    SceneFixture::TearDown();
  }
  FatigueUIManager* Mgr() { return Component<FatigueUIManager>("Canvas"); }
  FatigueTestPanel* Panel() { return Component<FatigueTestPanel>("Canvas/TestPanel"); }
  void Calibrate() {
    Tap("Canvas/ChoosePanel/Next");
    Tap("Canvas/SizePanel/Confirm");
    Tap("Canvas/DistancePanel/Start");
  }
  void Answer(bool right) {
    int dir = Panel()->currentDir;
    Tap(std::string("Canvas/TestPanel/") + kButtons[right ? dir : (dir + 1) % 4]);
  }
  void Answers(const std::string& s) {
    for (char c : s) Answer(c == 'R');
  }
};

TEST_F(FatigueSceneTest, SettingsStartAtTheirDefaultsAndToggleOnlyWhenTurnedOn) {
  Load(kScene);
  EXPECT_EQ(Mgr()->AgeNum, 3);
  EXPECT_EQ(Mgr()->SexNum, 1);
  EXPECT_EQ(Mgr()->GlassNum, 1);
  EXPECT_EQ(Mgr()->StartNum, 57);
  EXPECT_TRUE(Component<engine::Toggle>("Canvas/ChoosePanel/Age/T0")->GetIsOn());
  EXPECT_TRUE(Component<engine::Toggle>("Canvas/ChoosePanel/Sex/T0")->GetIsOn());
  EXPECT_TRUE(Component<engine::Toggle>("Canvas/ChoosePanel/Glass/T0")->GetIsOn());
  // The toggle that goes off fires too; only the one that is on counts.
  Tap("Canvas/ChoosePanel/Age/T2");
  Tap("Canvas/ChoosePanel/Sex/T1");
  Tap("Canvas/ChoosePanel/Glass/T1");
  EXPECT_EQ(Mgr()->AgeNum, 5);
  EXPECT_EQ(LocalPrefs::GetInt("FatigueAge"), 5);
  EXPECT_EQ(Mgr()->SexNum, 2);
  EXPECT_EQ(LocalPrefs::GetInt("FatigueSex"), 2);
  EXPECT_EQ(LocalPrefs::GetInt("FatigueGlass"), 2);
  Mgr()->ToggleAge(4);  // a handler call for a toggle that is off does nothing
  EXPECT_EQ(Mgr()->AgeNum, 5);
}

TEST_F(FatigueSceneTest, StoredSettingsAreRestoredClampedToTheToggles) {
  struct Case {
    int age, sex, glass;
    int wantAge, wantSex, wantGlass;
  } cases[] = {{4, 2, 2, 4, 2, 2}, {9, 0, 5, 6, 1, 2}, {-1, 7, -3, 3, 2, 1}};
  for (const Case& c : cases) {
    LocalPrefs::SetInt("FatigueAge", c.age);
    LocalPrefs::SetInt("FatigueSex", c.sex);
    LocalPrefs::SetInt("FatigueGlass", c.glass);
    Load(kScene);
    EXPECT_EQ(Mgr()->AgeNum, c.wantAge) << c.age;
    EXPECT_EQ(Mgr()->SexNum, c.wantSex) << c.sex;
    EXPECT_EQ(Mgr()->GlassNum, c.wantGlass) << c.glass;
    std::string on = "Canvas/ChoosePanel/Age/T" + std::to_string(c.wantAge - 3);
    EXPECT_TRUE(Component<engine::Toggle>(on)->GetIsOn()) << on;
  }
}

TEST_F(FatigueSceneTest, BothEyesWithTheCountdownThenTheTwoEyePage) {
  Load(kScene);
  // Before the card is measured the E already has the card's designed width to go by.
  EXPECT_NEAR(Mgr()->SFZWidth, 640, 0.01);
  Calibrate();
  ASSERT_TRUE(Active("Canvas/TestPanel"));
  EXPECT_TRUE(Active("Canvas/TestPanel/RightTitle"));
  EXPECT_FALSE(Active("Canvas/TestPanel/LeftTitle"));
  EXPECT_EQ(TextOf("Canvas/TestPanel/Remaining/Count"), "57");
  // Right eye: right, right at the first optotype (the first right answer is confirmed).
  Answer(true);
  EXPECT_TRUE(Active("Canvas/TestPanel/Correct"));
  EXPECT_EQ(Panel()->Walk.currentIndex, 0);
  Answer(true);
  EXPECT_TRUE(Active("Canvas/OneEyeResultPanel"));
  EXPECT_EQ(TextOf("Canvas/OneEyeResultPanel/Card/Score"), "57");
  EXPECT_TRUE(Active("Canvas/OneEyeResultPanel/Card/Mark/Full"));
  EXPECT_FALSE(Active("Canvas/OneEyeResultPanel/Card/Mark/Less"));
  EXPECT_EQ(TextOf("Canvas/OneEyeResultPanel/Card/Time"), "检测时间：2027-03-09 10:30");
  for (const char* text : {"继续测试左眼 3s", "继续测试左眼 2s", "继续测试左眼 1s"}) {
    EXPECT_EQ(TextOf("Canvas/OneEyeResultPanel/Card/CountDown"), text);
    D().Advance(1.05);
  }
  D().RunFrames(2);
  // The countdown started the left eye (stopping itself on the way).
  ASSERT_TRUE(Active("Canvas/TestPanel"));
  EXPECT_TRUE(Active("Canvas/TestPanel/LeftTitle"));
  EXPECT_FALSE(Active("Canvas/OneEyeResultPanel"));
  Answers("WWWRR");
  ASSERT_TRUE(Active("Canvas/TwoEyeResultPanel"));
  const std::string card = "Canvas/TwoEyeResultPanel/Card/";
  EXPECT_EQ(TextOf(card + "Right/Score"), "57");
  EXPECT_EQ(TextOf(card + "Left/Score"), "54");
  EXPECT_TRUE(Active(card + "Right/Mark/Full"));
  EXPECT_TRUE(Active(card + "Left/Mark/Less"));
  EXPECT_FALSE(Active(card + "Left/Mark/Full"));
  EXPECT_EQ(TextOf(card + "Time"), "检测时间：2027-03-09 10:30");
  EXPECT_EQ(TextOf(card + "Facts/Age/Value"), "3岁");
  EXPECT_EQ(TextOf(card + "Facts/Glass/Value"), "戴镜视力");
  EXPECT_EQ(TextOf(card + "Facts/Distance/Value"), "45厘米");
  EXPECT_EQ(TextOf(card + "Facts/Brightness/Value"), "80%");
  EXPECT_EQ(TextOf(card + "Facts/StartNum/Value"), "57");
  // First test at age 3: neither eye at or below 30, so the page keeps its text.
  EXPECT_EQ(TextOf(card + "Suggestion"), "您双眼视力状况良好，请继续保持科学护眼，建议定期复查。");
  EXPECT_EQ(LocalPrefs::GetInt("FatigueResultLeft"), 54);
  EXPECT_EQ(LocalPrefs::GetInt("FatigueResultRight"), 57);
  // A shot of the page for people to look at.
  EXPECT_TRUE(_backend->Screenshot("/tmp/lumi-fatiguetest-result.png").Ok());
  auto* page = Component<FatigueResultData>("Canvas/TwoEyeResultPanel");
  EXPECT_EQ(page->LastRecord.brightness, "80%");
  EXPECT_EQ(page->LastRecord.testCm, "45");

  // A retest compares with it: the right eye falls a row, the left keeps its row.
  Tap("Canvas/TwoEyeResultPanel/Again");
  ASSERT_TRUE(Active("Canvas/TestPanel/RightTitle"));
  Answers("WRR");  // 56: row 10 (from 57, row 11)
  EXPECT_TRUE(_backend->Screenshot("/tmp/lumi-fatiguetest-one-eye.png").Ok());
  Tap("Canvas/OneEyeResultPanel/Now");
  Answers("WWWWRR");  // 53: row 10, as 54 was
  EXPECT_EQ(TextOf(card + "Suggestion"),
            std::string("您左") + FatigueAdvice::suggestion1 + "您右" + FatigueAdvice::suggestion2);
}

TEST_F(FatigueSceneTest, MarksHeadsAndClipsAreTheBuildsGeneratedMedia) {
  Load(kScene);
  struct Case {
    const char* what;
    engine::SpriteRef sprite;
    float side;  // the size the recipe draws it at
  };
  auto* page = Component<FatigueResultData>("Canvas/TwoEyeResultPanel");
  const Case cases[] = {
      {"right mark", Component<engine::Image>("Canvas/TestPanel/Correct")->Sprite, 160},
      {"wrong mark", Component<engine::Image>("Canvas/TestPanel/Wrong")->Sprite, 160},
      {"boy", page->BoySprite, 240},
      {"girl", page->GirlSprite, 240},
      {"other", page->OtherSprite, 240},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(c.sprite) << c.what;
    EXPECT_EQ(c.sprite->Size().x, c.side) << c.what;
    EXPECT_EQ(c.sprite->Name.find("ui/"), std::string::npos) << c.what << ": " << c.sprite->Name;
  }
  EXPECT_NE(page->BoySprite->Name, page->GirlSprite->Name);
  ASSERT_TRUE(Panel()->CorrectClip);
  ASSERT_TRUE(Panel()->WrongClip);
  EXPECT_NE(Panel()->CorrectClip->Name(), Panel()->WrongClip->Name());
}

TEST_F(FatigueSceneTest, AResizeReportWhileTheScaleIsHeldAsksForCalibrationAgain) {
  Load(kScene);
  ASSERT_TRUE(engine::Screen::ScaleHeld());
  Calibrate();
  ASSERT_TRUE(Active("Canvas/TestPanel"));
  engine::Screen::ReportHeldResize(900, 1400);
  D().RunFrames(1);
  EXPECT_FALSE(Active("Canvas/TestPanel"));
  EXPECT_TRUE(Active("Canvas/SizePanel"));
  EXPECT_FALSE(Mgr()->Measured());
}

TEST_F(FatigueSceneTest, RestartDuringTheCountdownStopsIt) {
  Load(kScene);
  Calibrate();
  Answers("RR");
  ASSERT_TRUE(Active("Canvas/OneEyeResultPanel"));
  Tap("Canvas/OneEyeResultPanel/Now");
  ASSERT_TRUE(Active("Canvas/TestPanel/LeftTitle"));
  Answer(false);
  EXPECT_EQ(Panel()->Walk.currentIndex, 1);
  D().Advance(4.0);
  // No second start of the left eye from a countdown left running.
  EXPECT_EQ(Panel()->Walk.currentIndex, 1);
  EXPECT_TRUE(Active("Canvas/TestPanel"));
}

TEST_F(FatigueSceneTest, TheEHasTheAcuityTablesSizeAtTheSameDistance) {
  Load(kScene);
  Calibrate();
  auto table = VisualTestData::Load(
      "VisualTestData",
      ContentDir() + "/packages/VisualTest/Other/Othe_0/VisualTest/VisualTest.scene.json");
  ASSERT_TRUE(table.Ok());
  // The first score of each chart row is the acuity level of that row (row 11 is 5.0, row 1 is
  // 4.0): the same multiplier, so the same E at any distance.
  struct Row {
    int score;
    float value;
  } rows[] = {{57, 5.0f}, {56, 4.9f}, {42, 4.8f}, {30, 4.7f}, {24, 4.6f}, {18, 4.5f},
              {13, 4.4f}, {9, 4.3f},  {6, 4.2f},  {3, 4.1f},  {1, 4.0f}};
  const auto& sizes = Mgr()->FatigueVisualData;
  ASSERT_EQ(sizes.size(), 57u);
  for (size_t i = 1; i < sizes.size(); ++i) EXPECT_GT(sizes[i], sizes[i - 1]) << i;
  for (const char* distance : {"25", "45", "72", "80"}) {
    Mgr()->TextCurrentDis->SetText(distance);
    for (const Row& r : rows) {
      int index = 57 - r.score;
      int level = static_cast<int>(std::lround((r.value - 4.0f) * 10));
      float acuity = ScreenCalibration::OptotypeSide(
          Mgr()->SFZWidth, table.Value().GetMultiple(level, 0), std::stof(distance));
      EXPECT_NEAR(Panel()->SideOf(index), acuity, acuity * 0.002) << distance << " " << r.score;
      EXPECT_EQ(FatigueAdvice::RowNum(r.score), static_cast<int>(std::lround(r.value * 10)) - 39);
    }
  }
  // A distance that names none keeps the last valid one.
  Mgr()->TextCurrentDis->SetText("abc");
  EXPECT_EQ(Mgr()->CurrentDistance(), 80);
  Mgr()->TextCurrentDis->SetText("600");
  EXPECT_EQ(Mgr()->CurrentDistance(), 80);
  Mgr()->TextCurrentDis->SetText("30");
  EXPECT_EQ(Mgr()->CurrentDistance(), 30);
}

TEST_F(FatigueSceneTest, RecordRowsAndTheirDetailsView) {
  Load(kScene);
  auto* record = Component<FatigueTestRecord>("Canvas/RecordPanel");
  ASSERT_NE(record, nullptr);
  record->OpenRecord();
  EXPECT_EQ(record->LastQuery.year, 2027);
  EXPECT_EQ(record->LastQuery.month, 3);
  ASSERT_TRUE(FatigueTestMgr::GetInstance().InitSaveVisionCase(
      R"({"success": true, "result": [{"age": 6, "gender": 2, "rightEye": 50, "leftEye": 57,
          "isGlasses": 2, "testCm": "40", "brightness": "75%", "startNum": 57,
          "advice": "建议", "createTimeStr": "03-01", "createTime": "2027-03-01 09:00"}]})"));
  record->CreateRecordItem();
  D().RunFrames(1);
  EXPECT_FALSE(Active("Canvas/RecordPanel/Panel/None"));
  engine::GameObject* row = D().Find("Canvas/RecordPanel/Panel/List")->Child(1);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->Find("RightGlass")->GetComponent<engine::Text>()->GetText(), "右眼裸眼");
  EXPECT_EQ(row->Find("Left")->GetComponent<engine::Text>()->GetText(), "57");
  // The row's button opens the details view with the record's own values (age as a number).
  auto* item = row->GetComponent<FatigueTestItem>();
  item->ButtonShowDetails(D().Find("Canvas/DetailsPanel"));
  D().RunFrames(1);
  const std::string card = "Canvas/DetailsPanel/Card/";
  EXPECT_TRUE(Active("Canvas/DetailsPanel"));
  EXPECT_EQ(TextOf(card + "Facts/Age/Value"), "6岁");
  EXPECT_EQ(TextOf(card + "Facts/Glass/Value"), "裸眼视力");
  EXPECT_EQ(TextOf(card + "Facts/Distance/Value"), "40厘米");
  EXPECT_EQ(TextOf(card + "Facts/Brightness/Value"), "75%");
  EXPECT_EQ(TextOf(card + "Right/Score"), "50");
  EXPECT_EQ(TextOf(card + "Time"), "2027-03-01 09:00");
  EXPECT_EQ(TextOf(card + "Suggestion"), "建议");
  EXPECT_FALSE(LocalPrefs::HasKey("FatigueResultLeft"));
}

TEST(BrightnessTest, BacklightThenSettingThenFull) {
  auto dir = std::filesystem::temp_directory_path() / "lumi-backlight-test";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "panel0");
  engine::Brightness::SetBacklightFolder(dir.string());
  engine::Settings::Instance().Set("screen_brightness", "");
  EXPECT_EQ(engine::Brightness::Read(), 1);  // a backlight without values does not count
  engine::Settings::Instance().Set("screen_brightness", "0.35");
  EXPECT_FLOAT_EQ(engine::Brightness::Read(), 0.35f);
  engine::Settings::Instance().Set("screen_brightness", "bright");
  EXPECT_EQ(engine::Brightness::Read(), 1);
  std::ofstream(dir / "panel0" / "brightness") << "30\n";
  std::ofstream(dir / "panel0" / "max_brightness") << "120\n";
  EXPECT_FLOAT_EQ(engine::Brightness::Read(), 0.25f);
  engine::Settings::Instance().Set("screen_brightness", "");
  engine::Brightness::SetBacklightFolder("/sys/class/backlight");
  std::filesystem::remove_all(dir);
}

}  // namespace
