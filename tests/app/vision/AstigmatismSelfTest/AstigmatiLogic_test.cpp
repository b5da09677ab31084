// The astigmatism test's rules without a scene: which two numbers are the ends of one line, the
// answer text, marking and unmarking, the stored dropdown indices and the records reply.
#include <gtest/gtest.h>

#include "app/framework/tools/Singleton.h"
#include "app/vision/AstigmatismSelfTest/AstigmatiDial.h"
#include "app/vision/AstigmatismSelfTest/AstigmatiTestManager.h"
#include "app/vision/AstigmatismSelfTest/AstigmatiTestRecord.h"

namespace {

// Checks plain functions with tables of input and expected output. The dial shows numbers 1 to 24
// but its geometry functions take indices 0 to 23, hence the -1 and +1 around the calls. Marked
// answers stay in the order of marking and are sorted just when they become text. The manager is a
// singleton, so its test resets it before and after use.
TEST(AstigmatiDialTest, EveryNumberMirrorsToTheOtherEndOfItsLine) {
  // number -> the number at the other end of its line
  const int other[25] = {0, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24,
                         1, 2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12};
  for (int number = 1; number <= 24; ++number) {
    // For number 1: index 0 mirrors to index 12, which is number 13. Mirroring again must give 1.
    int mirror = AstigmatiDial::Mirror(number - 1) + 1;
    EXPECT_EQ(mirror, other[number]) << number;
    EXPECT_EQ(AstigmatiDial::Mirror(mirror - 1) + 1, number) << number;
  }
}

TEST(AstigmatiDialTest, EndsOfOneLineLieOppositeOnTheRing) {
  struct Case {
    int number;
    // The ring runs clockwise with 24 at the top and 15 degrees per number. Number 3 is at 45
    // degrees, so with radius 100 both coordinates are 100 * 0.7071 = 70.71.
    float x, y;
  } cases[] = {{24, 0, 100}, {6, 100, 0}, {12, 0, -100}, {18, -100, 0}, {3, 70.71f, 70.71f}};
  for (const Case& c : cases) {
    float x = 0, y = 0;
    AstigmatiDial::EndPosition(c.number - 1, 100, x, y);
    EXPECT_NEAR(x, c.x, 0.01) << c.number;
    EXPECT_NEAR(y, c.y, 0.01) << c.number;
    float mx = 0, my = 0;
    // The opposite end must have both signs flipped, which places the two ends on one straight
    // line through the centre.
    AstigmatiDial::EndPosition(AstigmatiDial::Mirror(c.number - 1), 100, mx, my);
    EXPECT_NEAR(mx, -x, 0.01) << c.number;
    EXPECT_NEAR(my, -y, 0.01) << c.number;
  }
}

// The sort is by value, not by text: 15 and 3 give "3;15", where a text sort would put "15" first.
// No marks give an empty string without a separator.
TEST(AstigmatiDialTest, AnswerTextsAreSortedAndJoinedWithoutBlanks) {
  struct Case {
    std::vector<int> answers;
    const char* text;
  } cases[] = {
      {{}, ""},
      {{7}, "7"},
      {{3, 15}, "3;15"},
      {{15, 3}, "3;15"},
      {{1, 13, 5, 17}, "1;5;13;17"},
      {{24, 12}, "12;24"},
      {{20, 8, 3, 15}, "3;8;15;20"},
      {{10, 22, 1, 13, 11, 23}, "1;10;11;13;22;23"},
  };
  for (const Case& c : cases) EXPECT_EQ(AstigmatiDial::AnswerText(c.answers), c.text);
}

// Marking gives 3, 15, 5, 17; unmarking 3 and 15 leaves 5, 17 in their old order. Marked again,
// the two go to the end and not back to their former places.
TEST(AstigmatiDialTest, UnmarkingRemovesOneOccurrenceAndRemarkingAppends) {
  std::vector<int> answers;
  AstigmatiDial::Mark(answers, 3, true);
  AstigmatiDial::Mark(answers, 15, true);
  AstigmatiDial::Mark(answers, 5, true);
  AstigmatiDial::Mark(answers, 17, true);
  AstigmatiDial::Mark(answers, 3, false);
  AstigmatiDial::Mark(answers, 15, false);
  EXPECT_EQ(answers, (std::vector<int>{5, 17}));
  AstigmatiDial::Mark(answers, 15, true);
  AstigmatiDial::Mark(answers, 3, true);
  EXPECT_EQ(answers, (std::vector<int>{5, 17, 15, 3}));
  EXPECT_EQ(AstigmatiDial::AnswerText(answers), "3;5;15;17");
  AstigmatiDial::Mark(answers, 9, false);  // not marked: nothing changes
  EXPECT_EQ(answers.size(), 4u);
}

TEST(AstigmatiRecordTest, StoredDropdownIndicesStayInsideTheOptions) {
  struct Case {
    // An index past the end becomes the last option (40 of 6 gives 5) and a negative one becomes
    // 0. With no options the result is 0, not -1.
    int stored, options, index;
  } cases[] = {{0, 6, 0},  {5, 6, 5},      {6, 6, 5},    {40, 6, 5},
               {-1, 6, 0}, {-2025, 12, 0}, {11, 12, 11}, {3, 0, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(AstigmatiTestRecord::ClampIndex(c.stored, c.options), c.index)
        << c.stored << " of " << c.options;
}

TEST(AstigmatiRecordTest, RepliesFillTheResultsAndABadReplyKeepsThem) {
  // Starts from an empty manager, whatever earlier tests in the same process left in it.
  SingletonResets::ResetAllForTests();
  auto& m = AstigmatiTestManager::GetInstance();
  EXPECT_TRUE(m.UserResults().empty());
  ASSERT_TRUE(m.InitAstiData(
      R"({"success":true,"message":"","code":0,"timestamp":1,"result":[)"
      R"({"createTime":"2027-05-02 10:00","eye":"右眼","result":"3;15"},)"
      R"({"createTime":"2027-05-03 10:00","eye":"左眼","result":"无黑实线; 无散光"}]})"));
  ASSERT_EQ(m.UserResults().size(), 2u);
  EXPECT_EQ(m.UserResults()[1].eye, "左眼");
  EXPECT_EQ(m.UserResults()[1].result, "无黑实线; 无散光");
  // Text that is not JSON and a number where `eye` should be text are both refused, and the two
  // results from before stay.
  EXPECT_FALSE(m.InitAstiData("<html>"));
  EXPECT_FALSE(m.InitAstiData(R"({"result":[{"eye":7}]})"));
  EXPECT_EQ(m.UserResults().size(), 2u);
  // A good reply without a `result` is not an error: it means no records and empties the list.
  ASSERT_TRUE(m.InitAstiData(R"({"success":true})"));
  EXPECT_TRUE(m.UserResults().empty());
  SingletonResets::ResetAllForTests();
}

}  // namespace
