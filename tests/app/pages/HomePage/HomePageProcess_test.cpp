// The home page, the eye-care hub and the course menus in the real lumi process, headless, with a
// saved login against the stand-in server: the questionnaire shows on the first visit only and
// the back buttons lead home. Screenshots go to the build folder's page-shots/.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/BuildPaths.h"
#include "tests/support/ProcessFixture.h"

namespace {

namespace fs = std::filesystem;
const std::string kShots = buildpaths::BinaryDir() + "/page-shots";

class HomeProcessTest : public startup::ProcessFixture {};

TEST_F(HomeProcessTest, HomeHubQuestionnaireAndMenusWithTheirShots) {
  fs::create_directories(kShots);
  SaveLogin("13655553001");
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
  auto lumi = Lumi();
  int rc = lumi.Run("home", script, dataDir);
  ASSERT_EQ(rc, 0) << lumi.Output();
  EXPECT_EQ(server->Hits("/app/user_vision_labels"), 1);
  for (const char* name : {"home.png", "eyecare-questionnaire.png", "eyecare.png", "learnlearn.png",
                           "not-in-version.png", "practicepractice.png"})
    EXPECT_TRUE(fs::exists(kShots + "/" + name)) << name;
}

}  // namespace
