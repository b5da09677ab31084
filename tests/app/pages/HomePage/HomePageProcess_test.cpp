// The home page, the eye-care hub and the course menus in the real lumi process, headless, with a
// saved login against the stand-in server: the questionnaire shows on the first visit only and
// the back buttons lead home. Screenshots go to the build folder's page-shots/.
#include <gtest/gtest.h>
#include <unistd.h>
#include "tests/support/BuildPaths.h"

#include <filesystem>

#include "engine/store/PrefStore.h"
#include "tests/support/LumiProcess.h"
#include "tests/support/PageFixture.h"

namespace {

namespace fs = std::filesystem;
const std::string kShots = buildpaths::BinaryDir() + "/page-shots";
constexpr const char* kLoading = "HotUpdateCanvas/Package/LoadSceneAsync";

class HomeProcessTest : public ::testing::Test {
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
    folder = fs::temp_directory_path() / ("lumi-home-process-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "data");
    dataDir = (folder / "data").string();
  }
  void TearDown() override { fs::remove_all(folder); }

  static lumi::testing::DevServer* server;
  fs::path folder;
  std::string dataDir;
};
lumi::testing::DevServer* HomeProcessTest::server = nullptr;

// Waits until `object` is shown and the loading panel and the waiting overlay are gone.
std::string Reach(const std::string& object) {
  return "wait-for " + object + " 60\nwait-for-inactive " + kLoading + " 60\nframes 2\n" +
         "wait-for-inactive HotUpdateCanvas/System/WaitWeb 30\n";
}

TEST_F(HomeProcessTest, HomeHubQuestionnaireAndMenusWithTheirShots) {
  const std::string phone = "13655553001";
  std::string token = server->CreateUser(phone);
  ASSERT_FALSE(token.empty());
  {
    engine::PrefStore store(dataDir + "/" + engine::PrefStore::FILE_NAME);
    ASSERT_TRUE(store.SetString("MyUserAutomaticLogin",
                                R"({"Token":")" + token + R"(","Phone":")" + phone + R"("})"));
    ASSERT_TRUE(store.SetInt("MyUserStatement", 1));
  }
  std::string script =
      Reach("Canvas/HomePage/TabBar") + "wait 1\nshot " + kShots + "/home.png\n" +
      "tap Canvas/HomePage/Entries/EyeCare\n" + Reach("Canvas/ConditionPanel") + "wait 0.5\n" +
      "shot " + kShots + "/eyecare-questionnaire.png\n" +
      "tap Canvas/ConditionPanel/Panel/Answers/Answer1\n"
      "tap Canvas/ConditionPanel/Panel/Buttons/Submit\n"
      "wait-for-inactive Canvas/ConditionPanel 30\n"
      "shot " +
      kShots + "/eyecare.png\n" + "tap Canvas/Back\n" + Reach("Canvas/HomePage/TabBar") +
      "tap Canvas/HomePage/Entries/EyeCare\n" + Reach("Canvas/Entries") +
      "wait 2\nexpect-inactive Canvas/ConditionPanel\n" + "tap Canvas/Back\n" +
      Reach("Canvas/HomePage/TabBar") + "tap Canvas/HomePage/Entries/LearnLearn\n" +
      Reach("Canvas/ClassHome") + "wait 0.5\n" + "shot " + kShots + "/learnlearn.png\n" +
      "tap Canvas/ClassHome/Courses/AddSubRules\n" + Reach("Canvas/BackToMenu") + "shot " + kShots +
      "/not-in-version.png\n" + "tap Canvas/BackToMenu\n" + Reach("Canvas/ClassHome") +
      "tap Canvas/ClassHome/Back\n" + Reach("Canvas/HomePage/TabBar") +
      "tap Canvas/HomePage/Entries/PracticePractice\n" + Reach("Canvas/ClassHome") + "wait 0.5\n" +
      "expect-text Canvas/Title 练一练\n" + "shot " + kShots + "/practicepractice.png\n" +
      "tap Canvas/ClassHome/Back\n" + Reach("Canvas/HomePage/TabBar");
  startup::LumiProcess lumi(folder.string(),
                            {{"LUMI_API_BASE", server->BaseUrl()},
                             {"LUMI_CONTENT_BASE", server->BaseUrl()},
                             {"LUMI_FALLBACK_CONTENT_BASE", server->FallbackContentBase()},
                             {"LUMI_LOG_BASE", server->BaseUrl()},
                             {"XDG_CONFIG_HOME", (folder / "config").string()}});
  int rc = lumi.Run("home", script, dataDir);
  ASSERT_EQ(rc, 0) << lumi.Output();
  EXPECT_EQ(server->Hits("/app/user_vision_labels"), 1);
  for (const char* name : {"home.png", "eyecare-questionnaire.png", "eyecare.png", "learnlearn.png",
                           "not-in-version.png", "practicepractice.png"})
    EXPECT_TRUE(fs::exists(kShots + "/" + name)) << name;
}

}  // namespace
