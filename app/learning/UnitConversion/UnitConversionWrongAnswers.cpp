/*
 * Turns a right answer into wrong options by producing candidate texts and filtering them. Time
 * answers go through a loop of random draws that works on total seconds; length and weight answers
 * go through mixed forms first, then a shuffled pool of numbers and units. A weight answer already
 * written in two units takes its own path ahead of that pool. WrongList judges the candidates on
 * all of these paths, by text and by amount. Randomness comes from the caller's IRandomSource, and
 * fewer than three texts may come back.
 */
#include "app/learning/UnitConversion/UnitConversionWrongAnswers.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "app/framework/tools/StringUtility.h"
#include "app/learning/UnitConversion/UnitText.h"

namespace UnitConversionWrongAnswers {

// No set holds 0, so an offset always changes the number it is added to. Some callers draw one
// value through Offset, others walk a whole set.
const std::vector<int> O1 = {-90, -60, -30, 30, 60, 90};
const std::vector<int> O2 = {-20, -10, -5, 5, 10, 20};
const std::vector<int> O3 = {-200, -100, -50, 50, 100, 200};
const std::vector<int> O4 = {-3, -2, -1, 1, 2, 3};
const std::vector<int> O5 = {-2, -1, 1, 2};
const std::vector<int> O6 = {-10, -5, 5, 10};
const std::vector<int> O7 = {-20, -10, 10, 20};

namespace {

using StringUtility = UtilityTool::StringUtility;

// A draw can be refused or fall out of range, so this bound ends the loop when an answer has fewer
// than three acceptable neighbours.
constexpr int kTimeAttempts = 50;
constexpr size_t kWanted = 3;
const std::vector<std::string> kMixedUnitNames = {"千米", "米", "分米", "厘米",
                                                  "毫米", "吨", "千克", "克"};

// The set must not be empty. The upper bound is the last index because Range includes both ends.
int Offset(const std::vector<int>& set, IRandomSource& random) {
  return set[random.Range(0, static_cast<int>(set.size()) - 1)];
}

bool InRange(long long v, long long lo, long long hi) {
  return v >= lo && v <= hi;
}

// The wrong answers made so far. A text joins when it is new, is not the right answer and does
// not stand for the right answer's amount.
class WrongList {
 public:
  // The amount is read from the member _correct, as the parameter has been moved from by then.
  // That relies on _correct and _type being declared before _correctAmount, since members are
  // initialized in declaration order.
  WrongList(std::string correct, UnitConversionGameType type)
      : _correct(std::move(correct)),
        _type(type),
        _correctAmount(UnitConversionUnits::AmountOf(_correct, type)) {}

  bool Holds(const std::string& text) const {
    return std::find(Texts.begin(), Texts.end(), text) != Texts.end();
  }
  bool Acceptable(const std::string& text) const {
    if (text.empty() || text == _correct || Holds(text)) return false;
    // Amounts are compared only when both texts have one. If either cannot be read as an amount,
    // only the text checks above apply.
    if (_correctAmount) {
      auto amount = UnitConversionUnits::AmountOf(text, _type);
      if (amount && *amount == *_correctAmount) return false;
    }
    return true;
  }
  // There is no limit here: callers check Full() themselves or cut the list afterwards.
  bool Add(const std::string& text) {
    if (!Acceptable(text)) return false;
    Texts.push_back(text);
    return true;
  }
  bool Full() const { return Texts.size() >= kWanted; }

  std::vector<std::string> Texts;

