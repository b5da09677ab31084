// The login page in the real lumi process, headless, driven by scripts against the stand-in
// server: screenshots of the statement popup, the page, the password panel and an agreement go
// to the build folder's page-shots/.
#include <gtest/gtest.h>
#include <unistd.h>
#include "tests/support/BuildPaths.h"

#include <filesystem>

#include "tests/app/pages/LoginRegister/LoginPageFixture.h"
#include "tests/support/DevServer.h"
#include "tests/support/LumiProcess.h"

namespace logintest {
namespace {

const std::string kShots = buildpaths::BinaryDir() + "/page-shots";
constexpr const char* kCode = "246810";
const std::string kPage = "Canvas/LoginRegister";
// Waits until `object` is shown and the loading panel and the waiting overlay are gone.
std::string Reach(const std::string& object) {
  return "wait-for " + object +
         " 60\nwait-for-inactive HotUpdateCanvas/Package/LoadSceneAsync 60\n" +
         "frames 2\nwait-for-inactive HotUpdateCanvas/System/WaitWeb 30\n";
}

class LoginProcessTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    lumi::testing::DevServer::Config config;
    config.contentDir = buildpaths::BinaryDir() + "/packages";
    config.args = {"--code-interval", "0"};
    config.smsCode = kCode;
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

TEST_F(LoginProcessTest, AFirstStartLogsInByCodeAndTheNextStartOpensTheHomePageAtOnce) {
  const std::string phone = "13912340001";
  int sends = server->Hits("/app/send_code"), logins = server->Hits("/app/code_register_login");
  std::string first =
      Reach(kPage + "/PolicyPop") + "tap " + kPage + "/PolicyPop/Panel/Buttons/Agree\n" +
      "pref-expect MyUserStatement 1\n" + "tap " + kPage + "/Consent/TogglePolicy\n" + "type " +
      kPage + "/Phone " + phone + "\n" + "tap " + kPage + "/CodeRow/ButCode\n" + Reach(kPage) +
      "expect-field " + kPage + "/CodeRow/ButCode Button Interactable false\n" + "type " + kPage +
      "/CodeRow/Code " + kCode + "\n" + "tap " + kPage + "/Login\n" +
      Reach("Canvas/HomePage/TabBar") + "expect-text Canvas/Title 首页\n";
  auto lumi = Lumi();
  ASSERT_EQ(lumi.Run("first", first, dataDir), 0) << lumi.Output();
  EXPECT_EQ(server->Hits("/app/send_code"), sends + 1);
  EXPECT_EQ(server->Hits("/app/code_register_login"), logins + 1);

  auto again = Lumi();
  ASSERT_EQ(again.Run("second",
                      Reach("Canvas/HomePage/TabBar") +
                          "expect-text Canvas/Title 首页\npref-expect MyUserStatement 1\n",
                      dataDir),
            0)
      << again.Output();
  EXPECT_EQ(server->Hits("/app/code_register_login"), logins + 1) << "no second login";
  EXPECT_EQ(again.Output().find("PolicyPop"), std::string::npos);
}

TEST_F(LoginProcessTest, APasswordSetThroughThePanelLogsInAndAWrongOneShowsTheServersMessage) {
  const std::string phone = "13912340002", panel = kPage + "/SetPassword";
  std::string script =
      Reach(kPage + "/PolicyPop") + "tap " + kPage + "/PolicyPop/Panel/Buttons/Agree\n" + "tap " +
      kPage + "/Consent/TogglePolicy\n" + "tap " + kPage + "/Modes/SetPasswordLink\n" +
      "expect-active " + panel + "/Panel/SetPasswordTitle\n" + "type " + panel + "/Panel/Phone " +
      phone + "\n" + "tap " + panel + "/Panel/CodeRow/ButCode\n" + Reach(panel) + "type " + panel +
      "/Panel/CodeRow/Code " + kCode + "\n" + "type " + panel + "/Panel/Password right-pass1\n" +
      "tap " + panel + "/Panel/Buttons/Confirm\n" + "wait-for-inactive " + panel + " 30\n" +
      "expect-field " + kPage + "/Phone InputField Text " + phone + "\n" +
      "wait 2\n"
      "tap " +
      kPage + "/Modes/ToPassword\n" + "set " + kPage + "/Password InputField Text wrong-pass1\n" +
      "tap " + kPage + "/Login\n" + Reach(kPage) +
      "wait-for HotUpdateCanvas/WarmTip/StatusBar 30\n"
      "expect-text HotUpdateCanvas/WarmTip/StatusBar/Text 手机号或密码错误\n"
      "shot " +
      kShots + "/login-wrong-password.png\n" + "set " + kPage +
      "/Password InputField Text right-pass1\n" + "tap " + kPage + "/Login\n" +
      Reach("Canvas/HomePage/TabBar") + "expect-text Canvas/Title 首页\n";
  auto lumi = Lumi();
  ASSERT_EQ(lumi.Run("password", script, dataDir), 0) << lumi.Output();
  EXPECT_EQ(lumi.Output().find("right-pass1"), std::string::npos) << "no password in the log";
  EXPECT_EQ(lumi.Output().find("wrong-pass1"), std::string::npos);
}

}  // namespace
}  // namespace logintest
