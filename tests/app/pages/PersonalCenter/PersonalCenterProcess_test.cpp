// The personal center in the real lumi process, headless, with a saved login against the stand-in
// server: the page and its popups are shot to the build folder's page-shots/, logout ends on the
// login page, and a cancellation confirmed in its popup deletes the account on the server.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/BuildPaths.h"
#include "tests/support/ProcessFixture.h"

namespace {

namespace fs = std::filesystem;
// Builds scripts as plain text, one command a line, and runs each in a separate lumi process whose
// exit code tells whether the steps held. SaveLogin comes before the run, so the app finds a
// stored login, and OpenCenter supplies the opening steps both scripts share. The account and the
// request counts are read from the fixture's server once the process has ended.
const std::string kShots = buildpaths::BinaryDir() + "/page-shots";
const std::string kPage = "Canvas/PersonalCenter";

// The wait gives the page half a second to react to the step before it. The text ends in a newline
// so that the next command can follow directly.
std::string Shot(const std::string& name) {
  return "wait 0.5\nshot " + kShots + "/" + name + "\n";
}

class PersonalCenterProcessTest : public startup::ProcessFixture {
 protected:
  // Keeps the output in the fixture because lumi is local to this call, while the failure message
  // is printed after it returns.
  int Run(const std::string& name, const std::string& script) {
    auto lumi = Lumi();
    int rc = lumi.Run(name, script, dataDir);
    output = lumi.Output();
    return rc;
  }
  bool UserExists(const std::string& phone) {
    for (const auto& u : server->Records("users"))
      if (u.value("phone", "") == phone) return true;
    return false;
  }

  std::string output;
};

// Only builds text; nothing is tapped until the string is passed to Run.
std::string OpenCenter() {
  using startup::ProcessFixture;
  return ProcessFixture::Reach("Canvas/HomePage/TabBar") +
         "tap Canvas/HomePage/TabBar/PersonalCenter\n" + ProcessFixture::Reach(kPage + "/Menu");
}

TEST_F(PersonalCenterProcessTest, ThePageAndItsPopupsThenLogoutEndsOnTheLoginPage) {
  // The folder has to exist before the other process writes its pictures; one that is already
  // there is no error.
  fs::create_directories(kShots);
  const std::string phone = "13755554001";
  SaveLogin(phone);
  // The seed comes before the tap on Random so that the drawn nickname can be repeated. The
  // cancellation goes as far as its second popup, then Keep and Cancel back out of it, so the
  // account must still be there when QuitLogin is tapped.
  std::string script =
      OpenCenter() + "expect-text " + kPage + "/Profile/NameText 视觉训练\n" +
      Shot("personal-center.png") + "tap " + kPage + "/Profile/Edit\nseed 4\ntap " + kPage +
      "/ChangeHead/Panel/NameRow/Random\ntap " + kPage + "/ChangeHead/Panel/Heads/2\n" +
      Shot("personal-center-edit.png") + "tap " + kPage +
      "/ChangeHead/Panel/Buttons/Save\n"
      "pref-expect HomeUserHead 2\n"
      "tap " +
      kPage + "/Menu/Report\ntype " + kPage +
      "/ReportPanel/Panel/InputFieldCommend 课程视频里出现了广告\n" +
      Shot("personal-center-report.png") + "tap " + kPage + "/ReportPanel/Panel/Buttons/Cancel\n" +
      "tap " + kPage + "/Menu/CancelAccount\ntap " + kPage +
      "/CancelPanel/Panel/ToggleCancelAccount\n" + Shot("personal-center-cancel.png") + "tap " +
      kPage + "/CancelPanel/Panel/Buttons/Confirm\n" + Shot("personal-center-confirm.png") +
      "tap " + kPage + "/ConfirmCancel/Panel/Buttons/Keep\ntap " + kPage +
      "/CancelPanel/Panel/Buttons/Cancel\n" + "tap " + kPage + "/Menu/Password\n" +
      Shot("personal-center-password.png") + "tap " + kPage +
      "/SetPassword/Panel/Buttons/Cancel\n"
      "tap " +
      kPage + "/Menu/QuitLogin\n" + Reach("Canvas/LoginRegister/Phone") +
      "pref-absent MyUserAutomaticLogin\n" + Shot("personal-center-logged-out.png");
  ASSERT_EQ(Run("center", script), 0) << output;
  EXPECT_TRUE(UserExists(phone)) << "logout deletes nothing";
  // Covers both the abandoned cancellation and the logout: neither may send a write-off.
  EXPECT_EQ(server->Hits("/app/user_write_off"), 0);
  for (const char* name :
       {"personal-center.png", "personal-center-edit.png", "personal-center-report.png",
        "personal-center-cancel.png", "personal-center-confirm.png", "personal-center-password.png",
        "personal-center-logged-out.png"})
    EXPECT_TRUE(fs::exists(kShots + "/" + name)) << name;
}

TEST_F(PersonalCenterProcessTest, ACancellationConfirmedInItsPopupDeletesTheAccount) {
  const std::string phone = "13755554002";
  SaveLogin(phone);
  std::string script = OpenCenter() + "tap " + kPage + "/Menu/CancelAccount\ntap " + kPage +
                       "/CancelPanel/Panel/ToggleCancelAccount\ntap " + kPage +
                       "/CancelPanel/Panel/Buttons/Confirm\n" + "expect-active " + kPage +
                       "/ConfirmCancel\n" + "tap " + kPage +
                       "/ConfirmCancel/Panel/Buttons/Confirm\n" +
                       Reach("Canvas/LoginRegister/Phone") + "pref-absent MyUserAutomaticLogin\n";
  // Read before the run, so the check afterwards counts just the request this script causes.
  int before = server->Hits("/app/user_write_off");
  ASSERT_EQ(Run("cancel", script), 0) << output;
  EXPECT_EQ(server->Hits("/app/user_write_off"), before + 1);
  EXPECT_FALSE(UserExists(phone));
}

}  // namespace
