// The fatigue test's rules without a scene: chart rows of scores, suggestions, age thresholds and
// the confirmation modes of a run.
#include <gtest/gtest.h>

#include <string>

#include "app/vision/FatigueTest/FatigueAdvice.h"
#include "app/vision/FatigueTest/FatigueWalk.h"

namespace {

// Feeds tables of scores to FatigueAdvice and strings of answers to FatigueWalk, then compares the
// rows, texts and final scores. The walk turns answers into a score, and the advice turns scores
// into a chart row and a suggestion; the last test joins the two by putting the score of an
// all-wrong run through RowNum. Score() plays each run on a fresh walk, so no state passes between
// cases. The suggestions are copied into std::string so that an eye prefix literal can be joined
// to them with +.
const std::string s1 = FatigueAdvice::suggestion1;
const std::string s2 = FatigueAdvice::suggestion2;
const std::string s3 = FatigueAdvice::suggestion3;

TEST(FatigueAdviceTest, RowOfEveryBoundaryScore) {
  struct Case {
    // The pairs are mostly the two ends of a row, such as 43 and 56 for row 10. Scores below 1
    // stay in row 1, 57 alone gives row 11, and anything above it drops back to row 10.
    int score, row;
  } cases[] = {{-3, 1}, {0, 1},  {1, 1},  {2, 2},   {3, 2},   {4, 3},   {6, 3},   {7, 4},
               {9, 4},  {10, 5}, {13, 5}, {14, 6},  {18, 6},  {19, 7},  {24, 7},  {25, 8},
               {30, 8}, {31, 9}, {42, 9}, {43, 10}, {56, 10}, {57, 11}, {58, 10}, {100, 10}};
  for (const Case& c : cases) EXPECT_EQ(FatigueAdvice::RowNum(c.score), c.row) << c.score;
}

TEST(FatigueAdviceTest, SuggestionsOfTheResultPage) {
  struct Case {
    const char* name;
    bool first;
    int age, prevLeft, prevRight, left, right;
    std::string expected;  // "": the page keeps its text
  } cases[] = {
      {"first test, age 4, only the left at most 42", true, 4, 0, 0, 40, 45, "您左" + s1},
      {"first test, age 3, both above 30", true, 3, 0, 0, 31, 57, ""},
      {"both worse, both still in row 10", false, 0, 50, 50, 45, 44, "您双" + s1},
      // The right eye fell from row 10 to row 8: named with its own decline.
      {"both worse, only the left kept its row", false, 0, 50, 50, 45, 30,
       "您左" + s1 + "您右" + s2},
      {"both worse, both changed rows", false, 0, 50, 50, 40, 30, "您双" + s2},
      {"only the right worse, row changed", false, 0, 50, 50, 50, 40, "您右" + s2},
      {"neither worse", false, 0, 40, 40, 45, 57, s3},
      {"only the right worse (below its own 50), same row", false, 0, 30, 50, 35, 45, "您右" + s1},
      {"only the left worse, same row", false, 0, 50, 30, 45, 35, "您左" + s1},
  };
  // An eye is worse when its score is below its own previous one: 50 to 45 stays in row 10 and
  // takes s1, 50 to 40 falls to row 9 and takes s2. When the eyes differ, the one that kept its
  // row is named first, whichever side it is.
  for (const Case& c : cases) {
    std::string got =
        c.first ? FatigueAdvice::FirstTest(c.age, c.left, c.right).value_or("")
                : FatigueAdvice::AgainstPrevious(c.prevLeft, c.prevRight, c.left, c.right);
    EXPECT_EQ(got, c.expected) << c.name;
  }
  // The mirror of the mixed case.
  EXPECT_EQ(FatigueAdvice::AgainstPrevious(50, 50, 30, 45), "您右" + s1 + "您左" + s2);
}

TEST(FatigueAdviceTest, FirstTestThresholdsByAge) {
  struct Case {
    // Each threshold is the top score of a row: 30 of row 8, 42 of row 9, 56 of row 10. A score
    // equal to it still counts as low; one above does not.
    int age, threshold;
  } cases[] = {{3, 30}, {4, 42}, {5, 56}, {6, 56}, {9, 56}};
  for (const Case& c : cases) {
    ASSERT_EQ(FatigueAdvice::Threshold(c.age), c.threshold) << c.age;
    EXPECT_EQ(FatigueAdvice::FirstTest(c.age, c.threshold, c.threshold + 1), "您左" + s1);
    EXPECT_EQ(FatigueAdvice::FirstTest(c.age, c.threshold + 1, c.threshold), "您右" + s1);
    EXPECT_EQ(FatigueAdvice::FirstTest(c.age, c.threshold, 0), "您双" + s1);
    EXPECT_FALSE(FatigueAdvice::FirstTest(c.age, c.threshold + 1, 57).has_value());
  }
  // Below age 3 there is no threshold, so even two zero scores give no suggestion.
  EXPECT_FALSE(FatigueAdvice::Threshold(2).has_value());
  EXPECT_FALSE(FatigueAdvice::FirstTest(2, 0, 0).has_value());
}

// Scores of answer sequences ('R' right, 'W' wrong) for a confirmation mode and n optotypes;
// -1 when the run is not over.
int Score(const std::string& answers, int validate, int n = 57, int* shown = nullptr) {
  FatigueWalk w;
  w.Start(validate);
  // The first optotype is up before any answer, hence drawn starts at 1. Each step short of Over
  // adds one, a repeat for confirmation included.
  int score = -1, drawn = 1;
  for (char a : answers) {
    FatigueWalk::Step step = w.Answer(a == 'R', validate, n, score);
    // Answers left after the end are ignored, so one string can serve modes that stop at different
    // points.
    if (step == FatigueWalk::Step::Over) break;
    ++drawn;
  }
  if (shown) *shown = drawn;
  return score;
}

TEST(FatigueWalkTest, ScoresOfTheConfirmationModes) {
  struct Case {
    const char* answers;
    int validate, n, score;
  } cases[] = {
      {"R", 1, 57, 57},   {"WR", 1, 57, 56},  {"R", 0, 57, -1},     {"RR", 0, 57, 57},
      {"RWR", 0, 57, 56}, {"WRR", 0, 57, 56}, {"WRWRR", 2, 57, 55}, {"RR", 2, 57, 57},
      {"WR", 2, 57, -1},  {"WRR", 2, 57, 56}, {"RWR", 3, 57, 56},   {"WWW", 1, 3, 54},
      {"WWR", 1, 3, 55},
  };
  // The score is 57 minus the optotypes passed, whatever n is: WWR with n = 3 gives 57 - 2 = 55.
  // Mode 1 ends at the first right answer. Mode 0 wants that one repeated, but after RWR the
  // failed repeat has moved the run to the second optotype, where a single R ends it at 56.
  for (const Case& c : cases)
    EXPECT_EQ(Score(c.answers, c.validate, c.n), c.score) << c.answers << " mode " << c.validate;
}

TEST(FatigueWalkTest, AllWrongScoresBelowARightAnswerAtTheLastOptotype) {
  for (int validate : {0, 1, 2}) {
    int shown = 0;
    int allWrong = Score(std::string(57, 'W'), validate, 57, &shown);
    EXPECT_EQ(shown, 57);
    EXPECT_EQ(allWrong, 0) << validate;
    // 56 optotypes are passed, so 57 - 56 = 1, one more than the 0 of a run without a right
    // answer; both are row 1.
    std::string lastRight = std::string(56, 'W') + "RR";
    EXPECT_EQ(Score(lastRight, validate), 1) << validate;
    EXPECT_EQ(FatigueAdvice::RowNum(allWrong), 1);
  }
}

}  // namespace
