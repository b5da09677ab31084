// The teachers' page: stars for scores, the order of the rating checks, and the page against the
// stand-in server (cards, detail with and without a video, a rating posted).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/pages/VisualDevelopment/VisualStarSet.h"
#include "app/pages/VisualDevelopment/VisualTeacherEvaluation.h"
#include "app/pages/VisualDevelopment/VisualTeacherIetem.h"
#include "app/pages/VisualDevelopment/VisualTeacherInfo.h"
#include "engine/ui/Text.h"
#include "tests/support/PageFixture.h"

namespace {

// The first two tests need no page: one checks how a score is spread over star images, the other
// which tip a rating form earns. The page tests log in, open the teachers' page and follow a user
// from a teacher's card to the detail panel and on to the rating form. Scores on screen are
// compared with the card's own Config, so the tests hold no copy of the numbers. The rating test
// ends at the server, with the posted body and the stored record.
TEST(TeacherStars, ScoresFillFiveStars) {
  struct Row {
    float score;
    // Each star takes the part of the score that falls within it, held between 0 and 1: for 2.5
    // the third star gets 2.5 - 2 = 0.5. Scores below 0 act as 0, scores above 5 as 5, and a NaN
    // lights nothing.
    std::vector<float> fills;
  } rows[] = {
      {0, {0, 0, 0, 0, 0}},         {2.5f, {1, 1, 0.5f, 0, 0}},    {4.99f, {1, 1, 1, 1, 0.99f}},
      {5, {1, 1, 1, 1, 1}},         {-1, {0, 0, 0, 0, 0}},         {7, {1, 1, 1, 1, 1}},
      {1, {1, 0, 0, 0, 0}},         {std::numeric_limits<float>::quiet_NaN(), {0, 0, 0, 0, 0}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.score);
    auto fills = VisualStarSet::Fills(r.score, 5);
    ASSERT_EQ(fills.size(), 5u);
    // A tolerance is needed because 4.99f - 4 is not exactly 0.99f in floating point.
    for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(fills[i], r.fills[i], 1e-4) << "star " << i;
  }
  // More than five images: a full score fills all, a partial one leaves the extra ones empty.
  EXPECT_EQ(VisualStarSet::Fills(5, 6), std::vector<float>(6, 1.0f));
  // A partial score is not stretched over the extra image: 3 lights three of six stars, not 3/5 of
  // six, which would be 3.6.
  EXPECT_EQ(VisualStarSet::Fills(3, 6), (std::vector<float>{1, 1, 1, 0, 0, 0}));
}

// The first thing missing decides the tip: name, then comment, then stars. One score above zero is
// enough, as in the row with 0, 0, 3, and negative scores count as not given.
TEST(TeacherRating, ChecksRunInOrder) {
  using E = VisualTeacherEvaluation;
  struct Row {
    const char* name;
    const char* comment;
    float s, p, b;
    // An empty tip means that the rating may be sent.
    std::string tip;
  } rows[] = {
      {"", "", 0, 0, 0, E::NO_NAME_TIP},
      {"", "好", 5, 5, 5, E::NO_NAME_TIP},
      {"乐乐妈妈", "", 0, 0, 0, E::NO_COMMENT_TIP},
      {"乐乐妈妈", "好", 0, 0, 0, E::NO_STARS_TIP},
      {"乐乐妈妈", "好", -1, -2, 0, E::NO_STARS_TIP},
      {"乐乐妈妈", "好", 0, 0, 3, ""},
      {"乐乐妈妈", "好", 4, 0, 0, ""},
  };
  for (const auto& r : rows)
    EXPECT_EQ(E::CheckRating(r.name, r.comment, r.s, r.p, r.b), r.tip)
        << r.name << "/" << r.comment << "/" << r.s << r.p << r.b;
}

class VisualDevelopmentTest : public pagetest::PageFixture {
 protected:
  static constexpr const char* CONTENT = "Canvas/TeacherView/Scroll/Content";
  static constexpr const char* INFO = "Canvas/TeacherInfo";
  static constexpr const char* FORM = "Canvas/TeacherEvaluation";
  static constexpr const char* RATE = "/app/submit_teacher_evaluation";

