// The login page in the real lumi process, headless, driven by scripts against the stand-in
// server: screenshots of the statement popup, the page, the password panel and an agreement go
// to the build folder's page-shots/.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "tests/app/pages/LoginRegister/LoginPageFixture.h"
#include "tests/support/DevServer.h"
#include "tests/support/LumiProcess.h"

namespace logintest {
namespace {

const std::string kShots = LUMI_BINARY_DIR "/page-shots";

class LoginProcessTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    lumi::testing::DevServer::Config config;
    config.contentDir = pagetest::MakeServedTree(fs::temp_directory_path() /
                                                 ("lumi-loginp-tree-" + std::to_string(getpid())))
                            .string();
    config.args = {"--code-interval", "0"};
    server = new lumi::testing::DevServer(config);
    ASSERT_TRUE(server->Start()) << server->Error();
    fs::create_directories(kShots);
  }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("lumi-login-process-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    dataDir = (folder / "data").string();
  }
  void TearDown() override { fs::remove_all(folder); }

  startup::LumiProcess Lumi() {
    return startup::LumiProcess(folder.string(),
                                {{"LUMI_API_BASE", server->BaseUrl()},
                                 {"LUMI_CONTENT_BASE", server->BaseUrl()},
                                 {"LUMI_FALLBACK_CONTENT_BASE", server->FallbackContentBase()},
                                 {"LUMI_LOG_BASE", server->BaseUrl()},
                                 {"XDG_CONFIG_HOME", (folder / "config").string()}});
  }

  static lumi::testing::DevServer* server;
  fs::path folder;
  std::string dataDir;
};
lumi::testing::DevServer* LoginProcessTest::server = nullptr;

TEST_F(LoginProcessTest, ShotsOfTheStatementThePageThePanelAndAnAgreement) {
  const std::string page = "Canvas/LoginRegister";
  std::string script = "wait-for " + page + "/PolicyPop 60\n" +
                       "wait-for-inactive HotUpdateCanvas/Package/LoadSceneAsync 60\n"
                       "wait 0.5\n"
                       "shot " +
                       kShots + "/login-statement.png\n" + "tap " + page +
                       "/PolicyPop/Panel/Buttons/Agree\n" + "expect-inactive " + page +
                       "/PolicyPop\n" + "type " + page + "/Phone 13812345678\n" + "tap " + page +
                       "/Consent/TogglePolicy\n" +
                       "wait 0.5\n"
                       "shot " +
                       kShots + "/login-page.png\n" + "tap " + page + "/Modes/SetPasswordLink\n" +
                       "expect-active " + page + "/SetPassword/Panel/SetPasswordTitle\n" +
                       "wait 0.5\n"
                       "shot " +
                       kShots + "/login-password-panel.png\n" + "tap " + page +
                       "/SetPassword/Panel/Buttons/Cancel\n" + "expect-inactive " + page +
                       "/SetPassword\n" + "tap " + page + "/Consent/PrivacyPolicy\n" +
                       "wait 2\n"
                       "expect-active " +
                       page + "/AgreementPolicy/Panel/Titles/Privacy\n" + "shot " + kShots +
                       "/login-agreement.png\n";
  auto lumi = Lumi();
  int rc = lumi.Run("shots", script, dataDir);
  ASSERT_EQ(rc, 0) << lumi.Output();
  for (const char* name :
       {"login-statement.png", "login-page.png", "login-password-panel.png", "login-agreement.png"})
    EXPECT_TRUE(fs::exists(kShots + "/" + name)) << name;
}

}  // namespace
}  // namespace logintest