 private:
  std::string _correct;
  UnitConversionGameType _type;
  std::optional<long long> _correctAmount;
};

// 120 gives "2分钟" and 75 gives "1分15秒", so a whole minute carries no seconds part.
std::string MinutesAndSeconds(long long w) {
  if (w % 60 == 0) return StringUtility::Format("{0}分钟", w / 60);
  return StringUtility::Format("{0}分{1}秒", w / 60, w % 60);
}

// The neighbouring amount of a minutes answer: whole minutes move by O4, others by O2 seconds.
void AddMinuteNeighbour(long long T, WrongList& list, IRandomSource& random) {
  if (T % 60 == 0) {
    long long m = T / 60 + Offset(O4, random);
    // With T at 180 the start is 3 minutes, so an offset of -3 gives 0 and nothing is added; the
    // caller's next attempt draws again.
    if (InRange(m, 1, 660)) list.Add(StringUtility::Format("{0}分钟", m));
  } else {
    long long w = T + Offset(O2, random);
    if (InRange(w, 1, 660)) list.Add(MinutesAndSeconds(w));
  }
}

// Mixed weight answers ("3千克500克", "2吨150千克") move the small part or the big part.
std::optional<std::vector<std::string>> MixedWeightWrongAnswers(const std::string& correct,
                                                                IRandomSource& random) {
  std::u32string s = UnitText::Chars(correct);
  size_t ton = UnitText::Find(s, U"吨");
  size_t kg = UnitText::Find(s, U"千克");
  const auto npos = std::u32string::npos;
  std::u32string aText, bText;
  std::string big, small;
  // "2吨150千克" has 吨 at 1 and 千克 at 5, so the parts are "2" and the three characters "150" from
  // position 2.
  if (ton != npos && kg != npos && ton < kg) {
    aText = s.substr(0, ton);
    bText = s.substr(ton + 1, kg - ton - 1);
    big = "吨";
    small = "千克";
  } else if (kg != npos && ton == npos) {
    size_t lastGram = UnitText::FindLast(s, U"克");
    size_t afterKg = kg + 2;
    // 千克 itself ends in 克, so for a plain "3千克" the last 克 is at 2, before afterKg at 3, and the
    // text is not mixed. In "3千克500克" the last 克 is at 6, which leaves "500" between them.
    if (lastGram == npos || lastGram <= afterKg) return std::nullopt;
    aText = s.substr(0, kg);
    bText = s.substr(afterKg, lastGram - afterKg);
    big = "千克";
    small = "克";
  } else {
    return std::nullopt;
  }
  auto a = UnitText::WholeNumber(aText), b = UnitText::WholeNumber(bText);
  // Both parts must be digits only. No value tells the caller to go on with the general length and
  // weight path.
  if (!a || !b) return std::nullopt;
  std::vector<std::string> candidates;
  auto join = [&](const std::string& text) {
    if (text != correct &&
        std::find(candidates.begin(), candidates.end(), text) == candidates.end())
      candidates.push_back(text);
  };
  // Works in the small unit, 1000 to the big one, so a shift can carry: 3千克900克 plus 200 is 4100,
  // giving 4千克100克. Plus 100 gives 4000, which is skipped because the small part would be 0. Sums
  // under 1000 would lose the big part.
  for (int o : O3) {
    long long sum = 1000 * *a + o + *b;
    if (sum >= 1000 && sum % 1000 != 0)
      join(StringUtility::Format("{0}{1}{2}{3}", {sum / 1000, big, sum % 1000, small}));
  }
  // Moves only the big part and keeps it a single digit from 1: a 3 becomes 1, 2, 4 or 5.
  for (int o : O5)
    if (InRange(*a + o, 1, 9))
      join(StringUtility::Format("{0}{1}{2}{3}", {*a + o, big, *b, small}));
  // Fisher-Yates shuffle from the end, so the three texts taken below are a random pick from both
  // kinds of change.
  for (int i = static_cast<int>(candidates.size()) - 1; i >= 1; --i)
    std::swap(candidates[i], candidates[random.Range(0, i)]);
  WrongList list(correct, UnitConversionGameType::Weight);
  for (const auto& c : candidates) {
    if (list.Full()) break;
    list.Add(c);
  }
  return list.Texts;
}

}  // namespace

// Each part is read only from behind the previous unit, because DigitsIn joins all digits in its
// stretch. In "1小时30分钟" minutes are read from position 3, giving 30 and not 130. DigitsIn holds
// values at a billion, so the casts to int fit.
void ParseTimeAnswer(const std::string& answer, int& hours, int& minutes, int& seconds) {
  hours = minutes = seconds = 0;
  std::u32string s = UnitText::Chars(answer);
  const auto npos = std::u32string::npos;
  size_t minuteStart = 0;
  if (size_t h = UnitText::Find(s, U"小时"); h != npos) {
    if (auto d = UnitText::DigitsIn(s, 0, h)) hours = static_cast<int>(*d);
    minuteStart = h + 2;
  }
  size_t secondStart = 0;
  if (size_t m = UnitText::Find(s, U"分"); m != npos) {
    if (auto d = UnitText::DigitsIn(s, minuteStart, m)) minutes = static_cast<int>(*d);
    // Seconds start after both characters of 分钟, or after the single 分 when the short form is
    // used.
    size_t full = UnitText::Find(s, U"分钟");
    secondStart = full != npos ? full + 2 : m + 1;
  }
  if (size_t sec = UnitText::Find(s, U"秒"); sec != npos)
    if (auto d = UnitText::DigitsIn(s, secondStart, sec)) seconds = static_cast<int>(*d);
}

long long TimeAnswerSeconds(const std::string& answer) {
  int h = 0, m = 0, s = 0;
  ParseTimeAnswer(answer, h, m, s);
  // The LL factors keep the sum in 64 bits, as hours held at a billion would overflow an int.
  return 3600LL * h + 60LL * m + s;
}

std::vector<std::string> GenerateTimeWrongAnswers(const std::string& correctAnswer,
                                                  const std::string& targetUnit,
                                                  const std::string& sourceUnit,
                                                  IRandomSource& random) {
  int H = 0, M = 0, S = 0;
  ParseTimeAnswer(correctAnswer, H, M, S);
  long long T = 3600LL * H + 60LL * M + S;
  // The window is 80 to 120 percent of T, held within 1 to 660: T of 100 gives 80 to 120, T of 600
  // gives 480 to 660. For T of 1 both ends are 1, and for T of 900 lo is 720 above hi at 660; the
  // hi > lo test below then skips the draw.
  long long lo = std::max<long long>(1, 8 * T / 10);
  long long hi = std::min<long long>(660, 12 * T / 10);
  // These flags keep some branches from offering the question's own unit again. Contains is used
  // instead of equality, so a source text naming several units sets several flags.
  bool fromMinutes = UnitText::Contains(sourceUnit, "分钟");
  bool fromSeconds = UnitText::Contains(sourceUnit, "秒");
  bool fromHours = UnitText::Contains(sourceUnit, "小时");
  WrongList list(correctAnswer, UnitConversionGameType::Time);
  // Every attempt picks one of three kinds of wrong answer, and a refused text still costs an
  // attempt.
  for (int attempt = 0; attempt < kTimeAttempts && !list.Full(); ++attempt) {
    int g = random.Range(0, 2);
    if (targetUnit == "秒") {
      if (g == 0) {
        long long s = T + Offset(O1, random);
        if (InRange(s, 1, 660)) list.Add(StringUtility::Format("{0}秒", s));
      } else if (g == 1) {
        if (InRange(T / 60, 1, 660) && !fromMinutes) list.Add(MinutesAndSeconds(T));
      } else if (hi > lo) {
        long long v = random.Range(static_cast<int>(lo), static_cast<int>(hi));
        if (v != T) list.Add(StringUtility::Format("{0}秒", v));
      }
    } else if (targetUnit == "分钟") {
      if (g == 0) {
        AddMinuteNeighbour(T, list, random);
      } else if (g == 1) {
        int coin = random.Range(0, 1);
        // A coin of 0 with a seconds source also falls through to the hours form.
        if (coin == 0 && !fromSeconds) {
          if (InRange(T, 1, 660)) list.Add(StringUtility::Format("{0}秒", T));
        } else if (!fromHours && InRange(T, 3600, 43199)) {
          // The hours form covers 1 hour to just under 12. 7200 becomes "2小时" without a zero
          // minutes part, 5400 becomes "1小时30分钟". WrongList still refuses a form that reads as the
          // right amount.
          if (T % 3600 < 60)
            list.Add(StringUtility::Format("{0}小时", T / 3600));
          else
            list.Add(StringUtility::Format("{0}小时{1}分钟", T / 3600, (T % 3600) / 60));
        }
      } else {
        AddMinuteNeighbour(T, list, random);
        // The neighbour above may have filled the list, and Add would go past three, so Full() is
        // checked again.
        if (!list.Full() && InRange(T, 1, 660) && !fromSeconds)
          list.Add(StringUtility::Format("{0}秒", T));
      }
    } else if (targetUnit == "小时") {
      if (g == 0) {
        // Results stay within 1 to 11 hours: H of 11 can only become 9 or 10, and H of 1 only 2 or
        // 3, so such answers may end with fewer than three options.
        const auto& set = H <= 11 ? O5 : H <= 100 ? O6 : O7;
        long long h = static_cast<long long>(H) + Offset(set, random);
        if (InRange(h, 1, 11)) list.Add(StringUtility::Format("{0}小时", h));
      } else if (g == 1) {
        if (InRange(H, 1, 11) && !fromMinutes) list.Add(StringUtility::Format("{0}分钟", 60LL * H));
      } else if (H > 1) {
        int v = random.Range(1, 11);
        if (v != H) list.Add(StringUtility::Format("{0}小时", v));
      }
    }
  }
  return list.Texts;
}

std::vector<std::string> GenerateLengthWeightWrongAnswers(
    const std::string& correctAnswer, const std::string& targetUnit, const std::string& sourceUnit,
    const std::string& questionText, UnitConversionGameType type, IRandomSource& random) {
  // A mixed weight answer ends here with whatever that path found; a short list is not topped up
  // from the general path.
  if (type == UnitConversionGameType::Weight)
    if (auto mixed = MixedWeightWrongAnswers(correctAnswer, random)) return *mixed;

  const auto& units = UnitConversionUnits::UnitSet(type);
  // An answer that does not start with a digit gives 0.
  long long f = UnitText::LeadingNumber(correctAnswer);
  WrongList list(correctAnswer, type);

  // Mixed forms of the question's amount with the unit just below the target.
  int target = UnitConversionUnits::IndexOf(units, targetUnit);
  // The lowest unit has nothing below it, and a neighbour equal to the source unit would repeat
  // the question's unit.
  if (target > 0 && units[target - 1].Name != sourceUnit) {
    const std::string& neighbour = units[target - 1].Name;
    long long d = UnitText::LeadingNumber(questionText);
    long long r = units[target].BaseValue / units[target - 1].BaseValue;
    // Besides requiring a real step between the units, this keeps the divisions below away from a
    // zero divisor.
    if (r >= 2) {
      long long q = d / r, e = d % r;
      auto addMixed = [&](long long big, long long small) {
        std::string text =
            StringUtility::Format("{0}{1}{2}{3}", {big, sourceUnit, small, neighbour});
        if (IsValidMixedAnswer(text)) list.Add(text);
      };
      // With d of 243 and r of 10, q is 24 and e is 3, so the pairs tried are 24 and 3 here, then
      // 2 and 4 from the digits of q, then 12 and 12 from halving it.
      if (q >= 1 && e >= 1) addMixed(q, e);
      list.Add(StringUtility::Format("{0}{1}", d, neighbour));
      if (q >= 10 && q <= 99) {
        long long t = q / 10, u = q % 10;
        // Splitting the digits needs two different ones and no zero: 30 and 22 are passed over.
        if (u != 0 && t != u) addMixed(t, u);
      }
      if (q >= 2 && q % 2 == 0) addMixed(q / 2, q / 2);
    }
    // Four texts can be added above, so the list is cut to three. With fewer, they stay in the
    // list and the number candidates fill the remaining places.
    if (list.Full()) {
      list.Texts.resize(kWanted);
      return list.Texts;
    }
  }

  // Numbers: the answer's number shifted by a place or two, else moved by an offset.
  std::vector<long long> numbers;
  auto addNumber = [&](long long n) {
    if (InRange(n, 1, 9999) && std::find(numbers.begin(), numbers.end(), n) == numbers.end())
      numbers.push_back(n);
  };
  addNumber(f * 10);
  addNumber(f * 100);
  if (f % 10 == 0 && f / 10 >= 1) addNumber(f / 10);
  if (f % 100 == 0 && f / 100 >= 1) addNumber(f / 100);
  // Offsets step in when shifting left at most one number. 25 gives 250 and 2500 and needs none;
  // 125 gives only 1250, so O2 adds 105 to 145; 1250 gives only 125, so O3 adds 1050 to 1450. O4
  // serves f of 0, since 1 to 99 always give two shifted numbers.
  if (numbers.size() <= 1) {
    const auto& set = f >= 1000 ? O3 : f < 100 ? O4 : O2;
    for (int o : set) addNumber(f + o);
  }

  std::vector<std::string> others;
  for (const UnitInfo& u : units)
    if (u.Name != targetUnit && u.Name != sourceUnit) others.push_back(u.Name);

  std::vector<std::string> candidates;
  auto join = [&](const std::string& text) {
    if (std::find(candidates.begin(), candidates.end(), text) == candidates.end())
      candidates.push_back(text);
  };
  for (const auto& o : others) join(StringUtility::Format("{0}{1}", f, o));
  for (long long n : numbers) join(StringUtility::Format("{0}{1}", n, targetUnit));
  for (long long n : numbers)
    for (const auto& o : others) join(StringUtility::Format("{0}{1}", n, o));

  // The question's own unit would only restate the question.
  std::u32string source = UnitText::Chars(sourceUnit);
  // A digit must stand right before the unit, because one unit name can end another: with source
  // 米, "25米" is dropped but "25分米" stays.
  std::erase_if(candidates, [&](const std::string& text) {
    if (text == correctAnswer) return true;
    std::u32string c = UnitText::Chars(text);
    if (source.empty() || !UnitText::EndsWith(c, source)) return false;
    size_t before = c.size() - source.size();
    return before == 0 || UnitText::IsDigit(c[before - 1]);
  });

  // Shuffles from the front, swapping each place with itself or a later one, so the order of
  // joining above does not favour any kind.
  for (int i = 0; i < static_cast<int>(candidates.size()); ++i)
    std::swap(candidates[i], candidates[random.Range(i, static_cast<int>(candidates.size()) - 1)]);
  for (const auto& c : candidates) {
    if (list.Full()) break;
    list.Add(c);
  }
  return list.Texts;
}

// questionText matters only for length and weight; the time path works from the answer alone.
std::vector<std::string> GenerateWrongAnswers(const std::string& correctAnswer,
                                              const std::string& targetUnit,
                                              const std::string& sourceUnit,
                                              const std::string& questionText,
                                              UnitConversionGameType type, IRandomSource& random) {
  if (type == UnitConversionGameType::Time)
    return GenerateTimeWrongAnswers(correctAnswer, targetUnit, sourceUnit, random);
  return GenerateLengthWeightWrongAnswers(correctAnswer, targetUnit, sourceUnit, questionText, type,
                                          random);
}

bool IsValidMixedAnswer(const std::string& answer) {
  // The names are decoded once, on the first call. Any match refuses the text, so their order has
  // no effect.
  static const std::vector<std::u32string> names = [] {
    std::vector<std::u32string> v;
    for (const auto& n : kMixedUnitNames) v.push_back(UnitText::Chars(n));
    return v;
  }();
  std::u32string s = UnitText::Chars(answer);
  // Writing i + 1 < s.size() keeps an empty text from wrapping the unsigned size.
  for (size_t i = 0; i + 1 < s.size(); ++i) {
    // In "105米2分米" the 0 at position 1 is followed by 5, j stops at 3 and 米 matches there, so the
    // text is refused. In "20米" no digit follows the 0, so it passes.
    if (s[i] != U'0' || !UnitText::IsDigit(s[i + 1])) continue;
    // j can reach s.size(), which compare accepts as a position; no unit name matches there.
    size_t j = i + 1;
    while (j < s.size() && UnitText::IsDigit(s[j])) ++j;
    for (const auto& name : names)
      if (s.compare(j, name.size(), name) == 0) return false;
  }
  return true;
}

}  // namespace UnitConversionWrongAnswers
