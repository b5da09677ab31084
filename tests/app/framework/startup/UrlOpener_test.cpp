// Opening links with the system's opener: which addresses are accepted, that a refused one tells
// the user, and that the opener gets its argument as one argument, without a shell.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "app/framework/platform/UrlOpener.h"
#include "tests/support/StartupFixture.h"

namespace startup {
namespace {

// Checks which links reach the system's opener by putting a recorder in its place. SetUp loads the
// first scene, so that tips have a canvas to appear on, and installs a launcher that notes each
// address and reports success. An accepted link must show up in that record, a refused one as a
// tip request instead. The last test needs no fixture: it starts a real program through Spawn.
class UrlOpenerTest : public StartupFixture {
 protected:
  void SetUp() override {
    LoadFirstScene();
    Step();
    UrlOpener::SetLauncher([this](const std::string& url) -> engine::Result<void> {
      launched.push_back(url);
      return {};
    });
  }
  std::vector<std::string> launched;
};

TEST_F(UrlOpenerTest, AcceptedAndRefusedLinks) {
  struct Case {
    std::string url;
    bool accepted;
  };
  // The refused store ids each break one rule: "com..app" has an empty part, "1com.app" starts
  // with a digit and "app" has no dot. Spaces, line breaks and a leading dash are refused as well.
  std::vector<Case> cases = {
      {"https://service.example.org/contact?id=1", true},
      {"http://127.0.0.1:8765/service/contact", true},
      {"HTTPS://Example.org/Path", true},
      {"market://details?id=com.lumi.app", true},
      {"market://details?id=com.lumi_kids.app2", true},
      {"", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.org/x", false},
      {"https://", false},
      {"https://example.org/a b", false},
      {"https://example.org/\n--help", false},
      {"-h", false},
      {"market://details?id=com.lumi.app&x=1", false},
      {"market://details?id=com..app", false},
      {"market://details?id=1com.app", false},
      {"market://details?id=app", false},
      {"market://search?q=lumi", false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.url);
    launched.clear();
    ctr->Requests.clear();
    EXPECT_EQ(UrlOpener::OpenUrl(c.url), c.accepted);
    EXPECT_EQ(launched.size(), c.accepted ? 1u : 0u);
    // The empty check comes first because back() on an empty vector is undefined.
    bool tipped = !ctr->Requests.empty() &&
                  ctr->Requests.back() == std::string("StatusBarTip:") + UrlOpener::RefusedTip;
    EXPECT_EQ(tipped, !c.accepted);
    // The empty link is left out because find("") matches at position 0 of every line.
    if (!c.accepted && !c.url.empty())
      for (auto& line : logLines) {
        EXPECT_EQ(line.find(c.url), std::string::npos) << "refused links are not logged";
      }
  }
}

TEST_F(UrlOpenerTest, StorePagesAreBuiltFromAnApplicationId) {
  EXPECT_TRUE(UrlOpener::OpenStorePage("com.lumi.app"));
  EXPECT_EQ(launched, std::vector<std::string>{"market://details?id=com.lumi.app"});
  EXPECT_FALSE(UrlOpener::OpenStorePage("com.lumi.app&id=evil"));
  EXPECT_FALSE(UrlOpener::OpenStorePage(""));
  // Still one launch: neither refused id reached the launcher.
  EXPECT_EQ(launched.size(), 1u);
}

TEST_F(UrlOpenerTest, AnOpenerThatCannotStartIsToldToTheUser) {
  // Replaces the recorder from SetUp. The link itself is valid, so the false result comes from the
  // launcher's failure.
  UrlOpener::SetLauncher(
      [](const std::string&) { return engine::Result<void>::Fail("no opener"); });
  EXPECT_FALSE(UrlOpener::OpenUrl("https://example.org/"));
  EXPECT_EQ(ctr->Requests.back(), std::string("StatusBarTip:") + UrlOpener::RefusedTip);
  EXPECT_TRUE(Active(STATUS_BAR));
}

TEST(UrlOpenerSpawn, TheArgumentReachesTheProgramAsOneArgumentWithoutAShell) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  auto dir = std::filesystem::temp_directory_path() / ("lumi-spawn-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // A shell would run the second command and split the name; posix_spawn hands it over whole.
  std::string name = (dir / "a b; touch injected").string();
  ASSERT_TRUE(UrlOpener::Spawn({"touch", name}));
  // Spawn can return before touch has made the file, so the test polls for up to ten seconds.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!std::filesystem::exists(name) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(std::filesystem::exists(name));
  EXPECT_FALSE(std::filesystem::exists("injected"));
  EXPECT_FALSE(std::filesystem::exists(dir / "a"));
  // A program that does not exist is reported by Spawn's own result.
  EXPECT_FALSE(UrlOpener::Spawn({"lumi-no-such-program-xyz", "https://example.org"}));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace startup
