// The app canvas controller and its panels on the real first scene: start-up, the splash, a
// second canvas, the loading panel texts, orientation, the window panel, the training overlay
// and the analytics events.
#include <gtest/gtest.h>

#include <fstream>

#include "app/framework/config/GameStatic.h"
#include "app/framework/config/PathStatic.h"
#include "app/framework/model/AppLogManager.h"
#include "app/framework/model/cache/TextureDataManager.h"
#include "app/framework/platform/AnalyticsSdk.h"
#include "app/framework/platform/UrlOpener.h"
#include "app/framework/tools/LocalPrefs.h"
#include "app/framework/view/InitApp.h"
#include "engine/core/Time.h"
#include "engine/media/AudioListener.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Settings.h"
#include "engine/reflect/SceneReader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "tests/support/StartupFixture.h"

namespace startup {
namespace {

class AppCanvasTest : public StartupFixture {};

TEST_F(AppCanvasTest, StartUpCreatesTheCacheFoldersAndReadsTheStatement) {
  // One folder exists already, with a file in it that must survive.
  std::filesystem::create_directories(PathStatic::PersistentDataPath::AUDIOFILE);
  std::ofstream(PathStatic::PersistentDataPath::AUDIOFILE + "/kept.mp3") << "x";
  // Must be stored before the scene loads, because the start-up code copies it into
  // GameStatic::IsMyUserStatement.
  LocalPrefs::SetInt("MyUserStatement", 1);
  // Checked before loading as well, to show that it is the start-up that switches the mode.
  EXPECT_EQ(GameStatic::UpdateMode, UpdateMode::OfflinePlayMode);
  LoadFirstScene();
  EXPECT_EQ(GameStatic::UpdateMode, UpdateMode::HostPlayMode);
  EXPECT_TRUE(GameStatic::IsMyUserStatement);
  for (auto& folder : InitApp::CacheFolders())
    EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
  EXPECT_TRUE(std::filesystem::exists(PathStatic::PersistentDataPath::AUDIOFILE + "/kept.mp3"));
  // The package cache is not among the folders made at start-up; only those listed by CacheFolders
  // are.
  EXPECT_FALSE(std::filesystem::exists(PathStatic::PersistentDataPath::PACKAGECACHE));
  EXPECT_EQ(InitApp::CacheFolders().back(), PathStatic::PersistentDataPath::DATAPACKET);
}

TEST_F(AppCanvasTest, TheStatementFlagIsFalseOnAFirstRun) {
  LoadFirstScene();
  EXPECT_FALSE(GameStatic::IsMyUserStatement);
  EXPECT_FALSE(GameStatic::IsLogin);
}

TEST_F(AppCanvasTest, TheSplashShowsFor4100msThenIsGoneForGood) {
  LoadFirstScene();
  Step();
  EXPECT_TRUE(Active(SPLASH));
  EXPECT_TRUE(ctr->IsSurvivor());
  Advance(4.0);
  EXPECT_TRUE(Active(SPLASH));
  Advance(0.15);
  EXPECT_EQ(engine.Find(SPLASH), nullptr);
  EXPECT_FALSE(GameStatic::IsLogin) << "no saved login: LoginRegister is the first package";
  EXPECT_EQ(Str(GameStatic::MainPackageName), "LoginRegister");
}

TEST_F(AppCanvasTest, ASecondFirstSceneLeavesTheSurvivingCanvasAlone) {
  LoadFirstScene();
  Step();
  // The pointers and the log count are taken before the second load, so that the checks can tell
  // the surviving canvas from a new one that merely looks the same.
  HotUpdateCtr* first = ctr;
  SetActiveRequest* firstStack = stack;
  int hooks = LogCount("sdk：");
  auto report = engine::SceneReader::ReadFile(FirstScenePath());
  ASSERT_TRUE(report.Built);
  // The scene built from the file is handed over to the engine here; report no longer owns it.
  engine.LoadSceneNow(std::move(report.Built));
  Step();
  Step();
  auto canvases = engine.FindAll<HotUpdateCtr>();
  // An ASSERT, because the next line reads element 0.
  ASSERT_EQ(canvases.size(), 1u);
  EXPECT_EQ(canvases[0], first);
  EXPECT_EQ(HotUpdateCtr::Instance.Get(), first);
  EXPECT_EQ(SetActiveRequest::Instance.Get(), firstStack);
  EXPECT_EQ(LogCount("sdk："), hooks) << "no second pre-initialisation";
  // One log hook: an error shows on the surviving screen log once, not twice.
  GameStatic::IsMyUserStatement = true;
  engine::Settings::Instance().Set("log_base", "http://127.0.0.1:9");
  engine::Log::Error("only once");
  EXPECT_EQ(TextOf(SCREEN_LOG), "Error日志:\nonly once跟踪:\n");
}

TEST_F(AppCanvasTest, RequestsAreRecordedAndBounded) {
  LoadFirstScene();
  Step();
  // The last pass has i = 249, which is odd, so the final request is false. That is why the newest
  // entry ends in 0 and the wait panel is hidden. The 250 calls overrun the limit, and the entry
  // at the back shows that old ones are dropped, not new ones.
  for (int i = 0; i < 250; ++i) ctr->WaitLoadActiveSet(i % 2 == 0);
  EXPECT_EQ(ctr->Requests.size(), HotUpdateCtr::RequestLimit);
  EXPECT_EQ(ctr->Requests.back(), "WaitLoadActiveSet:0");
  EXPECT_FALSE(Active("HotUpdateCanvas/System/WaitWeb"));
  ctr->WaitLoadActiveSet(true);
  EXPECT_TRUE(Active("HotUpdateCanvas/System/WaitWeb"));
}

TEST_F(AppCanvasTest, LoadingPanelTexts) {
  LoadFirstScene();
  Step();
  const std::string version = std::string(LOADING) + "/TextVersion";
  const std::string message = std::string(LOADING) + "/TextProgress";
  auto* bar =
      Object(std::string(LOADING) + "/ProgressBack/ProgressBar")->GetComponent<engine::Image>();
  ctr->LoadScenePanelSet(true);
  EXPECT_TRUE(Active(LOADING));
  EXPECT_EQ(TextOf(std::string(LOADING) + "/RegistrationNumber"),
            HotUpdatePackage::DefaultFilingNumber);
  // Each of the three calls fills one argument and leaves the others empty or 0. The checks after
  // them therefore also prove that a later call does not wipe what an earlier one set. The second
  // argument is split at the comma: the part before it becomes the course name, the part after it
  // the version.
  ctr->SetVersionProgressInfo("资源正在加载3/8", "", 0);
  ctr->SetVersionProgressInfo("", "", 0.33f);
  ctr->SetVersionProgressInfo("", "首页,123", 0);
  EXPECT_EQ(TextOf(message), "资源正在加载3/8");
  EXPECT_FLOAT_EQ(bar->FillAmount, 0.33f);
  EXPECT_EQ(TextOf(version), "课程名称：首页\n版本信息：123");
  // Empty values and a progress of 0 change nothing.
  ctr->SetVersionProgressInfo("", "", 0);
  EXPECT_EQ(TextOf(message), "资源正在加载3/8");
  EXPECT_FLOAT_EQ(bar->FillAmount, 0.33f);
  EXPECT_EQ(TextOf(version), "课程名称：首页\n版本信息：123");
  // Shown again: bar and message start afresh, the version stays until the next report.
  ctr->LoadScenePanelSet(false);
  EXPECT_FALSE(Active(LOADING));
  ctr->LoadScenePanelSet(true);
  EXPECT_FLOAT_EQ(bar->FillAmount, 0);
  EXPECT_EQ(TextOf(message), "");
  EXPECT_EQ(TextOf(version), "课程名称：首页\n版本信息：123");
  // The error panel opens over the loading panel; its texts are its own.
  ctr->PackageLogError("title", "content");
  EXPECT_TRUE(Active(PACKAGE_ERROR));
  EXPECT_TRUE(Active(LOADING));
  // The panel shows its fixed heading, not the "title" passed in.
  EXPECT_EQ(TextOf(std::string(PACKAGE_ERROR) + "/Panel/Title"), "资源加载失败");
}

TEST_F(AppCanvasTest, ThePackageErrorPanelButtons) {
  LoadFirstScene();
  Step();
  ctr->PackageLogError("t", "c");
  Press(std::string(PACKAGE_ERROR) + "/Panel/Buttons/Reload");
  EXPECT_FALSE(Active(PACKAGE_ERROR));
  // Reload has closed the panel, so it is opened again before the next button is pressed.
  ctr->PackageLogError("t", "c");
  Press(std::string(PACKAGE_ERROR) + "/Panel/Buttons/Teacher");
  EXPECT_EQ(UrlOpener::Opened(), std::vector<std::string>{"https://service.example.org/contact"});
  Press(std::string(PACKAGE_ERROR) + "/Panel/Buttons/Exit");
  EXPECT_TRUE(engine.QuitRequested());
}

TEST_F(AppCanvasTest, TheGlobalResetRestoresVolumeAndTimeAndEmptiesTheCaches) {
  LoadFirstScene();
  Step();
  // Volume, time scale and both caches are first moved away from their reset state; otherwise the
  // checks would pass even if the reset did nothing.
  engine::Time::SetTimeScale(0.25f);
  engine::AudioListener::SetVolume(0.3f);
  TextureDataManager::GetInstance().AddTexture("https://example.org/a.png",
                                               engine::Texture::Create(2, 2));
  AppLogManager::GetInstance().AddLogData("reported once");
  ctr->InitGlobalConfig();
  EXPECT_EQ(engine::Time::TimeScale(), 1);
  EXPECT_EQ(engine::AudioListener::Volume(), 1);
  EXPECT_EQ(TextureDataManager::GetInstance().Count(), 0u);
  EXPECT_FALSE(AppLogManager::GetInstance().IsHaveLogData("reported once"));
}

// Landscape uses 2048 x 1536 with a match value of 1, portrait 1100 x 1624 with 0. Both directions
// are called in turn, so the second call has to replace all three values of the first.
TEST_F(AppCanvasTest, CanvasReferenceFollowsTheOrientation) {
  LoadFirstScene();
  auto* canvas = Object(CANVAS)->GetComponent<engine::Canvas>();
  ctr->HotUpdateCanvasPortrait(false);
  EXPECT_EQ(canvas->ReferenceResolution.x, 2048);
  EXPECT_EQ(canvas->ReferenceResolution.y, 1536);
  EXPECT_EQ(canvas->MatchWidthOrHeight, 1);
  ctr->HotUpdateCanvasPortrait(true);
  EXPECT_EQ(canvas->ReferenceResolution.x, 1100);
  EXPECT_EQ(canvas->ReferenceResolution.y, 1624);
  EXPECT_EQ(canvas->MatchWidthOrHeight, 0);
}

TEST_F(AppCanvasTest, TheWindowPanelOffersTheOtherModeAndSizesTheScreen) {
  LoadFirstScene();
  Step();
  const std::string panel = "HotUpdateCanvas/System/WindowsSet";
  struct Case {
    int w, h;
    int wantW, wantH;
  };
  // The window gets two thirds of the screen size, with fractions cut off: 1080 x 2340 gives 720 x
  // 1560, and 1000 gives 666, not 667. Full screen is set again on each pass because the Window
  // button of the pass before has left it.
  for (auto c : {Case{1080, 2340, 720, 1560}, Case{1000, 1000, 666, 666}}) {
    engine::Screen::SetFullScreen(true);
    engine::Screen::SetResolution(c.w, c.h);
    ctr->WindowsPanelSet();
    ASSERT_TRUE(Active(panel));
    EXPECT_TRUE(Active(panel + "/Panel/Buttons/Window"));
    EXPECT_FALSE(Active(panel + "/Panel/Buttons/FullScreen"));
    Press(panel + "/Panel/Buttons/Window");
    EXPECT_EQ(engine::Screen::Width(), c.wantW);
    EXPECT_EQ(engine::Screen::Height(), c.wantH);
    EXPECT_FALSE(engine::Screen::FullScreen());
    EXPECT_FALSE(Active(panel));
  }
  // Windowed: the panel offers full screen; without a display list the size stays.
  engine::Screen::SetResolution(600, 800);
  ctr->WindowsPanelSet();
  EXPECT_TRUE(Active(panel + "/Panel/Buttons/FullScreen"));
  EXPECT_FALSE(Active(panel + "/Panel/Buttons/Window"));
  Press(panel + "/Panel/Buttons/FullScreen");
  EXPECT_TRUE(engine::Screen::FullScreen());
  EXPECT_EQ(engine::Screen::Width(), 600);
  EXPECT_EQ(engine::Screen::Height(), 800);
  // A second toggle hides it.
  ctr->WindowsPanelSet();
  ctr->WindowsPanelSet();
  EXPECT_FALSE(Active(panel));
}

TEST_F(AppCanvasTest, TheTrainingOverlayCountsUnscaledTimeAndQuitTurnsBackToPortrait) {
  LoadFirstScene();
  Step();
  const std::string training = "HotUpdateCanvas/Gaming/Training";
  auto* canvas = Object(CANVAS)->GetComponent<engine::Canvas>();
  ctr->OpenGameTime();
  EXPECT_EQ(engine::Screen::Orientation(), engine::ScreenOrientation::LandscapeLeft);
  EXPECT_EQ(canvas->ReferenceResolution.x, 2048);
  EXPECT_TRUE(Active(training));
  // With the time scale at 0, scaled time stands still, so the clock can only advance if it counts
  // unscaled time. The 65.5 s are shown as 01:05, with the half second dropped.
  engine::Time::SetTimeScale(0);
  engine::AudioListener::SetVolume(0.2f);
  Advance(65.5);
  EXPECT_EQ(TextOf(training + "/TextGameTime"), "01:05");
  Press(training + "/QuitCourse");
  EXPECT_EQ(engine::Screen::Orientation(), engine::ScreenOrientation::Portrait);
  // Quitting sets a width of 750, unlike the 1100 that HotUpdateCanvasPortrait(true) gives, so the
  // two portrait layouts must not be taken for one another.
  EXPECT_EQ(canvas->ReferenceResolution.x, 750);
  EXPECT_EQ(canvas->ReferenceResolution.y, 1624);
  EXPECT_FALSE(Active(training));
  EXPECT_EQ(engine::Time::TimeScale(), 1) << "the global reset ran";
  EXPECT_EQ(engine::AudioListener::Volume(), 1);
  // Opened in landscape the orientation and the scaler stay as they are.
  ctr->HotUpdateCanvasPortrait(true);
  engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeRight);
  ctr->OpenGameTime();
  EXPECT_EQ(engine::Screen::Orientation(), engine::ScreenOrientation::LandscapeRight);
  EXPECT_EQ(canvas->ReferenceResolution.x, 1100);
  Press(training + "/AddQiWei");
  EXPECT_EQ(UrlOpener::Opened().back(), "https://service.example.org/contact");
}

TEST_F(AppCanvasTest, AnalyticsEventsInitialiseFirstAndNeverLogTheKeyOrThePhone) {
  // Set before the scene loads, since the controller takes its key from the settings during
  // start-up.
  engine::Settings::Instance().Set("analytics_key", "0123456789abcdef");
  LoadFirstScene();
  Step();
  EXPECT_EQ(ctr->AnalyticsKey, "0123456789abcdef");
  EXPECT_TRUE(AnalyticsSdk::Instance().IsPreInitialised());
  // Start-up only pre-initialises the SDK; the full initialisation waits for the first event.
  EXPECT_FALSE(AnalyticsSdk::Instance().IsInitialised());
  GameStatic::User_phone = "13712345678";
  ctr->UploadEvent(1);
  // 0.25 s lies before the 300 ms wait is over, and the further 0.1 s brings the total to 0.35 s,
  // just past it. Initialisation is already done at the first check while the event is still
  // pending.
  Advance(0.25);
  EXPECT_TRUE(GameStatic::IsInitAd);
  EXPECT_TRUE(AnalyticsSdk::Instance().Events().empty()) << "the event waits 300 ms";
  Advance(0.1);
  ASSERT_EQ(AnalyticsSdk::Instance().Events().size(), 1u);
  // A copy, so it stays valid when the next event is added to the list.
  auto e = AnalyticsSdk::Instance().Events()[0];
  EXPECT_EQ(e.Kind, AnalyticsSdk::EventKind::Register);
  EXPECT_EQ(e.Type, "手机号注册");
  EXPECT_FALSE(e.Status.has_value());
  EXPECT_EQ(e.Custom, (AnalyticsSdk::Properties{{"phone", "13712345678"}}));
  // Initialised now: the login event goes at once.
  ctr->UploadEvent(2);
  Step();
  ASSERT_EQ(AnalyticsSdk::Instance().Events().size(), 2u);
  EXPECT_EQ(AnalyticsSdk::Instance().Events()[1].Type, "账号密码登录");
  EXPECT_EQ(AnalyticsSdk::Instance().Events()[1].Status, std::optional<std::string>("已登录"));
  // A number without an event of its own sends nothing, so the count stays at 2.
  ctr->UploadEvent(7);
  Step();
  EXPECT_EQ(AnalyticsSdk::Instance().Events().size(), 2u);
  // The event itself carries the full phone number, as checked above; the rule is only that
  // neither it nor the key shows up in a log line.
  for (auto& line : logLines) {
    EXPECT_EQ(line.find("0123456789abcdef"), std::string::npos) << line;
    EXPECT_EQ(line.find("13712345678"), std::string::npos) << line;
  }
}

TEST_F(AppCanvasTest, AMalformedAnalyticsKeyFailsTheInitialisationAndTheEventOnlyInTheLog) {
  engine::Settings::Instance().Set("analytics_key", "NOT-A-KEY");
  LoadFirstScene();
  Step();
  ctr->UploadEvent(2);
  // Longer than the 300 ms wait, so an empty event list means that the event failed and not that
  // it is still pending.
  Advance(0.4);
  EXPECT_FALSE(GameStatic::IsInitAd);
  EXPECT_TRUE(AnalyticsSdk::Instance().Events().empty());
  EXPECT_TRUE(LogHas("广告初始化失败:"));
  EXPECT_TRUE(LogHas("广告上传事件失败:"));
  // Even a key that is refused must not be quoted in the failure message.
  for (auto& line : logLines) EXPECT_EQ(line.find("NOT-A-KEY"), std::string::npos) << line;
}

TEST(AnalyticsKeyDefault, IsSixteenLowercaseHexCharacters) {
  EXPECT_TRUE(AnalyticsSdk::IsValidKey(AnalyticsSdk::DefaultKey));
  // One case for each way to break the rule: empty, uppercase letters, 15 characters, 17
  // characters, and the right length with a g, which is no hex digit.
  for (const char* bad :
       {"", "0123456789ABCDEF", "0123456789abcde", "0123456789abcdefa", "0123456789abcdeg"})
    EXPECT_FALSE(AnalyticsSdk::IsValidKey(bad)) << bad;
}

}  // namespace
}  // namespace startup
