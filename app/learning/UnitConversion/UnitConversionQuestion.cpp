#include "app/learning/UnitConversion/UnitConversionQuestion.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "app/framework/tools/StringUtility.h"

namespace {
using StringUtility = UtilityTool::StringUtility;
constexpr int kTime = static_cast<int>(UnitConversionGameType::Time);

// A family of three units, each `Factor` times the one below (time, weight). Towards the smaller
// unit an amount of at most MixedUpTo[larger unit] may take a remainder drawn from 1 to
// RemainderMax ("7分15秒"); the text is mixed only while the total stays within TotalMax.
struct NeighbourFamily {
  UnitConversionGameType Type;
  int Factor;
  int RemainderMax;
  int TotalMax;
  int ToSmallerMax;                         // amounts towards the smaller unit: 2 to this
  int ToLargerMax;                          // amounts towards the larger unit: the ratio to this
  std::array<const char*, 3> LeadingNames;  // a unit's name before a remainder: 分 in "7分15秒"
  std::array<int, 3> MixedUpTo;
  int DefaultLarger;  // any other pair of units reads as towards this unit from the one below
};

const NeighbourFamily kTimeFamily{.Type = UnitConversionGameType::Time,
                                  .Factor = 60,
                                  .RemainderMax = 59,
                                  .TotalMax = 660,
                                  .ToSmallerMax = 11,
                                  .ToLargerMax = 660,
                                  .LeadingNames = {"秒", "分", "小时"},
                                  .MixedUpTo = {0, 11, 11},
                                  .DefaultLarger = 2};
// 9 kilograms is the most that mixes (into grams), 10 tonnes still draws a remainder.
const NeighbourFamily kWeightFamily{.Type = UnitConversionGameType::Weight,
                                    .Factor = 1000,
                                    .RemainderMax = 999,
                                    .TotalMax = 9999,
                                    .ToSmallerMax = 10,
                                    .ToLargerMax = 9999,
                                    .LeadingNames = {"克", "千克", "吨"},
                                    .MixedUpTo = {0, 9, 10},
                                    .DefaultLarger = 1};

const NeighbourFamily* FamilyOf(UnitConversionGameType type) {
  switch (type) {
    case UnitConversionGameType::Time:
      return &kTimeFamily;
    case UnitConversionGameType::Weight:
      return &kWeightFamily;
    default:
      return nullptr;
  }
}

// "{0}分{1}秒": an amount in the larger unit and a remainder in the one below.
std::string MixedFormat(const NeighbourFamily& f, int larger) {
  const auto& units = UnitConversionUnits::UnitSet(f.Type);
  return std::string("{0}") + f.LeadingNames[larger] + "{1}" + units[larger - 1].Name;
}

// The texts of amount `v` from unit i1 to unit i2 of a neighbour family. Towards the smaller
// unit the draws are r, then the remainder when the amount may be mixed; the other way draws
// nothing.
void NeighbourTexts(const NeighbourFamily& f, IRandomSource& random, float mixedProbability, int i1,
                    int i2, int v, std::string& question, std::string& answer) {
  const auto& units = UnitConversionUnits::UnitSet(f.Type);
  if ((i1 == 1 || i1 == 2) && i2 == i1 - 1) {
    const std::string& largerName = units[i1].Name;
    const std::string& smallerName = units[i2].Name;
    int a = v * f.Factor;
    bool mixed = false;
    int remainder = 0;
    if (random.RangeReal(0.0f, 1.0f) < mixedProbability && v <= f.MixedUpTo[i1]) {
      remainder = random.Range(1, f.RemainderMax);
      mixed = a + remainder <= f.TotalMax;
    }
    question = mixed ? StringUtility::Format(MixedFormat(f, i1), v, remainder)
                     : StringUtility::Format("{0}{1}", v, largerName);
    answer = StringUtility::Format("{0}{1}", mixed ? a + remainder : a, smallerName);
    return;
  }
  int larger = (i2 == 1 || i2 == 2) && i1 == i2 - 1 ? i2 : f.DefaultLarger;
  question = StringUtility::Format("{0}{1}", v, units[larger - 1].Name);
  answer = v % f.Factor > 0
               ? StringUtility::Format(MixedFormat(f, larger), v / f.Factor, v % f.Factor)
               : StringUtility::Format("{0}{1}", v / f.Factor, units[larger].Name);
}

}  // namespace

