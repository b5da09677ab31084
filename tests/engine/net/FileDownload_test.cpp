/*
 * Downloads files from a local HTTP server into a temporary folder and checks what is left on disk
 * afterwards. The server makes up its replies from the path: a mode and a size, with bytes
 * computed from their offset, so a test can work out the expected content by itself. Download
 * starts one transfer and runs engine frames until its callback has come. Each test then looks at
 * the result, at the target file, and at any other file left in the folder.
 */
#include "engine/net/FileDownload.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/engine/net/NetTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nettest::LocalServer;
using nettest::RunUntil;

// Each byte depends on its absolute offset, so chunks made separately join into the same data as
// one long call: offset 300 gives 2100 % 251 = 92. The pattern repeats every 251 bytes, which does
// not divide 65536, so a chunk written at the wrong place shows up.
std::string Pattern(size_t offset, size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((offset + i) * 7 % 251);
  return s;
}

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class FileDownloadTest : public EngineFixture {
 protected:
  void SetUp() override {
    // The process id and the test name keep parallel runs and other tests out of this folder.
    dir = fs::temp_directory_path() /
          ("lumi-download-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    // A file of `size` bytes; "cut" announces the whole length and stops half-way.
    server.Http().Get(R"(/(\w+)/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      std::string mode = req.matches[1];
      size_t size = std::stoul(req.matches[2]);
      if (mode == "missing") {
        res.status = 404;
        res.set_content("not here", "text/plain");
        return;
      }
      // The full size is still announced below. For /cut/2000000 the provider delivers 1000000
      // bytes and then returns false, which breaks the reply off.
      size_t stopAt = mode == "cut" ? size / 2 : size;
      res.set_content_provider(size, "application/octet-stream",
                               [stopAt](size_t offset, size_t length, httplib::DataSink& sink) {
                                 if (offset >= stopAt) return false;
                                 // The smallest of three limits: what the server asks for, what is
                                 // left before the stop, and 64 KiB, so that a large file goes out
                                 // in many pieces.
                                 size_t n = std::min({length, stopAt - offset, size_t(65536)});
                                 std::string chunk = Pattern(offset, n);
                                 sink.write(chunk.data(), chunk.size());
                                 return true;
                               });
    });
    ASSERT_TRUE(server.Start());
  }
  void TearDown() override { fs::remove_all(dir); }

  // The result is copied inside the callback, because the caller needs it after the callback has
  // returned.
  FileDownloadResult Download(const std::string& path, const std::string& target) {
    HttpRequest r;
    r.Url = server.Url(path);
    FileDownloadResult out;
    bool done = false;
    FileDownload::Start(*engine.Get<HttpClient>(), r, target, [&](FileDownloadResult& res) {
      out = res;
      done = true;
    });
    EXPECT_TRUE(RunUntil(
        engine, *clock, [&] { return done; }, 60));
    return out;
  }
  // Files in the folder other than `keep`.
  std::vector<std::string> Leftovers(const std::string& keep) {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir))
      if (e.path().filename() != keep) out.push_back(e.path().filename().string());
    return out;
  }

  fs::path dir;
  LocalServer server;
};

TEST_F(FileDownloadTest, ACompleteReplyLandsWholeAtTheTarget) {
  // 48 chunks of 65536 bytes and 17 more, so the last piece is a short one.
  const size_t size = 3 * 1024 * 1024 + 17;
  std::string target = (dir / "video.mp4").string();
  FileDownloadResult r = Download("/ok/" + std::to_string(size), target);
  EXPECT_TRUE(r.Saved) << r.FileError << r.Response.Error;
  EXPECT_EQ(r.Response.State, HttpState::Finished);
  EXPECT_EQ(r.Response.BodyBytes, size);
  EXPECT_EQ(ReadFile(target), Pattern(0, size));
  EXPECT_TRUE(Leftovers("video.mp4").empty());
}

TEST_F(FileDownloadTest, AFailedReplyLeavesTheEarlierFileAndNoTrace) {
  struct Case {
    const char* path;
    HttpState state;
  } cases[] = {{"/missing/100", HttpState::Finished}, {"/cut/2000000", HttpState::Error}};
  std::string target = (dir / "clip.mp3").string();
  for (const Case& c : cases) {
    std::ofstream(target, std::ios::binary) << "the good old file";
    FileDownloadResult r = Download(c.path, target);
    EXPECT_FALSE(r.Saved) << c.path;
    EXPECT_EQ(r.Response.State, c.state) << c.path << r.Response.Error;
    EXPECT_EQ(ReadFile(target), "the good old file") << c.path;
    EXPECT_TRUE(Leftovers("clip.mp3").empty()) << c.path;
    // The second round starts without a target, since a failed download must not create one
    // either, not even empty or partial.
    fs::remove(target);
    r = Download(c.path, target);
    EXPECT_FALSE(fs::exists(target)) << c.path;
    EXPECT_TRUE(Leftovers("clip.mp3").empty()) << c.path;
  }
}

TEST_F(FileDownloadTest, TwoDownloadsToOnePathLeaveOneWholeFile) {
  const size_t size = 1500000;
  std::string target = (dir / "same.bin").string();
  int done = 0;
  std::vector<FileDownloadResult> results;
  // Both downloads are started before a frame runs, so they overlap. They write the same content,
  // and the target must come out whole with no working file left, whichever ends last.
  for (int i = 0; i < 2; ++i) {
    HttpRequest r;
    r.Url = server.Url("/ok/" + std::to_string(size));
    FileDownload::Start(*engine.Get<HttpClient>(), r, target, [&](FileDownloadResult& res) {
      results.push_back(res);
      ++done;
    });
  }
  ASSERT_TRUE(RunUntil(
      engine, *clock, [&] { return done == 2; }, 60));
  EXPECT_TRUE(results[0].Saved);
  EXPECT_TRUE(results[1].Saved);
  EXPECT_EQ(ReadFile(target), Pattern(0, size));
  EXPECT_TRUE(Leftovers("same.bin").empty());
}

}  // namespace
}  // namespace engine