  // The hit count is read before the package is requested, so an earlier fetch of the list cannot
  // end the wait. The scene and the request are both awaited, because the scene can be open before
  // it has asked for its teachers.
  void OpenPage() {
    SaveLogin("13655554001");
    StartApp("HomePage");
    int before = server->Hits("/app/teacher_info_evaluation_list");
    AssetPackageRequest::Instance->UpdatePackage("VisualDevelopment");
    ASSERT_TRUE(RunUntil([&] {
      return OnScene("VisualDevelopment") &&
             server->Hits("/app/teacher_info_evaluation_list") > before;
    }));
    // The wait above ends when the request reaches the server; this time lets the answer come back
    // and turn into cards.
    Advance(1.5);
  }
  // Finds a visible card by the teacher's exact name. The result is null if there is none, so
  // callers assert it before use.
  VisualTeacherIetem* Card(const std::string& name) {
    for (auto* c : Object(CONTENT)->Children()) {
      auto* item = c->GetComponent<VisualTeacherIetem>();
      if (item && c->ActiveSelf() && item->Config().name == name) return item;
    }
    return nullptr;
  }
};

TEST_F(VisualDevelopmentTest, CardsAndTheDetailShowTheScores) {
  OpenPage();
  int shown = 0;
  for (auto* c : Object(CONTENT)->Children()) shown += c->ActiveSelf() ? 1 : 0;
  EXPECT_EQ(shown, 5);
  struct Row {
    const char* name;
    // Both teachers go through the same panel, the one without a video first, so the video area
    // has to be set anew at each opening.
    bool hasVideo;
  } rows[] = {{"陈雨桐", false}, {"李静怡", true}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    auto* card = Card(r.name);
    ASSERT_TRUE(card);
    EXPECT_FLOAT_EQ(card->StarSet->Number, card->Config().overallScore);
    // Earlier tips are cleared so that the check below sees only what this click raised.
    ClearTips();
    card->ButOnClick();
    Advance(0.5);
    ASSERT_TRUE(Active(INFO));
    EXPECT_EQ(Active(std::string(INFO) + "/Panel/Video"), r.hasVideo);
    EXPECT_TRUE(Tips().empty()) << "no tip for a teacher without a video";
    auto* info = Object(INFO)->GetComponent<VisualTeacherInfo>();
    // The text shows one decimal, so 4.86 would read "4.9", while the stars are given the
    // unrounded score.
    char f1[16];
    std::snprintf(f1, sizeof f1, "%.1f", card->Config().serviceQuality);
    EXPECT_EQ(info->TextService->GetText(), f1);
    EXPECT_FLOAT_EQ(info->Baby->Number, card->Config().babyLike);
    Press(std::string(INFO) + "/Panel/Buttons/Close");
    EXPECT_FALSE(Active(INFO));
  }
  // Back leads to the specialist-team page although OpenPage came straight from the home page.
  EXPECT_TRUE(PressAndOpen("Canvas/Back", "Specialteam"));
}

TEST_F(VisualDevelopmentTest, ARatingWithOneStarGroupIsPosted) {
  OpenPage();
  auto* card = Card("王思远");
  ASSERT_TRUE(card);
  card->ButOnClick();
  Press(std::string(INFO) + "/Panel/Buttons/Evaluate");
  ASSERT_TRUE(Active(FORM));
  const std::string panel = std::string(FORM) + "/Panel";
  // Taken before the incomplete tries, so that a post from any of them would show in the count.
  int before = server->Hits(RATE);
  ClearTips();
  // Each of the three submits has one more field filled than the last, so each stops at the next
  // check and the tips come in that order.
  Press(panel + "/Buttons/Submit");
  Fill(panel + "/Name", "果果爸爸");
  Press(panel + "/Buttons/Submit");
  Fill(panel + "/Comment", "老师很耐心。\n孩子很喜欢！");
  Press(panel + "/Buttons/Submit");
  Advance(0.3);
  EXPECT_EQ(Tips(), (std::vector<std::string>{VisualTeacherEvaluation::NO_NAME_TIP,
                                              VisualTeacherEvaluation::NO_COMMENT_TIP,
                                              VisualTeacherEvaluation::NO_STARS_TIP}));
  EXPECT_EQ(server->Hits(RATE), before);

  Press(panel + "/Parent/Stars/Star3");  // four stars for the parents' experience
  ClearTips();
  Press(panel + "/Buttons/Submit");
  // The form closes only once the rating is through, so the tip and the request can be read after
  // this.
  ASSERT_TRUE(RunUntil([&] { return !Active(FORM); }));
  EXPECT_EQ(Tips(), std::vector<std::string>{VisualTeacherEvaluation::THANKS_TIP});
  auto body = nlohmann::json::parse(server->LastRequest(RATE)->body);
  // The whole body is compared, so an extra or missing field fails too. Groups without stars are
  // sent as 0.0, not left out, and the phone is the one OpenPage logged in with.
  EXPECT_EQ(body, (nlohmann::json{{"type", "1"},
                                  {"teacherName", "王思远"},
                                  {"nickName", "果果爸爸"},
                                  {"serviceQuality", 0.0},
                                  {"parentExperience", 4.0},
                                  {"babyLike", 0.0},
                                  {"evaluation", "老师很耐心。\n孩子很喜欢！"},
                                  {"channel", "Zelvino"},
                                  {"phone", "13655554001"}}));
  auto records = server->Records("evaluations");
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.back()["nickName"], "果果爸爸");

  // Opened again, the form starts empty.
  Press(std::string(INFO) + "/Panel/Buttons/Evaluate");
  EXPECT_EQ(Typed(panel + "/Name"), "");
  EXPECT_EQ(Typed(panel + "/Comment"), "");
  // Stars left from the last rating would satisfy the star check without the user having chosen
  // any.
  EXPECT_FLOAT_EQ(Object(panel + "/Parent/Stars")->GetComponent<VisualStarSet>()->Number, 0);
}

}  // namespace
