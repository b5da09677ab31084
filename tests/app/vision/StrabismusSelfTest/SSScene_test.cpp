// The strabismus test in the headless app: both phases of both eyes as a child walks them, the
// points laid out on the screen, the answers kept across a reload, the result page, and the
// head-mounted scene's two eye views over its sequences.
#include <gtest/gtest.h>

#include <set>

#include "app/vision/StrabismusSelfTest/SSData.h"
#include "app/vision/StrabismusSelfTest/SSGameManagerVR.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UILayout.h"
#include "tests/app/vision/VisualTest/VisualTestFixture.h"

namespace {

using namespace visual_test;

const char* const kScene =
    "StrabismusSelfTest/Other/Othe_0/StrabismusSelfTest/StrabismusSelfTest.scene.json";
const char* const kHeadMounted =
    "StrabismusSelfTest/Other/Othe_0/StrabismusSelfTest/StrabismusSelfTestVR.scene.json";
const std::string kDirection = "Canvas/PanelDirectionTest/";
const std::string kLevel = "Canvas/PanelLevelTest/";

class SSSceneTest : public SceneFixture {
 protected:
  // The answers are static and outlive a scene, so they are cleared before and after each test.
  // Otherwise one test's choices would show up in the next.
  void SetUp() override {
    SceneFixture::SetUp();
    SSData::Clear();
  }
  void TearDown() override {
    SSData::Clear();
    SceneFixture::TearDown();
  }
  // Looked up on each call, because a test may load the scene again and a kept pointer would then
  // belong to the old one.
  SSGameManager* Mgr() { return Component<SSGameManager>("Canvas"); }
  // Read from the scene's own clip, so the waits below follow the recording if its length changes.
  float Ready() { return static_cast<float>(Mgr()->GetSoundClip("SS_请做好准备")->Length()); }
  // The direction phase of `eye` (0 left, 1 right) run to its choice panel.
  void Direction(const char* eye) {
    // The main panel is open for the first eye. When the second eye is started from the choice
    // panel, the eye is already selected, so this tap is skipped and the argument has no effect.
    if (Active("Canvas/PanelDirectionMain")) Tap(std::string("Canvas/PanelDirectionMain/") + eye);
    Tap("Canvas/PanelDirectionGame/PanelEyeDirection/Start");
    // The ready clip and twelve pictures of 5 s; the extra 0.1 s steps past the end of the last
    // one.
    D().Advance(Ready() + 12 * 5 + 0.1);
    ASSERT_TRUE(Active("Canvas/PanelDirectionTest"));
  }
  void Degree() {
    Tap("Canvas/PanelLevelGame/EyelLevel/Start");
    // The additional 5 s is the hold on point 0 before the thirteen timed points.
    D().Advance(Ready() + 5 + 13 * 5 + 0.1);
    ASSERT_TRUE(Active("Canvas/PanelLevelTest"));
  }
  bool Lit(int k) {
    return Component<engine::Toggle>("Canvas/PanelLevelGame/LevelGame/P" + std::to_string(k))
        ->GetIsOn();
  }
  // The centre of a point in canvas units (origin bottom-left), as laid out at scale 1.
  engine::Vec2 PointCentre(int k) {
    engine::GameObject* p = D().Find("Canvas/PanelLevelGame/LevelGame/P" + std::to_string(k));
    return p->Rect.LocalToCanvas.Apply(p->Rect.LocalRect.Center());
  }
};

// With the left eye answered as 20 and the right eye untested, there is no direction left to
// grade, so the end button leads to the closing panel instead of the degree phase.
TEST_F(SSSceneTest, NoDifficultDirectionForTheOnlyTestedEyeEndsTheTest) {
  Load(kScene);
  Direction("Left");
  EXPECT_EQ(TextOf(kDirection + "Select"), "请选择<color=orange>左眼</color>坚持5秒困难的时间点");
  EXPECT_FALSE(Component<engine::Button>(kDirection + "Over")->Interactable);
  Tap(kDirection + "None");
  EXPECT_EQ(SSData::EyeLeftTime, 20);
  EXPECT_EQ(TextOf(kDirection + "LeftEye/Choice"), "方向无困难点");
  EXPECT_EQ(TextOf(kDirection + "LeftEye/Test/Label"), "重新检测");
  Tap(kDirection + "Over");
  EXPECT_TRUE(Active(kDirection + "EndOfTest"));
  EXPECT_FALSE(Active("Canvas/PanelLevelGame"));
  // The 20 is kept here. It is turned into -1 when the other eye goes on to the degree phase, as
  // the test after the next one checks.
  EXPECT_EQ(SSData::EyeLeftTime, 20);
}

TEST_F(SSSceneTest, TheEyeInTheChoiceTextIsDrawnInOrange) {
  Load(kScene);
  Direction("Right");
  engine::GameObject* select = D().Find(kDirection + "Select");
  engine::Texture* shot = Shot("choice.png");
  ASSERT_TRUE(shot);
  const engine::Vec2* c = select->Rect.WorldCorners;  // lower-left, upper-left, upper-right...
  int orange = 0, dark = 0;
  // Screen y grows downwards here, so the rows run from the upper corner to the lower one.
  for (int y = static_cast<int>(c[1].y); y < static_cast<int>(c[0].y); ++y)
    for (int x = static_cast<int>(c[0].x); x < static_cast<int>(c[2].x); ++x) {
      // Four bytes a pixel, row by row: the offset is (y * width + x) * 4, with red, green and
      // blue first.
      const uint8_t* p = shot->Pixels() + (static_cast<size_t>(y) * shot->Width() + x) * 4;
      // The ranges leave room around 255, 165, 0 for smoothed glyph edges, and each matching pixel
      // adds one.
      orange += p[0] > 230 && p[1] > 140 && p[1] < 190 && p[2] < 60;  // #FFA500
      dark += p[0] < 80 && p[1] < 80 && p[2] < 80;                    // #2D2D2D
    }
  EXPECT_GT(orange, 50);
  EXPECT_GT(dark, orange);  // the rest of the sentence keeps the text colour
  // The test owns the picture it took and has to free it.
  engine::Texture::Destroy(shot);
}

// The left eye has no difficult direction and the right eye has one, so the end button continues
// with the right eye alone and the left one shows as having no data.
TEST_F(SSSceneTest, NoDifficultPointForOneEyeIsStoredAsNotSetAndTheOtherEyeGoesOn) {
  Load(kScene);
  Direction("Left");
  Tap(kDirection + "None");
  Tap(kDirection + "RightEye/Test");  // the right eye from the choice panel
  EXPECT_FALSE(Active("Canvas/PanelDirectionTest"));
  EXPECT_TRUE(Active("Canvas/PanelDirectionGame/PanelEyeDirection/ImgDirectionR"));
  // The right eye was already chosen from the choice panel, so this call begins at the start
  // button.
  Direction("Right");
  EXPECT_EQ(TextOf(kDirection + "Select"), "请选择<color=orange>右眼</color>坚持5秒困难的时间点");
  Tap(kDirection + "C3");
  EXPECT_EQ(TextOf(kDirection + "RightEye/Choice"), "方向3点");
  Tap(kDirection + "Over");
  // The stored 20 has become -1, so from here on the left eye looks the same as one that was never
  // tested.
  EXPECT_EQ(SSData::EyeLeftTime, -1);
  EXPECT_EQ(SSData::EyeRightTime, 3);
  EXPECT_EQ(Mgr()->_eyeLevel, 1);
  EXPECT_TRUE(Active("Canvas/PanelLevelGame/EyelLevel/ImgLevelR"));
  EXPECT_FALSE(Active("Canvas/PanelLevelGame/EyelLevel/ImgLevelL"));
  Degree();
  EXPECT_EQ(TextOf(kLevel + "LeftEye/Test/Label"), "暂无数据");
  EXPECT_FALSE(Component<engine::Button>(kLevel + "LeftEye/Test")->Interactable);
  EXPECT_EQ(TextOf(kLevel + "RightEye/Choice"), "方向3；程度--；");
  Tap(kLevel + "N5");
  EXPECT_EQ(TextOf(kLevel + "RightEye/Choice"), "方向3；程度5；");
  Tap(kLevel + "Over");
  EXPECT_EQ(TextOf("Canvas/PanelLevelResult/LeftEye/Direction"), "--");
  EXPECT_EQ(TextOf("Canvas/PanelLevelResult/LeftEye/Level"), "--");
  EXPECT_EQ(TextOf("Canvas/PanelLevelResult/RightEye/Direction"), "内斜");
  // 3 o'clock is inward for the right eye, and number 5 is the middle one of the moderate class.
  EXPECT_EQ(TextOf("Canvas/PanelLevelResult/RightEye/Level"), "中度");
}

// The expected ends come from the real canvas size, so the test holds for any screen shape. The
// slanted lines use fifths of an edge, as in the layout tests.
TEST_F(SSSceneTest, PointsRunAlongTheChosenDirectionInsideTheScreen) {
  Load(kScene);
  engine::Vec2 size = Component<engine::Canvas>("Canvas")->Size();
  const float half = 40;  // half a point
  struct Case {
    int clock;
    engine::Vec2 first, last;
  } cases[] = {
      {9, {size.x - half, size.y / 2}, {half, size.y / 2}},
      {3, {half, size.y / 2}, {size.x - half, size.y / 2}},
      {12, {size.x / 2, half}, {size.x / 2, size.y - half}},
      {6, {size.x / 2, size.y - half}, {size.x / 2, half}},
      {1, {size.x / 5, half}, {size.x * 4 / 5, size.y - half}},
      {10, {size.x - half, size.y / 5}, {half, size.y * 4 / 5}},
  };
  for (const Case& c : cases) {
    SSData::EyeLeftTime = c.clock;
    Mgr()->OpenPanelLevelGame(0);
    EXPECT_EQ(Mgr()->LaidOutPoints(), 13) << c.clock;
    EXPECT_FALSE(Active("Canvas/PanelLevelGame/LevelGame")) << c.clock;
    // Shown at scale 1 to read where the points lie.
    D().Find("Canvas/PanelLevelGame/LevelGame")->SetActive(true);
    // No frame runs inside this loop, so the layout is brought up to date by hand before the
    // positions are read.
    engine::UILayout::LayoutAll();
    engine::Vec2 first = PointCentre(0), last = PointCentre(12);
    EXPECT_NEAR(first.x, c.first.x, 0.5) << c.clock;
    EXPECT_NEAR(first.y, c.first.y, 0.5) << c.clock;
    EXPECT_NEAR(last.x, c.last.x, 0.5) << c.clock;
    EXPECT_NEAR(last.y, c.last.y, 0.5) << c.clock;
  }
  // A clock position outside 1 to 12 lays out no point.
  SSData::EyeLeftTime = -1;
  // Thirteen points were laid out just before, so a count of 0 also shows that the earlier ones no
  // longer count.
  Mgr()->OpenPanelLevelGame(0);
  EXPECT_EQ(Mgr()->LaidOutPoints(), 0);
}

// The degree phase must take its length from the thirteen points, not from the picture list that
// drives the direction phase. Lists shorter and longer than the usual twelve would expose a
// mix-up.
TEST_F(SSSceneTest, TheDegreeSequenceStepsOverTheLaidOutPointsWhateverThePictures) {
  for (size_t pictures : {3u, 12u, 20u}) {
    Load(kScene);
    auto& list = Mgr()->TimeMangerList;
    // The reference changes the manager's own list. Shrinking drops pictures from the end, and
    // growing repeats the first one.
    list.resize(pictures, list.front());
    SSData::EyeLeftTime = 4;
    Mgr()->OpenPanelLevelGame(0);
    Tap("Canvas/PanelLevelGame/EyelLevel/Start");
    EXPECT_TRUE(Lit(0)) << pictures;
    EXPECT_FLOAT_EQ(D().Find("Canvas/PanelLevelGame/LevelGame")->Rect.LocalScale.x, 0.95f);
    // The ready clip and one hold on point 0, then 5 s on each point in turn.
    D().Advance(Ready() + 5 + 0.1);
    EXPECT_TRUE(Lit(0)) << pictures;
    for (int k = 1; k < 13; ++k) {
      D().Advance(5);
      EXPECT_TRUE(Lit(k)) << pictures << " point " << k;
      EXPECT_FALSE(Lit(k - 1)) << pictures << " point " << k;
      EXPECT_FALSE(Active("Canvas/PanelLevelTest")) << pictures << " point " << k;
    }
    // Point 12 has now had its full 5 s, which ends the sequence and opens the choice panel.
    D().Advance(5);
    EXPECT_TRUE(Active("Canvas/PanelLevelTest")) << pictures;
    EXPECT_FALSE(Active("Canvas/PanelLevelGame")) << pictures;
    EXPECT_EQ(TextOf(kLevel + "Select"), "请选择<color=orange>左眼</color>坚持5秒困难的数字");
  }
}

TEST_F(SSSceneTest, TheDirectionPicturesFollowTheClock) {
  Load(kScene);
  Tap("Canvas/PanelDirectionMain/Right");
  Tap("Canvas/PanelDirectionGame/PanelEyeDirection/Start");
  auto* picture = Component<engine::Image>("Canvas/PanelDirectionGame/PanelTime/Picture");
  // Picture 0 is already up while the ready clip plays, before its own timed step.
  D().Advance(Ready() / 2);
  EXPECT_EQ(picture->Sprite, Mgr()->TimeMangerList[0]);
  // From here each check falls 0.1 s after a picture begins. The twelfth advance runs past the
  // last picture and opens the choice panel.
  D().Advance(Ready() / 2 + 0.1);
  for (size_t i = 0; i < 12; ++i) {
    EXPECT_EQ(picture->Sprite, Mgr()->TimeMangerList[i]) << i;
    D().Advance(5);
  }
  EXPECT_TRUE(Active("Canvas/PanelDirectionTest"));
  // Each clock position has its own picture.
  std::set<std::string> names;
  // The set drops repeated names, so a size of 12 means that no two positions share a picture.
  for (const auto& s : Mgr()->TimeMangerList) names.insert(s->Name);
  EXPECT_EQ(names.size(), 12u);
}

// The cases cover two full results, a vertical direction that gets no degree despite number 4, an
// untested eye, and a direction without a number.
TEST_F(SSSceneTest, ResultTextsAndRecord) {
  struct Case {
    int leftTime, leftNumber, rightTime, rightNumber;
    const char *leftDirection, *leftLevel, *rightDirection, *rightLevel;
  } cases[] = {
      {2, 1, 2, 12, "外斜", "重度+", "内斜", "微小-"},
      {6, 4, 9, 7, "垂直斜视", "--", "外斜", "轻度+"},
      {-1, -1, 11, 3, "--", "--", "外斜", "重度-"},
      {10, -1, 12, 5, "内斜", "--", "垂直斜视", "--"},
  };
  for (const Case& c : cases) {
    Load(kScene);
    // Set after the load and read when the result page opens, so no sequence has to be played.
    SSData::EyeLeftTime = c.leftTime;
    SSData::EyeLeftNumber = c.leftNumber;
    SSData::EyeRightTime = c.rightTime;
    SSData::EyeRightNumber = c.rightNumber;
    Mgr()->ButtonLevelTest();
    D().RunFrames(1);
    EXPECT_TRUE(Active("Canvas/PanelLevelResult"));
    EXPECT_EQ(TextOf("Canvas/PanelLevelResult/LeftEye/Direction"), c.leftDirection);
    EXPECT_EQ(TextOf("Canvas/PanelLevelResult/LeftEye/Level"), c.leftLevel);
    EXPECT_EQ(TextOf("Canvas/PanelLevelResult/RightEye/Direction"), c.rightDirection);
    EXPECT_EQ(TextOf("Canvas/PanelLevelResult/RightEye/Level"), c.rightLevel);
    const SSConfig& r = Mgr()->Config();
    EXPECT_EQ(r.RightEyeTime, std::to_string(c.rightTime));
    EXPECT_EQ(r.LeftEyeButton, std::to_string(c.leftNumber));
    EXPECT_EQ(r.LeftEyDirection, c.leftDirection);
    EXPECT_EQ(r.RightEyeDegree, c.rightLevel);
  }
  // Leaving the result page writes the record (right eye first, keys as named).
  Tap("Canvas/PanelLevelResult/Next");
  // The record holds the last case of the table, since that scene is still open. Numbers are
  // written as text, and an unset number stays "-1" while its degree is the placeholder.
  EXPECT_EQ(Mgr()->LastResultJson,
            R"({"RightEyeTime":"12","RightEyeButton":"5","RightEyDirection":"垂直斜视",)"
            R"("RightEyeDegree":"--","LeftEyeTime":"10","LeftEyeButton":"-1",)"
            R"("LeftEyDirection":"内斜","LeftEyeDegree":"--"})");
}

TEST_F(SSSceneTest, AnswersOutliveTheSceneUntilTestAgain) {
  Load(kScene);
  Direction("Left");
  Tap(kDirection + "C8");
  Tap(kDirection + "Over");
  Degree();
  Tap(kLevel + "N2");
  // Leaving and coming back keeps the answers; the degree panel shows them.
  Load(kScene);
  EXPECT_EQ(SSData::EyeLeftTime, 8);
  EXPECT_EQ(SSData::EyeLeftNumber, 2);
  // Goes straight to the left eye's degree phase; its points can be laid out because direction 8
  // is still stored.
  Mgr()->OpenPanelLevelGame(0);
  D().RunFrames(1);
  Degree();
  EXPECT_EQ(TextOf(kLevel + "LeftEye/Choice"), "方向8；程度2；");
  // The end button waits for a choice in this visit too.
  EXPECT_FALSE(Component<engine::Button>(kLevel + "Over")->Interactable);
  Tap(kLevel + "N3");
  // Test again clears them and loads the scene afresh.
  Tap("Canvas/PanelLevelTest/Over");
  Tap("Canvas/PanelLevelResult/Again");
  // Reloading takes effect over the following frames, so the cleared answers and the opening panel
  // are checked after two of them.
  D().RunFrames(2);
  EXPECT_EQ(SSData::EyeLeftTime, -1);
  EXPECT_EQ(SSData::EyeLeftNumber, -1);
  EXPECT_TRUE(Active("Canvas/PanelDirectionMain"));
  EXPECT_FALSE(Active("Canvas/PanelLevelResult"));
}

TEST_F(SSSceneTest, EveryClipThePlansNameIsInTheScene) {
  for (const char* scene : {kScene, kHeadMounted}) {
    Load(scene);
    // One side is a std::string, so this compares the text of the paths and not the pointers.
    bool vr = std::string(scene) == kHeadMounted;
    std::set<std::string> names;
    for (int eye : {0, 1})
      for (bool direction : {true, false}) {
        // Default timings will do, because just the clip names are used. Both eyes, phases and
        // scenes are walked, so a clip renamed in a plan but not in its scene fails here.
        auto plan = direction ? SSSequence::Direction(12, eye, vr, {})
                              : SSSequence::Degree(13, eye, vr, {});
        for (const SSStep& s : plan) names.insert(s.Clips.begin(), s.Clips.end());
        names.insert(SSSequence::EndClip(direction, eye, vr));
      }
    for (const std::string& name : names) {
      auto clip = Mgr()->GetSoundClip(name);
      ASSERT_TRUE(clip) << scene << ": " << name;
      EXPECT_GT(clip->Length(), 0.2) << name;
    }
  }
}

TEST_F(SSSceneTest, InvalidEyeValuesAreLoggedAndChangeNothingElse) {
  Load(kScene);
  std::vector<std::string> warnings;
  // The handler writes to a local list, so it has to be removed before the test ends.
  int id =
      engine::Log::AddHandler([&](const std::string& m, const std::string&, engine::LogType t) {
        if (t == engine::LogType::Warning) warnings.push_back(m);
      });
  Mgr()->BtnSelectLeftRightEye(5);
  EXPECT_FALSE(Active("Canvas/PanelDirectionGame/PanelEyeDirection/ImgDirectionL"));
  EXPECT_FALSE(Active("Canvas/PanelDirectionGame/PanelEyeDirection/ImgDirectionR"));
  // The invalid 5 is still the current eye, so this call logs the same warning again and stores
  // nothing.
  Mgr()->EmpToggleTrans(4);  // no eye chosen: nothing stored
  EXPECT_EQ(SSData::EyeLeftTime, -1);
  EXPECT_EQ(SSData::EyeRightTime, -1);
  Mgr()->OpenPanelLevelGame(7);
  EXPECT_EQ(Mgr()->LaidOutPoints(), 0);
  // The warning for this call names 5 and not 7: the degree panel's bad eye did not replace the
  // one chosen earlier.
  Mgr()->LevelToggleTrans(3);
  EXPECT_EQ(SSData::EyeLeftNumber, -1);
  EXPECT_EQ(SSData::EyeRightNumber, -1);
  engine::Log::RemoveHandler(id);
  // Four calls give four warnings in call order; the third has its own wording because it comes
  // from opening the degree panel.
  EXPECT_EQ(warnings, (std::vector<std::string>{"_eyeNum数据出错：5", "_eyeNum数据出错：5",
                                                "斜视程度数据出错：7", "_eyeNum数据出错：5"}));
}

class SSHeadMountedTest : public SSSceneTest {
 protected:
  void SetUp() override {
    SSSceneTest::SetUp();
    // The screen is turned before any scene loads, so the canvas is laid out in landscape from the
    // start.
    engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
  }
  SSGameManagerVR* Vr() { return Component<SSGameManagerVR>("Canvas"); }
  float Place() { return static_cast<float>(Vr()->GetSoundClip("ST_VR请将手机放置")->Length()); }
  std::pair<bool, bool> Views() { return {Active("Canvas/LeftView"), Active("Canvas/RightView")}; }
  // Gives the name of the picture in a view's timer, or an empty string when the image or its
  // sprite is missing, so a failed lookup shows up as a mismatch and not a crash.
  std::string Shown(const char* view) {
    auto* img = Component<engine::Image>(std::string("Canvas/") + view + "View/Timer");
    return img && img->Sprite ? img->Sprite->Name : "";
  }
};

TEST_F(SSHeadMountedTest, TwoHalfScreenViewsSideBySide) {
  Load(kHeadMounted);
  engine::GameObject* left = D().Find("Canvas/LeftView");
  engine::GameObject* right = D().Find("Canvas/RightView");
  float width = Component<engine::Canvas>("Canvas")->Size().x;
  // Each view is half the canvas less 24 units, so the two can't fill the whole width.
  EXPECT_NEAR(left->Rect.Width(), width / 2 - 24, 0.5);
  EXPECT_NEAR(right->Rect.Width(), left->Rect.Width(), 0.5);
  EXPECT_LT(left->Rect.ScreenCenter().x, right->Rect.ScreenCenter().x);
}

TEST_F(SSHeadMountedTest, RightEyeDirectionCountsDownInBothViewsThenShowsOnlyTheRight) {
  Load(kHeadMounted);
  Tap("Canvas/PanelDirectionMain/Right");
  Tap("Canvas/PanelDirectionGame/PanelEyeDirection/Start");
  EXPECT_EQ(Views(), std::make_pair(true, true));
  EXPECT_NE(Shown("Left").find("Countdown/start"), std::string::npos) << Shown("Left");
  // The extra 0.1 s puts each check of the loop just after a number appears: 12 at the first pass,
  // 1 at the last.
  D().Advance(Place() + 0.1);
  for (int t = 12; t >= 1; --t) {
    EXPECT_EQ(Views(), std::make_pair(true, true)) << t;
    std::string want = "Countdown/" + std::to_string(t) + ".png";
    EXPECT_NE(Shown("Left").find(want), std::string::npos) << Shown("Left");
    EXPECT_EQ(Shown("Left"), Shown("Right")) << t;
    D().Advance(1);
  }
  EXPECT_EQ(Views(), std::make_pair(false, true));
  EXPECT_EQ(Shown("Right"), Vr()->TimeMangerList[0]->Name);
  // The countdown is over by now, which leaves the ready clip and twelve pictures of 5 s.
  D().Advance(Ready() + 12 * 5);
  ASSERT_TRUE(Active("Canvas/PanelDirectionTest"));
  // The views stay as the sequence left them while the choice is open.
  EXPECT_EQ(Views(), std::make_pair(false, true));
  Tap(kDirection + "C4");
  Tap(kDirection + "Over");
  // The degree sequence turns both views back on for its countdown, then the right one only.
  Tap("Canvas/PanelLevelGame/EyelLevel/Start");
  // No time has passed since the tap, so the first step alone has to bring the left view back.
  EXPECT_EQ(Views(), std::make_pair(true, true));
  EXPECT_TRUE(Active("Canvas/RightView/Timer"));
  EXPECT_FALSE(Active("Canvas/RightView/Points"));
  // The placing clip and twelve one-second counts, then 0.1 s into the ready step, where the timer
  // gives way to the points.
  D().Advance(Place() + 12 + 0.1);
  EXPECT_EQ(Views(), std::make_pair(false, true));
  EXPECT_FALSE(Active("Canvas/RightView/Timer"));
  EXPECT_TRUE(Active("Canvas/RightView/Points"));
  EXPECT_FLOAT_EQ(D().Find("Canvas/RightView/Points")->Rect.LocalScale.x, 0.4f);
  // The points are plain images in these views, so a lit one is recognised by its sprite and not
  // by a toggle.
  auto lit = [&](const char* view, int k) {
    return Component<engine::Image>(std::string("Canvas/") + view + "View/Points/P" +
                                    std::to_string(k))
               ->Sprite == Vr()->Xuanzhong;
  };
  EXPECT_TRUE(lit("Right", 0));
  EXPECT_TRUE(lit("Left", 0));  // the hidden view keeps the same stimulus
  EXPECT_FALSE(lit("Right", 1));
  // The ready clip, the hold and point 0's own 5 s have passed, so point 1 is lit.
  D().Advance(Ready() + 5 + 5);
  EXPECT_TRUE(lit("Right", 1));
  EXPECT_FALSE(lit("Right", 0));
  // Points 1 to 12 take 5 s each, which ends the sequence.
  D().Advance(12 * 5);
  ASSERT_TRUE(Active("Canvas/PanelLevelTest"));
  EXPECT_FALSE(Active("Canvas/RightView/Points"));
  EXPECT_EQ(TextOf(kLevel + "Select"), "请选择<color=orange>右眼</color>坚持5秒困难的数字");
}

TEST_F(SSHeadMountedTest, AnswersOfTheScreenTestShowInTheHeadMountedOne) {
  Load(kScene);
  SSData::EyeRightTime = 2;
  SSData::EyeRightNumber = 6;
  Load(kHeadMounted);
  Vr()->OpenPanelLevelGame(1);
  EXPECT_EQ(Vr()->LaidOutPoints(), 13);
  // Lights point 5 directly, without a running sequence. Both views must change together, and the
  // other twelve points must carry the unlit sprite.
  Vr()->SetLineRun(5);
  for (const char* view : {"Left", "Right"})
    for (int k = 0; k < 13; ++k) {
      auto* img = Component<engine::Image>(std::string("Canvas/") + view + "View/Points/P" +
                                           std::to_string(k));
      EXPECT_EQ(img->Sprite, k == 5 ? Vr()->Xuanzhong : Vr()->WeiXunZhong) << view << k;
    }
  Vr()->ButtonLevelTest();
  D().RunFrames(1);
  // 2 o'clock is inward for the right eye and number 6 is the mildest of the moderate class, the
  // same grading as in the screen test.
  EXPECT_EQ(TextOf("Canvas/PanelLevelResult/RightEye/Direction"), "内斜");
  EXPECT_EQ(TextOf("Canvas/PanelLevelResult/RightEye/Level"), "中度-");
  Tap("Canvas/PanelLevelResult/Next");
  EXPECT_TRUE(Vr()->LastResultJson.empty());  // the head-mounted test writes no record
}

}  // namespace
