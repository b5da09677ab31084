/*
 * Runs the web download coroutines against a local server and against files in the data folder. A
 * test builds a request or a small coroutine, hands it to Await, and then reads the result from
 * the request object, the log capture or the server's hit counter. The suite set-up must first
 * write the served GIF and start the server. That server is shared by the tests, so hits are
 * compared with a count taken just before.
 */
#include "app/framework/tools/WebTask.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/task/Scheduler.h"
#include "tests/app/framework/net/AppNetFixture.h"
#include "tests/support/DevServer.h"

namespace {

namespace fs = std::filesystem;

class WebTaskTest : public appnet::AppNetFixture {
 protected:
  static void SetUpTestSuite() {
    // The process id keeps two test runs at the same time out of each other's folder.
    content = fs::temp_directory_path() / ("lumi-webtask-" + std::to_string(::getpid()));
    fs::create_directories(content / "Media");
    // The length is given because the text contains zero bytes: without it the string would end
    // after seven bytes, and the size check of 10 further down would fail.
    std::ofstream(content / "Media" / "rain.gif", std::ios::binary)
        << std::string("GIF89a\x01\x00\x01\x00", 10);
    lumi::testing::DevServer::Config config;
    config.contentDir = content.string();
    server = new lumi::testing::DevServer(config);
    ASSERT_TRUE(server->Start()) << server->Error();
  }
  static void TearDownTestSuite() {
    delete server;
    fs::remove_all(content);
  }
  // Runs the task on the canvas controller until it has completed.
  void Await(engine::Task task) {
    auto handle = ctr->StartCoroutine(std::move(task));
    // A failed ASSERT here returns from Await only; the calling test goes on to its own checks.
    ASSERT_TRUE(RunUntil([&] { return !handle.IsRunning(); }));
  }
  static fs::path content;
  static lumi::testing::DevServer* server;
};
fs::path WebTaskTest::content;
lumi::testing::DevServer* WebTaskTest::server = nullptr;

TEST_F(WebTaskTest, AGifFromALocalFileGivesItsBytes) {
  std::string path = (dataDir / "cached.gif").string();
  std::ofstream(path, std::ios::binary) << std::string("GIF89a-local", 12);
  // Starts empty, so a task that ends without calling either callback fails the check as well.
  std::string outcome;
  auto c = HttpFromConfig::Make(
      "动图", AbsentString(WebTask::GetPlatSavePath(path)),
      [&](HttpFromConfig&) { outcome = "success"; }, [&](HttpFromConfig&) { outcome = "fail"; });
  Await(WebTask::GetTextureGif(c));
  EXPECT_EQ(outcome, "success");
  EXPECT_EQ(std::string(c->Byte.begin(), c->Byte.end()), "GIF89a-local");
  EXPECT_TRUE(appnet::LogCapture::Instance().Contains("下载贴图Gif文件:file://" + path));
}

TEST_F(WebTaskTest, AMissingSoundIsAProtocolErrorAndTheTaskStillEnds) {
  std::string url = server->BaseUrl() + "/Media/none.mp3";
  bool failed = false;
  auto c =
      HttpFromConfig::Make("提示音", AbsentString(url), [](HttpFromConfig&) { ADD_FAILURE(); });
  c->Fail = [&](HttpFromConfig&) { failed = true; };
  Await(WebTask::GetAudioClip(c));
  EXPECT_TRUE(failed);
  EXPECT_EQ(c->Log, "Code:404,Info:提示音网络协议错误,刷新网络连接");
  EXPECT_TRUE(appnet::LogCapture::Instance().Contains("提示音请求失败:" + c->Log));
  EXPECT_FALSE(c->Clip);
}

TEST_F(WebTaskTest, ALocalFileIsDownloadedOnceThenServedFromTheCache) {
  std::string url = server->BaseUrl() + "/Media/rain.gif";
  int hits = server->Hits("/Media/rain.gif");
  std::vector<std::string> local;
  // The lambda is a coroutine that reaches its captures through the closure object, so it needs a
  // name that lives until Await returns. Called as a temporary, it would resume with dangling
  // captures.
  auto twice = [&]() -> engine::Task {
    local.push_back(co_await WebTask::GetLocalFile(url, DownloadFileType::TEXTUREFILE));
    local.push_back(co_await WebTask::GetLocalFile(url, DownloadFileType::TEXTUREFILE));
  };
  Await(twice());
  std::string path = PathStatic::PersistentDataPath::TEXTUREFILE + "/rain.gif";
  EXPECT_EQ(local, (std::vector<std::string>{"file://" + path, "file://" + path}));
  EXPECT_EQ(fs::file_size(path), 10u);
  // Two requests, one hit: the second answer came from the file on disk.
  EXPECT_EQ(server->Hits("/Media/rain.gif"), hits + 1);
  // A name that is no plain file name is never turned into a path.
  EXPECT_EQ(WebTask::CachePath(server->BaseUrl() + "/Media/", DownloadFileType::TEXTUREFILE), "");
  EXPECT_EQ(WebTask::CachePath(server->BaseUrl() + "/..", DownloadFileType::TEXTUREFILE), "");
}

}  // namespace
