// Streamed cache downloads from the stand-in server's content tree.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/app/framework/net/AppNetFixture.h"
#include "tests/support/DevServer.h"

// Under AddressSanitizer freed memory is held back (256 MB by default) to catch late uses; the
// paused transfer's buffers would then count as resident growth that a normal build never has.
extern "C" const char* __asan_default_options() {
  // The sanitizer runtime finds this function by its name at start-up, so the name and the C
  // linkage must stay as they are.
  return "quarantine_size_mb=8";
}

namespace {

namespace fs = std::filesystem;

// Reads the process's resident memory from Linux's /proc. The 6 skips "VmRSS:", and atol passes
// over the blanks before the number. Without such a line the result is 0.
long ResidentKiB() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

// Deterministic bytes, so that a block written twice or out of order shows.
void WritePattern(const std::string& path, size_t size) {
  std::ofstream out(path, std::ios::binary);
  std::vector<char> chunk(1 << 20);
  for (size_t done = 0; done < size;) {
    size_t n = std::min(chunk.size(), size - done);
    // The byte at position p is (p / 4096 + p) % 251. Position 0 gives 0 and position 4096 gives
    // 4097 % 251 = 81, so neighbouring 4096-byte blocks differ and a swapped or repeated one is
    // noticed.
    for (size_t i = 0; i < n; ++i)
      chunk[i] = static_cast<char>(((done + i) / 4096 + (done + i)) % 251);
    out.write(chunk.data(), static_cast<std::streamsize>(n));
    done += n;
  }
}

// Compares piece by piece, 1 MiB at a time, so that checking a large file does not need it in
// memory. Differing read counts mean differing lengths.
bool SameFiles(const std::string& a, const std::string& b) {
  std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
  std::vector<char> bx(1 << 20), by(1 << 20);
  while (x && y) {
    x.read(bx.data(), static_cast<std::streamsize>(bx.size()));
    y.read(by.data(), static_cast<std::streamsize>(by.size()));
    if (x.gcount() != y.gcount() ||
        std::memcmp(bx.data(), by.data(), static_cast<size_t>(x.gcount())) != 0)
      return false;
  }
  // A length that is a whole number of pieces ends with one more read of zero bytes: 200 MiB takes
  // 200 full reads and then an empty one that stops both streams. If just one file could be
  // opened, the loop is skipped and the result is false.
  return !x && !y;
}

class DownFileDateTest : public appnet::AppNetFixture {
 protected:
  static void SetUpTestSuite() {
    // The process id keeps test runs going on at the same time out of each other's folders.
    content = fs::temp_directory_path() / ("lumi-content-" + std::to_string(::getpid()));
    fs::create_directories(content);
    // Writing 200 MiB is slow, so the file and the server are made once and shared by the whole
    // suite.
    WritePattern((content / "big.bin").string(), kBig);
    lumi::testing::DevServer::Config config;
    config.contentDir = content.string();
    server = new lumi::testing::DevServer(config);
    ASSERT_TRUE(server->Start()) << server->Error();
  }
  static void TearDownTestSuite() {
    // The server goes first, as it serves from the folder removed next.
    delete server;
    fs::remove_all(content);
  }
  // Runs DownFileDate to its end; Success or Fail says which.
  std::string Download(const std::string& url, const std::string& target,
                       const std::function<void()>& eachFrame = nullptr) {
    // An empty outcome means the transfer is still running. Either callback fills it, which ends
    // the wait below, and a failure brings the config's Log along for the caller to check.
    std::string outcome;
    auto c = HttpFromConfig::Make("视频", AbsentString(url), target);
    c->Success = [&](HttpFromConfig&) { outcome = "success"; };
    c->Fail = [&](HttpFromConfig& cfg) { outcome = "fail:" + cfg.Log; };
    HttpWeb::DownFileDate(c);
    EXPECT_TRUE(RunUntil(
        [&] {
          // The condition is checked over and over while the download runs, which gives the memory
          // test its chance to take samples.
          if (eachFrame) eachFrame();
          return !outcome.empty();
        },
        240));
    return outcome;
  }
  static constexpr size_t kBig = 200u * 1024 * 1024;
  static fs::path content;
  static lumi::testing::DevServer* server;
};
fs::path DownFileDateTest::content;
lumi::testing::DevServer* DownFileDateTest::server = nullptr;

TEST_F(DownFileDateTest, A200MegabyteFileStreamsToDiskInBoundedMemory) {
  std::string target = PathStatic::PersistentDataPath::VIDEOFILE + "/big.bin";
  long before = ResidentKiB(), peak = before;
  std::string outcome = Download(server->BaseUrl() + "/big.bin", target,
                                 [&] { peak = std::max(peak, ResidentKiB()); });
  EXPECT_EQ(outcome, "success");
  // The limit is 32 MiB in KiB. A download that collected the 200 MiB body in memory would go far
  // past it.
  EXPECT_LT(peak - before, 32 * 1024) << "resident memory grew by " << (peak - before) << " KiB";
  std::printf("resident memory growth during the download: %ld KiB\n", peak - before);
  ASSERT_EQ(fs::file_size(target), kBig);
  EXPECT_TRUE(SameFiles(target, (content / "big.bin").string()));
  EXPECT_TRUE(appnet::LogCapture::Instance().Contains("下载请求结束处理:视频"));
}

TEST_F(DownFileDateTest, ADownloadCutShortLeavesNoFile) {
  ASSERT_TRUE(server->SetFault("/big.bin", "truncate", 5 * 1024 * 1024));
  std::string target = PathStatic::PersistentDataPath::VIDEOFILE + "/cut.bin";
  std::string outcome = Download(server->BaseUrl() + "/big.bin", target);
  // The server is shared by the suite, so the fault is lifted before any check can end the test
  // early.
  server->ClearFaults();
  EXPECT_EQ(outcome.rfind("fail:Info:视频\nMeg:请求执行过程中出现意外错误", 0), 0u) << outcome;
  EXPECT_FALSE(fs::exists(target));
  // directory_iterator throws on a missing folder, so it is created first. Anything found inside
  // counts as left over, a partly written file under another name included.
  fs::create_directories(PathStatic::PersistentDataPath::VIDEOFILE);
  for (auto& e : fs::directory_iterator(PathStatic::PersistentDataPath::VIDEOFILE))
    ADD_FAILURE() << "left behind: " << e.path();
}

TEST_F(DownFileDateTest, AnErrorReplyNeverReplacesAGoodFile) {
  std::string target = PathStatic::PersistentDataPath::VIDEOFILE + "/kept.mp4";
  fs::create_directories(PathStatic::PersistentDataPath::VIDEOFILE);
  // The temporary stream closes at the end of this statement, so the old content is on disk before
  // the download starts.
  std::ofstream(target) << "good";
  std::string outcome = Download(server->BaseUrl() + "/no/such/file.mp4", target);
  EXPECT_EQ(outcome.rfind("fail:", 0), 0u) << outcome;
  std::ifstream in(target);
  std::string kept((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(kept, "good");
}

}  // namespace
