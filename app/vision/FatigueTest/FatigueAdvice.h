// FatigueAdvice: the chart row of a fatigue score and the suggestion of the two-eye result page.
// With a previous test, each eye is compared with its own previous score: lower is worse, and a
// worse score in the same row is fatigue (suggestion1), in another row a marked decline
// (suggestion2); when only one of two worse eyes kept its row, both eyes are named, each with its
// own suggestion. On the first test the suggestion comes from the age thresholds (30 at 3, 42 at
// 4, 56 from 5): an eye at or below the threshold is fatigued; no finding keeps the page's text.
#pragma once
#include <optional>
#include <string>

struct FatigueAdvice {
  static constexpr const char* suggestion1 =
      "眼视力存在视疲劳，建议进行视力训练缓解视疲劳，并定期做医学检查。";
  static constexpr const char* suggestion2 =
      "眼视力退步明显，尽快进行视力训练，建议采取防控措施并定期做医学检查。";
  static constexpr const char* suggestion3 =
      "您双眼视力状况良好，未见明显退步，请继续保持科学护眼，建议定期复查，有效预防视力问题。";

  static int RowNum(int score);
  // Threshold of the first test for `age`; nullopt for an age without one (below 3).
  static std::optional<int> Threshold(int age);
  // The first-test suggestion; nullopt keeps the text the page shows.
  static std::optional<std::string> FirstTest(int age, int left, int right);
  // The suggestion against the previous scores.
  static std::string AgainstPrevious(int prevLeft, int prevRight, int left, int right);
};