bool UnitConversionQuestion::PairAccepted(UnitConversionGameType type, int i1, int i2) {
  const auto& units = UnitConversionUnits::UnitSet(type);
  int n = static_cast<int>(units.size());
  if (i1 < 0 || i2 < 0 || i1 >= n || i2 >= n || i1 == i2) return false;
  if (static_cast<int>(type) == kTime && std::abs(i1 - i2) != 1) return false;
  int ratio = units[std::max(i1, i2)].BaseValue / units[std::min(i1, i2)].BaseValue;
  return ratio >= 2 && ratio <= 1000;
}

std::vector<std::pair<int, int>> UnitConversionQuestion::AcceptedPairs(
    UnitConversionGameType type) {
  std::vector<std::pair<int, int>> pairs;
  int n = static_cast<int>(UnitConversionUnits::UnitSet(type).size());
  for (int i1 = 0; i1 < n; ++i1)
    for (int i2 = 0; i2 < n; ++i2)
      if (PairAccepted(type, i1, i2)) pairs.push_back({i1, i2});
  return pairs;
}

UnitQuestion UnitConversionQuestion::GenerateQuestion() {
  const auto& units = UnitConversionUnits::UnitSet(_type);
  int n = static_cast<int>(units.size());
  UnitQuestion q;
  // Two indices are drawn and dropped before the pair, as the game always has.
  _random.Range(0, n - 1);
  _random.Range(0, n - 1);
  bool accepted = false;
  for (int attempt = 0; attempt < kPairAttempts && !accepted; ++attempt) {
    q.SourceIndex = _random.Range(0, n - 1);
    q.TargetIndex = _random.Range(0, n - 1);
    accepted = PairAccepted(_type, q.SourceIndex, q.TargetIndex);
  }
  if (!accepted) {
    // A source that keeps giving rejected pairs must not leave the question on one of them.
    auto pairs = AcceptedPairs(_type);
    auto pick = pairs[_random.Range(0, static_cast<int>(pairs.size()) - 1)];
    q.SourceIndex = pick.first;
    q.TargetIndex = pick.second;
    q.PairFromAttempts = false;
  }
  const UnitInfo& source = units[q.SourceIndex];
  const UnitInfo& target = units[q.TargetIndex];
  q.SourceName = source.Name;
  q.TargetName = target.Name;
  q.Ratio = units[std::max(q.SourceIndex, q.TargetIndex)].BaseValue /
            units[std::min(q.SourceIndex, q.TargetIndex)].BaseValue;
  bool toSmaller = q.SourceIndex > q.TargetIndex;

  if (const NeighbourFamily* family = FamilyOf(_type)) {
    q.Amount = toSmaller ? _random.Range(2, family->ToSmallerMax)
                         : _random.Range(q.Ratio, family->ToLargerMax);
    NeighbourTexts(*family, _random, _mixedFormatProbability, q.SourceIndex, q.TargetIndex,
                   q.Amount, q.Question, q.Answer);
  } else {
    int m = 9999 / q.Ratio;
    if (toSmaller) {
      q.Amount = _random.Range(2, m);
      q.Answer = StringUtility::Format("{0}{1}", q.Amount * q.Ratio, target.Name);
    } else {
      int k = _random.Range(1, std::min(m, 9));
      q.Amount = k * q.Ratio;
      q.Answer = StringUtility::Format("{0}{1}", k, target.Name);
    }
    q.Question = StringUtility::Format("{0}{1}", q.Amount, source.Name);
  }
  q.Options = UnitConversionOptions::GenerateOptions(q.Answer, target.Name, source.Name, q.Question,
                                                     _type, _random);
  return q;
}

void UnitConversionQuestion::GenerateTimeQuestion(int unitIndex1, int unitIndex2, int, int v,
                                                  std::string& question, std::string& answer) {
  NeighbourTexts(kTimeFamily, _random, _mixedFormatProbability, unitIndex1, unitIndex2, v, question,
                 answer);
}

void UnitConversionQuestion::GenerateWeightQuestion(int unitIndex1, int unitIndex2, int, int v,
                                                    std::string& question, std::string& answer) {
  NeighbourTexts(kWeightFamily, _random, _mixedFormatProbability, unitIndex1, unitIndex2, v,
                 question, answer);
}
