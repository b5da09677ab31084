/*
 * Fills the four slots of a question by walking them once, putting the right answer in the drawn
 * slot and a distinct wrong text in each other one. A wrong text comes from the generator's list
 * if it passes the acceptable check, else from Fallback with rising counters, else from a plain
 * count in the target unit. The fallbacks are pure functions of the answer, the units and the
 * counter, so they use up no random draws.
 */
#include "app/learning/UnitConversion/UnitConversionOptions.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "app/framework/tools/StringUtility.h"
#include "app/learning/UnitConversion/UnitConversionWrongAnswers.h"
#include "app/learning/UnitConversion/UnitText.h"

namespace UnitConversionOptions {

namespace {

using StringUtility = UtilityTool::StringUtility;

// Further counters a repeated fallback tries before the last resort.
constexpr int kFallbackTries = 40;
constexpr int kLastResortTries = 100;

// Of the two candidates, the first from 1 to `hi`; none when neither is.
std::optional<long long> FirstInRange(long long a, long long b, long long hi) {
  // The order of a and b is the preference; b is looked at only when a falls outside the range.
  if (a >= 1 && a <= hi) return a;
  if (b >= 1 && b <= hi) return b;
  return std::nullopt;
}

// T - d, T + d for an even k; T + d, T - d for an odd one.
std::optional<long long> AroundInRange(long long centre, long long d, int k, long long hi) {
  // Alternating sides spreads the options around the answer. With centre 435 and d = 5 at k = 0
  // this gives 430; with d = 10 at k = 1 it gives 445.
  return k % 2 == 0 ? FirstInRange(centre - d, centre + d, hi)
                    : FirstInRange(centre + d, centre - d, hi);
}

std::string Fallback(const std::string& correct, const std::string& target,
                     const std::string& source, UnitConversionGameType type, int k) {
  if (type == UnitConversionGameType::Time) return TimeFallback(correct, target, k);
  return LengthWeightFallback(correct, target, source, type, k);
}

}  // namespace

std::string LengthWeightFallback(const std::string& correctAnswer, const std::string& targetUnit,
                                 const std::string& sourceUnit, UnitConversionGameType type,
                                 int k) {
  // Takes the first unit in the table that is neither source nor target, so the option is wrong in
  // its unit as well as its number: 5千克 asked from 克 gives 15吨 at k = 0.
  std::string third = targetUnit;
  for (const UnitInfo& u : UnitConversionUnits::UnitSet(type))
    if (u.Name != targetUnit && u.Name != sourceUnit) {
      third = u.Name;
      break;
    }
  long long n = UnitText::LeadingNumber(correctAnswer);
  // The cap makes counters repeat: with n = 9995 each k gives 9999, so a second slot in need of a
  // fallback ends up at the last resort in GenerateOptions.
  return StringUtility::Format("{0}{1}", std::min<long long>(n + 10LL * k + 10, 9999), third);
}

std::string TimeFallback(const std::string& correctAnswer, const std::string& targetUnit, int k) {
  int H = 0, M = 0, S = 0;
  UnitConversionWrongAnswers::ParseTimeAnswer(correctAnswer, H, M, S);
  long long T = 3600LL * H + 60LL * M + S;
  long long d = 5LL * k + 5;
  if (targetUnit == "秒") {
    if (auto s = AroundInRange(T, d, k, 660)) return StringUtility::Format("{0}秒", *s);
    return "";
  }
  // Answers with seconds left over are shifted in seconds and then split again. 7分15秒 is T = 435:
  // k = 0 gives 430, shown as 7分10秒, while k = 2 gives 420, a whole minute, shown as 7分钟.
  if (targetUnit == "分钟" && T % 60 > 0) {
    auto w = AroundInRange(T, d, k, 660);
    if (!w) return "";
    if (*w % 60 == 0) return StringUtility::Format("{0}分钟", *w / 60);
    return StringUtility::Format("{0}分{1}秒", *w / 60, *w % 60);
  }
  if (targetUnit == "分钟") {
    // Whole-minute answers reach 660 (11 hours); the search covers all of them.
    long long m = T / 60;
    if (auto x = AroundInRange(m, k + 1, k, 660)) return StringUtility::Format("{0}分钟", *x);
    for (long long x : {m - 2, m - 1, m + 1, m + 2})
      if (x >= 1 && x <= 660) return StringUtility::Format("{0}分钟", x);
    return "";
  }
  // Works on whole hours and drops any minutes. For 1小时30分钟 at k = 0, the lower candidate 0 is out
  // of range, so the result is 2小时.
  if (targetUnit == "小时" && H >= 1) {
    if (auto x = AroundInRange(H, k + 1, k, 11)) return StringUtility::Format("{0}小时", *x);
    return "";
  }
  if (T <= 660) return StringUtility::Format("{0}{1}", T, targetUnit);
  return "";
}

UnitOptions GenerateOptions(const std::string& correctAnswer, const std::string& targetUnit,
                            const std::string& sourceUnit, const std::string& questionText,
                            UnitConversionGameType type, IRandomSource& random) {
  UnitOptions out;
  // The slot is drawn before the wrong answers take draws from the same source; swapping the two
  // would change the questions a given random sequence produces.
  out.CorrectButtonIndex = random.Range(0, 3);
  std::vector<std::string> wrong = UnitConversionWrongAnswers::GenerateWrongAnswers(
      correctAnswer, targetUnit, sourceUnit, questionText, type, random);
  auto correctAmount = UnitConversionUnits::AmountOf(correctAnswer, type);
  std::vector<std::string> shown = {correctAnswer};
  // Compares amounts as well as texts, so 1千克 is refused when the answer is 1000克. If either text
  // can't be read as an amount, only the text comparison decides.
  auto acceptable = [&](const std::string& text) {
    if (text.empty() || std::find(shown.begin(), shown.end(), text) != shown.end()) return false;
    auto amount = UnitConversionUnits::AmountOf(text, type);
    return !(correctAmount && amount && *amount == *correctAmount);
  };
  // Counts wrong slots filled, not slots visited, so the right answer's slot uses up no entry of
  // the wrong list.
  int k = 0;
  for (int slot = 0; slot < 4; ++slot) {
    if (slot == out.CorrectButtonIndex) {
      out.Texts[slot] = correctAnswer;
      continue;
    }
    std::string text;
    if (k < static_cast<int>(wrong.size()) && acceptable(wrong[k])) {
      text = wrong[k];
      ++out.WrongAnswersUsed;
    } else {
      // Starts at the slot's own counter. An empty fallback fails acceptable, so the loop simply
      // goes on to the next counter.
      for (int c = k; c <= k + kFallbackTries && text.empty(); ++c) {
        std::string f = Fallback(correctAnswer, targetUnit, sourceUnit, type, c);
        if (acceptable(f)) text = f;
      }
      // At most four of these can be refused, three for a text already shown and one for equalling
      // the right amount, so a text is found well before the limit.
      for (int i = 1; i <= kLastResortTries && text.empty(); ++i) {
        std::string f = StringUtility::Format("{0}{1}", i, targetUnit);
        if (acceptable(f)) text = f;
      }
      ++out.FallbackSlots;
    }
    out.Texts[slot] = text;
    shown.push_back(text);
    ++k;
  }
  return out;
}

}  // namespace UnitConversionOptions
