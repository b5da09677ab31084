// App-level helpers: the warning tip, cache paths of downloads, the login gate and best scores.
#include <gtest/gtest.h>

#include <fstream>

#include "app/framework/control/HotUpdateCtr.h"
#include "app/framework/tools/LocalPrefs.h"
#include "app/framework/tools/OtherTool.h"
#include "engine/ui/Tween.h"
#include "tests/app/framework/tools/ToolsTestSupport.h"

namespace {
using engine::LogType;
using tools_test::AppToolsFixture;
using tools_test::LogRecorder;

// Checks the app-level helpers through what they leave behind: log lines, requests recorded by the
// canvas controller, cache paths, stored scores and running tweens. Engine, data folder and scene
// come from the fixture, and several helpers also read global state such as HotUpdateCtr::Instance
// and GameStatic::IsLogin. Tests therefore set that state in steps and open a new LogRecorder for
// each step, so that earlier lines don't count.
class OtherToolTest : public AppToolsFixture {};

TEST_F(OtherToolTest, TipWarningLogsAndShowsTheTipWhileTheCanvasLives) {
  {
    // No canvas exists yet, so the warning in the log is all that a tip can leave.
    LogRecorder log;
    OtherTool::TipWarning("没有网络");
    EXPECT_EQ(log.Of(LogType::Warning), std::vector<std::string>{"没有网络"});
  }
  engine::GameObject* canvas = engine.CreateObject("HotUpdateCanvas");
  auto* ctr = canvas->AddComponent<HotUpdateCtr>();
  ASSERT_TRUE(HotUpdateCtr::Instance);
  {
    LogRecorder log;
    OtherTool::TipWarning("请输入手机号");
    EXPECT_EQ(log.Of(LogType::Warning), std::vector<std::string>{"请输入手机号"});
    EXPECT_EQ(ctr->Requests, std::vector<std::string>{"StatusBarTip:请输入手机号"});
  }
  // With the canvas destroyed and a frame run, a tip must fall back to the log alone and not reach
  // for the dead controller.
  engine::Engine::Destroy(canvas);
  Step();
  LogRecorder log;
  OtherTool::TipWarning("after");
  EXPECT_EQ(log.Of(LogType::Warning), std::vector<std::string>{"after"});
}

TEST_F(OtherToolTest, IsFileExistsNamesTheCacheFileAfterTheLastSegment) {
  std::filesystem::create_directories(PathStatic::PersistentDataPath::TEXTUREFILE);
  // The query is part of the cached file's name, so ?v=3 below misses although ?v=2 is on disk,
  // while the same last segment under another URL folder hits.
  std::ofstream(PathStatic::PersistentDataPath::TEXTUREFILE + "/a.png?v=2") << "png";
  std::filesystem::create_directories(PathStatic::PersistentDataPath::OTHERFILE);
  struct Case {
    std::string Url;
    DownloadFileType Type;
    std::string Path;
    bool Exists;
  };
  // The path is expected even when the file is absent, as it tells the caller where to save the
  // download. A URL ending in a slash has an empty last segment and gives the bare folder, which
  // doesn't count as a file.
  const std::string tex = PathStatic::PersistentDataPath::TEXTUREFILE;
  const Case cases[] = {
      {"https://cdn.example/x/a.png?v=2", DownloadFileType::TEXTUREFILE, tex + "/a.png?v=2", true},
      {"https://cdn.example/other/a.png?v=2", DownloadFileType::TEXTUREFILE, tex + "/a.png?v=2",
       true},
      {"https://cdn.example/x/a.png?v=3", DownloadFileType::TEXTUREFILE, tex + "/a.png?v=3", false},
      {"https://cdn.example/x/", DownloadFileType::TEXTUREFILE, tex + "/", false},
      {"plain.mp3", DownloadFileType::AUDIOFILE,
       PathStatic::PersistentDataPath::AUDIOFILE + "/plain.mp3", false},
      {"https://cdn.example/v.mp4", DownloadFileType::VIDEOFILE,
       PathStatic::PersistentDataPath::VIDEOFILE + "/v.mp4", false},
      {"https://cdn.example/t.txt", DownloadFileType::TEXTFILE,
       PathStatic::PersistentDataPath::TEXTFILE + "/t.txt", false},
      {"https://cdn.example/b.pak", DownloadFileType::BUNDLEFILE,
       PathStatic::PersistentDataPath::BUNDLEFILE + "/b.pak", false},
      {"https://cdn.example/o.bin", static_cast<DownloadFileType>(9),
       PathStatic::PersistentDataPath::OTHERFILE + "/o.bin", false},
  };
  for (const auto& c : cases) {
    // The old content shows that the output is overwritten, also when the answer is false.
    std::string savePath = "stale";
    EXPECT_EQ(OtherTool::IsFileExists(c.Url, c.Type, savePath), c.Exists) << c.Url;
    EXPECT_EQ(savePath, c.Path) << c.Url;
  }
  // Names that would leave the cache folder name no file at all.
  for (const char* url : {"https://cdn.example/a/..", "https://cdn.example/a/.", ".."}) {
    std::string savePath;
    // The last segment is dropped and only the folder with its slash remains. OTHERFILE was
    // created above, so the false answer doesn't come from a missing folder.
    EXPECT_FALSE(OtherTool::IsFileExists(url, static_cast<DownloadFileType>(9), savePath)) << url;
    EXPECT_EQ(savePath, PathStatic::PersistentDataPath::OTHERFILE + "/") << url;
  }
  EXPECT_EQ(OtherTool::GetPlatSavePath("/data/audiofile/a.mp3"), "file:///data/audiofile/a.mp3");
}

TEST_F(OtherToolTest, HistoryScoreKeepsTheBestOfTheActiveScene) {
  // The key is the active scene's name, Test, followed by History, so each scene keeps its own
  // best.
  const char* key = "TestHistory";
  EXPECT_EQ(OtherTool::HistoryScore(0), "0");
  // An absent key reads as 0, and 0 doesn't beat 0.
  EXPECT_FALSE(LocalPrefs::HasKey(key)) << "a score equal to the best writes nothing";
  struct Step {
    int Score;
    const char* Shown;
    int Stored;
  };
  // The steps build on one another: 30 is stored, 20 and a second 30 leave it, 31 replaces it, and
  // -5 is ignored. The text shown is the best so far, not the score passed in.
  const Step steps[] = {
      {30, "30", 30}, {20, "30", 30}, {30, "30", 30}, {31, "31", 31}, {-5, "31", 31}};
  for (const auto& s : steps) {
    EXPECT_EQ(OtherTool::HistoryScore(s.Score), s.Shown) << s.Score;
    EXPECT_EQ(LocalPrefs::GetInt(key), s.Stored) << s.Score;
  }
  // Closing the shared store forces the next read to come from the file.
  engine::PrefStore::CloseShared();
  EXPECT_EQ(OtherTool::HistoryScore(1), "31") << "the best outlives a restart";
}

TEST_F(OtherToolTest, IsBackLoginRegistTellsAGuestToLogIn) {
  LogRecorder log;
  EXPECT_FALSE(OtherTool::IsBackLoginRegist());
  EXPECT_EQ(log.Of(LogType::Warning),
            std::vector<std::string>{"需要登录才能查看呦！\n正在为你跳转登录界面！"});
  GameStatic::IsLogin = true;
  // Opened after the guest's warning, so it holds only what the logged-in call writes.
  LogRecorder quiet;
  EXPECT_TRUE(OtherTool::IsBackLoginRegist());
  EXPECT_TRUE(quiet.Of(LogType::Warning).empty());
}

TEST_F(OtherToolTest, RemoveTweenRootStopsEveryTween) {
  engine::GameObject* panel = engine.CreateObject("Panel");
  float value = 0;
  // Both tweens last 5 s, so after one frame they are still running and the count of 2 is certain
  // to include them.
  engine::Tween::Float(panel, 0, 1, 5, [&](float v) { value = v; });
  engine::Tween::Scale(panel, 2.0f, 5);
  Step();
  ASSERT_EQ(engine::Tween::ActiveCount(), 2);
  OtherTool::RemoveTweenRoot();
  EXPECT_EQ(engine::Tween::ActiveCount(), 0);
  // The value is kept where the stop left it, neither finished nor reset; a tween still alive
  // would move it during the next second.
  float held = value;
  Advance(1);
  EXPECT_EQ(value, held);
}

TEST_F(OtherToolTest, SendScoresMessageIsAnInfoLine) {
  LogRecorder log;
  OtherTool::SendScoresMessage("score 5");
  EXPECT_EQ(log.Of(LogType::Info), std::vector<std::string>{"score 5"});
}

}  // namespace
