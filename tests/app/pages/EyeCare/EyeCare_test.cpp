// The eye-care hub against the stand-in server: the questionnaire opens while the user's vision
// is not described, sends the chosen label and no longer opens once the server has it; each entry
// opens its scene with what that scene reads; links leave through the checked opener.
#include <gtest/gtest.h>

#include "app/framework/config/GameStatic.h"
#include "app/framework/config/HttpsConfig.h"
#include "app/framework/platform/UrlOpener.h"
#include "app/pages/EyeCare/HomePageCondition.h"
#include "app/pages/HomePage/HomePageMgr.h"
#include "tests/support/PageFixture.h"

namespace {

constexpr const char* kThanks = "感谢一路有你！\n视力情况提交成功!";

class EyeCareTest : public pagetest::PageFixture {
 protected:
  static constexpr const char* PANEL = "Canvas/ConditionPanel";
  static constexpr const char* ANSWERS = "Canvas/ConditionPanel/Panel/Answers";

  void OpenHub(const std::string& phone) {
    SaveLogin(phone);
    StartApp("HomePage");
    ASSERT_TRUE(PressAndOpen("Canvas/HomePage/Entries/EyeCare", "EyeCare"));
  }
  HomePageCondition* Condition() { return Object(PANEL)->GetComponent<HomePageCondition>(); }
  engine::Toggle* Answer(int n) {
    return ToggleAt(std::string(ANSWERS) + "/Answer" + std::to_string(n));
  }
};

TEST_F(EyeCareTest, TheQuestionnaireOpensUntilAnAnswerIsSubmitted) {
  const std::string phone = "13655551001";
  OpenHub(phone);
  ASSERT_TRUE(RunUntil([&] { return Active(PANEL); })) << "the questionnaire did not open";
  EXPECT_EQ(stack->Objects().back(), Object(PANEL));
  // Closed without an answer, it comes back at the next visit.
  Press(std::string(PANEL) + "/Panel/Buttons/Close");
  EXPECT_FALSE(Active(PANEL));
  ASSERT_TRUE(PressAndOpen("Canvas/Back", "HomePage"));
  ASSERT_TRUE(PressAndOpen("Canvas/HomePage/Entries/EyeCare", "EyeCare"));
  ASSERT_TRUE(RunUntil([&] { return Active(PANEL); }));

  Answer(2)->SetIsOn(true);
  ClearTips();
  int before = server->Hits("/app/user_vision_labels");
  Press(std::string(PANEL) + "/Panel/Buttons/Submit");
  ASSERT_TRUE(RunUntil([&] { return !Active(PANEL); })) << "not closed after the submit";
  EXPECT_EQ(Tips(), std::vector<std::string>{kThanks});
  EXPECT_EQ(server->Hits("/app/user_vision_labels"), before + 1);
  auto sent = server->LastRequest("/app/user_vision_labels");
  ASSERT_TRUE(sent);
  EXPECT_EQ(nlohmann::json::parse(sent->body), (nlohmann::json{{"visionLabels", "有点近视"}}));

  // The server has the answer now: the next visit does not ask.
  ASSERT_TRUE(PressAndOpen("Canvas/Back", "HomePage"));
  int homeHits = server->Hits("/app/user_home_page");
  ASSERT_TRUE(PressAndOpen("Canvas/HomePage/Entries/EyeCare", "EyeCare"));
  ASSERT_TRUE(RunUntil([&] { return server->Hits("/app/user_home_page") > homeHits; }));
  ASSERT_TRUE(RunUntil([&] { return HomePageMgr::GetInstance().HomePageResult()->visionLabels; }));
  Advance(0.5);
  EXPECT_FALSE(Active(PANEL));
}

TEST_F(EyeCareTest, TheSubmitSendsTheLastAnswerOnOrThePreviousOneOrNothing) {
  OpenHub("13655551002");
  ASSERT_TRUE(RunUntil([&] { return Active(PANEL); }));
  int before = server->Hits("/app/user_vision_labels");
  // Nothing chosen, nothing before: nothing is sent, nothing is shown.
  ClearTips();
  Press(std::string(PANEL) + "/Panel/Buttons/Submit");
  Advance(0.5);
  EXPECT_EQ(server->Hits("/app/user_vision_labels"), before);
  EXPECT_TRUE(Tips().empty());
  EXPECT_TRUE(Active(PANEL));

  // Two on at once: the later one in child order. A failed submit keeps the panel and the choice.
  Answer(1)->SetIsOnWithoutNotify(true);
  Answer(5)->SetIsOnWithoutNotify(true);
  ASSERT_TRUE(server->SetFault("/app/user_vision_labels", "code", 500, 1));
  Press(std::string(PANEL) + "/Panel/Buttons/Submit");
  ASSERT_TRUE(RunUntil([&] { return server->Hits("/app/user_vision_labels") == before + 1; }));
  Advance(0.5);
  EXPECT_TRUE(Active(PANEL)) << "a failed submit leaves the panel open";
  EXPECT_EQ(
      nlohmann::json::parse(server->LastRequest("/app/user_vision_labels")->body)["visionLabels"],
      "有弱视或斜视");

  // None on now: the previous answer of this panel goes again.
  Answer(1)->SetIsOnWithoutNotify(false);
  Answer(5)->SetIsOnWithoutNotify(false);
  Press(std::string(PANEL) + "/Panel/Buttons/Submit");
  ASSERT_TRUE(RunUntil([&] { return !Active(PANEL); }));
  EXPECT_EQ(
      nlohmann::json::parse(server->LastRequest("/app/user_vision_labels")->body)["visionLabels"],
      "有弱视或斜视");
}

TEST_F(EyeCareTest, EveryEntryOpensItsSceneAndTheBackButtonLeadsHome) {
  OpenHub("13655551003");
  ASSERT_TRUE(RunUntil([&] { return Active(PANEL); }));
  Press(std::string(PANEL) + "/Panel/Buttons/Close");
  struct Case {
    const char* Card;
    const char* Scene;
  } cases[] = {
      {"VisualTest", "VisualTest"},
      {"AstigmatismSelfTest", "AstigmatismSelfTest"},
      {"FatigueTest", "FatigueTest"},
      {"QuantitativeHyperopia", "QuantitativeHyperopia"},
      {"StrabismusSelfTest", "StrabismusSelfTest"},
      {"RelaxationTrain", "RelaxationTrain"},
      {"EyeKnowledge", "Webvora"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Card);
    ASSERT_TRUE(PressAndOpen(std::string("Canvas/Entries/") + c.Card, c.Scene));
    if (std::string(c.Scene) == "RelaxationTrain") {
      EXPECT_EQ(Str(GameStatic::CourseName), "眼保健操");
    }
    if (std::string(c.Scene) == "Webvora") {
      EXPECT_EQ(Str(GameStatic::WebViewUrl), "https://lumi.invalid/eyecare/knowledge.html");
      EXPECT_TRUE(GameStatic::IsPortrait);
      EXPECT_EQ(LocalPrefs::GetString("BackScene", ""), "EyeCare");
    }
    AssetPackageRequest::Instance->UpdatePackage("EyeCare");
    ASSERT_TRUE(RunUntil([&] { return OnScene("EyeCare"); }, 60));
  }
  UrlOpener::ClearOpened();
  Press("Canvas/Entries/TouchTeacher");
  ASSERT_FALSE(UrlOpener::Opened().empty());
  EXPECT_EQ(UrlOpener::Opened().back(), HttpsConfig::ServiceUrl);
  EXPECT_TRUE(PressAndOpen("Canvas/Back", "HomePage"));
}

}  // namespace
