// The login page in the real lumi process, headless, driven by scripts against the stand-in
// server: screenshots of the statement popup, the page, the password panel and an agreement go
// to the build folder's page-shots/.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/BuildPaths.h"
#include "tests/support/ProcessFixture.h"

namespace logintest {
namespace {

namespace fs = std::filesystem;

// The scripts write their shots under this path and the test looks for the files under the same
// one, so both sides must build their names from this constant.
const std::string kShots = buildpaths::BinaryDir() + "/page-shots";
constexpr const char* kCode = "246810";
const std::string kPage = "Canvas/LoginRegister";
class LoginProcessTest : public startup::ProcessFixture {
 public:
  // Runs once for the suite, so the tests share one server with its accounts and its hit counts.
  // That is why they use different phone numbers and compare counts with the values read at their
  // own start. The shots folder must exist before a script writes to it.
  static void SetUpTestSuite() {
    StartServer(CodeLoginServerConfig(kCode));
    fs::create_directories(kShots);
  }
};

TEST_F(LoginProcessTest, ShotsOfTheStatementThePageThePanelAndAnAgreement) {
  const std::string page = "Canvas/LoginRegister";
  // One command stands on each line and the order matters. The statement covers the page on a
  // first start, so it is shot and then accepted before anything below it is tapped. The loading
  // panel must be gone before the first shot, and the short waits let a popup or page settle
  // before its picture is taken.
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
  // A failed script ends the test here with the process output as the message, before missing
  // pictures add failures that only follow from it.
  ASSERT_EQ(rc, 0) << lumi.Output();
  for (const char* name :
       {"login-statement.png", "login-page.png", "login-password-panel.png", "login-agreement.png"})
    EXPECT_TRUE(fs::exists(kShots + "/" + name)) << name;
}

TEST_F(LoginProcessTest, AFirstStartLogsInByCodeAndTheNextStartOpensTheHomePageAtOnce) {
  const std::string phone = "13912340001";
  // Other tests of this suite may already have used the shared server, so the checks below look
  // for a rise of one, not for a total of one.
  int sends = server->Hits("/app/send_code"), logins = server->Hits("/app/code_register_login");
  // After the code request the button must be locked, which shows that the server accepted the
  // request and the countdown runs. The code is typed after that, and the home page's tab bar
  // shows that the login went through.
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

  // A second process with the same dataDir finds what the first one saved: the accepted statement
  // and the login. Its script therefore taps and types nothing before it expects the home page.
  auto again = Lumi();
  ASSERT_EQ(again.Run("second",
                      Reach("Canvas/HomePage/TabBar") +
                          "expect-text Canvas/Title 首页\npref-expect MyUserStatement 1\n",
                      dataDir),
            0)
      << again.Output();
  // The count still stands at one above the start value, so the second start reached the home page
  // without calling the code login again.
  EXPECT_EQ(server->Hits("/app/code_register_login"), logins + 1) << "no second login";
  EXPECT_EQ(again.Output().find("PolicyPop"), std::string::npos);
}

TEST_F(LoginProcessTest, APasswordSetThroughThePanelLogsInAndAWrongOneShowsTheServersMessage) {
  const std::string phone = "13912340002", panel = kPage + "/SetPassword";
  // The password is set through the panel first, which must close and leave its phone in the
  // page's field. The wrong password then has to bring the server's message and leave the page
  // usable, because the same page logs in with the right password straight afterwards.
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
  // The script passes both passwords to the process, so this fails if a command echo or a request
  // log prints one of them.
  EXPECT_EQ(lumi.Output().find("right-pass1"), std::string::npos) << "no password in the log";
  EXPECT_EQ(lumi.Output().find("wrong-pass1"), std::string::npos);
}

}  // namespace
}  // namespace logintest
