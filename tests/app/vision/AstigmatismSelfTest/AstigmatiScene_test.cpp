// The astigmatism test as a user walks it in the headless app: the eye choice, every line's two
// ends marked together, the answer, the all-clear answer, a dial built twice, the record panel's
// stored month (clamped) and rows from a records reply, and a new run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/framework/config/HttpFromConfig.h"
#include "app/framework/tools/LocalPrefs.h"
#include "app/vision/AstigmatismSelfTest/AstigmatiTest.h"
#include "app/vision/AstigmatismSelfTest/AstigmatiTestRecord.h"
#include "engine/core/LocalTime.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/app/vision/VisualTest/VisualTestFixture.h"

namespace {

using namespace visual_test;

// The tests load the real scene and tap its objects by path, then read the panels, toggles and
// component fields behind them. A run goes from the main plane to the eye's choice plane, from
// there either through the dial or straight to the answer plane, and back by loading anew. The
// dial's 24 ends exist just after "Differ" has built them. The clock is fixed, because the record
// panel picks its first month from it.
const char* const kScene =
    "AstigmatismSelfTest/Other/Othe_0/AstigmatismSelfTest/AstigmatismSelfTest.scene.json";
const char* const kLines = "Canvas/TestPlane/NumberPlane/Lines";

// The contrast ratio of two opaque colours, from their relative luminances (sRGB).
double Contrast(const engine::Color& a, const engine::Color& b) {
  auto channel = [](float c) {
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  auto luminance = [&](const engine::Color& c) {
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
  };
  double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class AstigmatiSceneTest : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    // Fixed before the scene loads, so nothing in it can read the real date first.
    engine::LocalTime::Fix("2027-05-10 09:30");
    Load(kScene);
  }
  void TearDown() override {
    // The fixed time is shared by the whole process and would otherwise reach later tests.
    engine::LocalTime::Follow();
    SceneFixture::TearDown();
  }
  AstigmatiTest* Test() { return Component<AstigmatiTest>("Canvas"); }
  AstigmatiTestRecord* Record() { return Component<AstigmatiTestRecord>("Canvas/RecordPanel"); }
  std::string Line(int number) { return std::string(kLines) + "/Line" + std::to_string(number); }
  engine::Toggle* LineToggle(int number) { return Component<engine::Toggle>(Line(number)); }
  // Needs the main plane to be showing, since the eye button is there; that tap brings up the
  // choice plane with the "Differ" button.
  void ToDial(bool right) {
    Tap(right ? "Canvas/MainPlane/RightEye" : "Canvas/MainPlane/LeftEye");
    Tap("Canvas/ChiocePlane/Differ");
  }
  // Reads 24 toggles without a null check, so it may be called just when the dial has been built.
  int LinesOn() {
    int on = 0;
    for (int n = 1; n <= 24; ++n) on += LineToggle(n)->GetIsOn() ? 1 : 0;
    return on;
  }
};

TEST_F(AstigmatiSceneTest, TheEyeChoiceShowsThatEyesPicture) {
  Tap("Canvas/MainPlane/LeftEye");
  EXPECT_FALSE(Active("Canvas/MainPlane"));
  EXPECT_TRUE(Active("Canvas/ChiocePlane"));
  EXPECT_TRUE(Active("Canvas/ChiocePlane/CoverRight"));
  EXPECT_FALSE(Active("Canvas/ChiocePlane/CoverLeft"));
  EXPECT_FALSE(Test()->isRight);
  // Called directly because the main plane with its eye buttons is hidden by now. It also shows
  // that choosing the other eye swaps the covers instead of adding a second one.
  Test()->ButChoiceEye(true);
  D().RunFrames(1);
  EXPECT_TRUE(Active("Canvas/ChiocePlane/CoverLeft"));
  EXPECT_FALSE(Active("Canvas/ChiocePlane/CoverRight"));
  EXPECT_TRUE(Test()->isRight);
}

TEST_F(AstigmatiSceneTest, EveryLineIsMarkedAndUnmarkedAtBothEnds) {
  ToDial(true);
  ASSERT_TRUE(Active("Canvas/TestPlane"));
  for (int n = 1; n <= 24; ++n) {
    // Worked out here without AstigmatiDial, so a mistake there cannot hide itself: 5 pairs with
    // 17, and 13 with 1.
    int other = n > 12 ? n - 12 : n + 12;
    Tap(Line(n));
    EXPECT_TRUE(LineToggle(n)->GetIsOn()) << n;
    EXPECT_TRUE(LineToggle(other)->GetIsOn()) << n;
    // Exactly two also proves that nothing is left over from the round before.
    EXPECT_EQ(LinesOn(), 2) << n;
    // The tapped number comes first and its partner second, so tapping 5 gives 5, 17 and tapping
    // 17 gives 17, 5.
    EXPECT_EQ(Test()->_answers, (std::vector<int>{n, other})) << n;
    EXPECT_EQ(TextOf(Line(n) + "/Label"), std::to_string(n));
    auto* label = Component<engine::Text>(Line(other) + "/Label");
    EXPECT_EQ(label->Tint, (engine::Color{1, 1, 1, 1})) << n;
    // Unmarked from the end that was not tapped, which shows that either end controls the whole
    // line.
    Tap(Line(other));
    EXPECT_EQ(LinesOn(), 0) << n;
    EXPECT_TRUE(Test()->_answers.empty()) << n;
    // Unmarked, the number stands on the end's own face: large text, at least 3:1 against it.
    engine::Color face = Component<engine::Image>(Line(other))->Tint;
    ASSERT_GE(label->FontSize, 48) << n;
    EXPECT_GE(Contrast(label->Tint, face), 3.0) << n;
    // White belongs to the marked state, so a label still white here was not restored.
    EXPECT_NE(label->Tint, (engine::Color{1, 1, 1, 1})) << n;
  }
}

TEST_F(AstigmatiSceneTest, TheAnswerShowsTheMarkedNumbersInOrder) {
  ToDial(true);
  Tap("Canvas/TestPlane/NumberPlane/Answer");  // nothing marked: nothing happens
  EXPECT_TRUE(Active("Canvas/TestPlane/NumberPlane"));
  EXPECT_FALSE(Active("Canvas/AnswerPlane"));
  // Tapped out of order on purpose: the list keeps 5, 17, 1, 13, while the shown text and the
  // stored result must both read "1;5;13;17".
  Tap(Line(5));
  Tap(Line(1));
  EXPECT_EQ(Test()->_answers, (std::vector<int>{5, 17, 1, 13}));
  Tap("Canvas/TestPlane/NumberPlane/Answer");
  EXPECT_FALSE(Active("Canvas/TestPlane/NumberPlane"));
  EXPECT_TRUE(Active("Canvas/AnswerPlane"));
  EXPECT_TRUE(Active("Canvas/AnswerPlane/LinesAnswer"));
  EXPECT_FALSE(Active("Canvas/AnswerPlane/ClearAnswer"));
  EXPECT_EQ(TextOf("Canvas/AnswerPlane/Answer"), "1;5;13;17");
  EXPECT_EQ(Test()->LastResult.eye, "右眼");
  EXPECT_EQ(Test()->LastResult.result, "1;5;13;17");
}

TEST_F(AstigmatiSceneTest, AllLinesAlikeGivesTheAllClearAnswer) {
  Tap("Canvas/MainPlane/LeftEye");
  Tap("Canvas/ChiocePlane/Same");
  EXPECT_FALSE(Active("Canvas/ChiocePlane"));
  EXPECT_TRUE(Active("Canvas/AnswerPlane/ClearAnswer"));
  EXPECT_FALSE(Active("Canvas/AnswerPlane/LinesAnswer"));
  EXPECT_EQ(TextOf("Canvas/AnswerPlane/Answer"), "无黑实线; 无散光");
  EXPECT_EQ(Test()->LastResult.eye, "左眼");
  EXPECT_EQ(Test()->LastResult.result, "无黑实线; 无散光");
  // Nothing was built: the all-clear answer needs no dial.
  EXPECT_EQ(D().Find(kLines)->Children().size(), 0u);
}

TEST_F(AstigmatiSceneTest, BuildingTheDialAgainReplacesItAndItStillMirrors) {
  ToDial(true);
  // A mark made before the rebuild, so there is something the new dial must forget.
  Tap(Line(4));
  Test()->SetToggle();
  D().RunFrames(1);
  engine::GameObject* lines = D().Find(kLines);
  // Old ends left beside the new ones would make this 48, and lookups by path could then find a
  // stale toggle.
  ASSERT_EQ(lines->Children().size(), 24u);
  EXPECT_TRUE(Test()->_answers.empty());
  EXPECT_EQ(LinesOn(), 0);
  // Proves that the new toggles are wired to each other and to the emptied answer list.
  Tap(Line(24));
  EXPECT_TRUE(LineToggle(12)->GetIsOn());
  EXPECT_EQ(Test()->_answers, (std::vector<int>{24, 12}));
  Tap("Canvas/TestPlane/NumberPlane/Answer");
  EXPECT_EQ(TextOf("Canvas/AnswerPlane/Answer"), "12;24");
}

TEST_F(AstigmatiSceneTest, TheRecordPanelRestoresTheMonthClampedAndStoresChanges) {
  // First opening in May with nothing stored: this month, the year dropdown as it stands.
  Tap("Canvas/MainPlane/Records");
  ASSERT_TRUE(Active("Canvas/RecordPanel"));
  // Dropdown values count from 0, so May is 4, while the query carries the calendar month "5"
  // without a leading zero. The year stays at option 0, which is 2025, although the fixed clock
  // says 2027.
  EXPECT_EQ(Record()->DropdownMonth->GetValue(), 4);
  EXPECT_EQ(Record()->DropdownYear->GetValue(), 0);
  EXPECT_TRUE(Record()->isFirst);
  EXPECT_EQ(Record()->LastQuery.year, "2025");
  EXPECT_EQ(Record()->LastQuery.month, "5");
  EXPECT_TRUE(Active("Canvas/RecordPanel/Panel/None"));
  // Setting the value acts like a user's choice: the index is stored, the first-opening state ends
  // and a new query is made for 2025 + 2 = 2027.
  Record()->DropdownYear->SetValue(2);
  EXPECT_EQ(LocalPrefs::GetInt("AstiSelfTestYear"), 2);
  EXPECT_FALSE(Record()->isFirst);
  EXPECT_EQ(Record()->LastQuery.year, "2027");
  Record()->DropdownMonth->SetValue(11);
  // The preference holds the dropdown index 11, the query the month number 12.
  EXPECT_EQ(LocalPrefs::GetInt("AstiSelfTestMonth"), 11);
  EXPECT_EQ(Record()->LastQuery.month, "12");

  struct Case {
    int year, month, wantYear, wantMonth;
  } cases[] = {{3, 0, 3, 0}, {99, 40, 5, 11}, {-4, -1, 0, 0}};
  // Six years and twelve months are on offer, so 99 and 40 become 5 and 11, and negative values
  // become 0. The values are written past the dropdowns, and reopening the panel is what reads and
  // clamps them. The query must use the clamped year: 99 asks for 2030.
  for (const Case& c : cases) {
    LocalPrefs::SetInt("AstiSelfTestYear", c.year);
    LocalPrefs::SetInt("AstiSelfTestMonth", c.month);
    Record()->OpenRecordPanel();
    EXPECT_EQ(Record()->DropdownYear->GetValue(), c.wantYear) << c.year;
    EXPECT_EQ(Record()->DropdownMonth->GetValue(), c.wantMonth) << c.month;
    EXPECT_EQ(Record()->LastQuery.year, std::to_string(2025 + c.wantYear));
  }
}

TEST_F(AstigmatiSceneTest, ARecordsReplyFillsRowsAndHidesTheOnesBeyond) {
  Tap("Canvas/MainPlane/Records");
  HttpFromConfig reply;
  reply.TextContent =
      R"({"success":true,"code":0,"result":[)"
      R"({"createTime":"2027-05-02 10:00","eye":"右眼","result":"3;15"},)"
      R"({"createTime":"2027-05-03 11:00","eye":"左眼","result":"1;5;13;17"},)"
      R"({"createTime":"2027-05-04 12:00","eye":"左眼","result":"无黑实线; 无散光"}]})";
  // The reply goes straight into the success handler, so the rows do not depend on a server or on
  // the query made at opening.
  Record()->GetModuleDataSuccess(reply);
  D().RunFrames(1);
  engine::GameObject* list = D().Find("Canvas/RecordPanel/Panel/List");
  auto rows = list->Children();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_FALSE(Active("Canvas/RecordPanel/Panel/None"));
  EXPECT_TRUE(rows[2]->ActiveSelf());
  // The named child must exist in the row and carry a Text, as neither lookup is checked.
  auto textOf = [](engine::GameObject* row, const char* name) {
    return row->FindDeep(name)->GetComponent<engine::Text>()->GetText();
  };
  EXPECT_EQ(textOf(rows[1], "TextTime"), "2027-05-03 11:00");
  EXPECT_EQ(textOf(rows[1], "TextEyes"), "左眼");
  EXPECT_EQ(textOf(rows[1], "TextLine"), "1;5;13;17");
  reply.TextContent =
      R"({"success":true,"result":[{"createTime":"t","eye":"右眼","result":"2;14"}]})";
  Record()->GetModuleDataSuccess(reply);
  D().RunFrames(1);
  rows = list->Children();
  // One record now, but still three rows: the first is filled again and the other two are hidden,
  // not removed. Counting children therefore does not tell how many records are shown.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_TRUE(rows[0]->ActiveSelf());
  EXPECT_EQ(textOf(rows[0], "TextLine"), "2;14");
  EXPECT_FALSE(rows[1]->ActiveSelf());
  EXPECT_FALSE(rows[2]->ActiveSelf());
}

TEST_F(AstigmatiSceneTest, TestingAgainStartsEveryPanelAnew) {
  ToDial(false);
  Tap(Line(2));
  Tap("Canvas/TestPlane/NumberPlane/Answer");
  ASSERT_TRUE(Active("Canvas/AnswerPlane"));
  Tap("Canvas/AnswerPlane/Again");
  // Gives the restart time to finish before the panels are looked up again.
  D().RunFrames(2);
  EXPECT_TRUE(Active("Canvas/MainPlane"));
  EXPECT_FALSE(Active("Canvas/AnswerPlane"));
  EXPECT_FALSE(Active("Canvas/TestPlane"));
  // The component is fetched anew after the restart, and a missing one must stop the test before
  // it is used.
  ASSERT_NE(Test(), nullptr);
  EXPECT_TRUE(Test()->_answers.empty());
  // The new run has no dial until "Differ" is tapped again.
  EXPECT_EQ(D().Find(kLines)->Children().size(), 0u);
}

}  // namespace
