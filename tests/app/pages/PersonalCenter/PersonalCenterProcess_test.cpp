// The personal center in the real lumi process, headless, with a saved login against the stand-in
// server: the page and its popups are shot to the build folder's page-shots/, logout ends on the
// login page, and a cancellation confirmed in its popup deletes the account on the server.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/store/PrefStore.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/DevServer.h"
#include "tests/support/LumiProcess.h"

namespace {

namespace fs = std::filesystem;
const std::string kShots = buildpaths::BinaryDir() + "/page-shots";
const std::string kPage = "Canvas/PersonalCenter";

// Waits until `object` is shown and the loading panel and the waiting overlay are gone.
std::string Reach(const std::string& object) {
  return "wait-for " + object +
         " 60\nwait-for-inactive HotUpdateCanvas/Package/LoadSceneAsync 60\nframes 2\n"
         "wait-for-inactive HotUpdateCanvas/System/WaitWeb 30\n";
}
std::string Shot(const std::string& name) {
  return "wait 0.5\nshot " + kShots + "/" + name + "\n";
}

class PersonalCenterProcessTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    lumi::testing::DevServer::Config config;
    config.contentDir = buildpaths::BinaryDir() + "/packages";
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
             ("lumi-personal-process-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder / "data");
    dataDir = (folder / "data").string();
  }
  void TearDown() override { fs::remove_all(folder); }

  // A saved login of `phone`, as an earlier run would leave it.
  void SaveLogin(const std::string& phone) {
    std::string token = server->CreateUser(phone);
    ASSERT_FALSE(token.empty());
    engine::PrefStore store(dataDir + "/" + engine::PrefStore::FILE_NAME);
    ASSERT_TRUE(store.SetString("MyUserAutomaticLogin",
                                R"({"Token":")" + token + R"(","Phone":")" + phone + R"("})"));
    ASSERT_TRUE(store.SetInt("MyUserStatement", 1));
  }
  int Run(const std::string& name, const std::string& script) {
    startup::LumiProcess lumi(folder.string(),
                              {{"LUMI_API_BASE", server->BaseUrl()},
                               {"LUMI_CONTENT_BASE", server->BaseUrl()},
                               {"LUMI_FALLBACK_CONTENT_BASE", server->FallbackContentBase()},
                               {"LUMI_LOG_BASE", server->BaseUrl()},
                               {"XDG_CONFIG_HOME", (folder / "config").string()}});
    int rc = lumi.Run(name, script, dataDir);
    output = lumi.Output();
    return rc;
  }
  bool UserExists(const std::string& phone) {
    for (const auto& u : server->Records("users"))
      if (u.value("phone", "") == phone) return true;
    return false;
  }

  static lumi::testing::DevServer* server;
  fs::path folder;
  std::string dataDir, output;
};
lumi::testing::DevServer* PersonalCenterProcessTest::server = nullptr;

std::string OpenCenter() {
  return Reach("Canvas/HomePage/TabBar") + "tap Canvas/HomePage/TabBar/PersonalCenter\n" +
         Reach(kPage + "/Menu");
}

TEST_F(PersonalCenterProcessTest, ThePageAndItsPopupsThenLogoutEndsOnTheLoginPage) {
  const std::string phone = "13755554001";
  SaveLogin(phone);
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
  EXPECT_EQ(server->Hits("/app/user_write_off"), 0);
  for (const char* name :
       {"personal-center.png", "personal-center-edit.png", "personal-center-report.png",
        "personal-center-cancel.png", "personal-center-confirm.png",
        "personal-center-password.png", "personal-center-logged-out.png"})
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
  int before = server->Hits("/app/user_write_off");
  ASSERT_EQ(Run("cancel", script), 0) << output;
  EXPECT_EQ(server->Hits("/app/user_write_off"), before + 1);
  EXPECT_FALSE(UserExists(phone));
}

}  // namespace
