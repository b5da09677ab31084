#include "app/learning/UnitConversion/UnitConversionQuestion.h"

#include <algorithm>
#include <cstdlib>

#include "app/framework/tools/StringUtility.h"

namespace {
using StringUtility = UtilityTool::StringUtility;
constexpr int kTime = static_cast<int>(UnitConversionGameType::Time);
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

bool UnitConversionQuestion::Mixed() {
  return _random.RangeReal(0.0f, 1.0f) < _mixedFormatProbability;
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

  switch (_type) {
    case UnitConversionGameType::Time:
      q.Amount = toSmaller ? _random.Range(2, 11) : _random.Range(60, 660);
      GenerateTimeQuestion(q.SourceIndex, q.TargetIndex, q.Ratio, q.Amount, q.Question, q.Answer);
      break;
    case UnitConversionGameType::Weight:
      q.Amount = toSmaller ? _random.Range(2, 10) : _random.Range(q.Ratio, 9999);
      GenerateWeightQuestion(q.SourceIndex, q.TargetIndex, q.Ratio, q.Amount, q.Question, q.Answer);
      break;
    default: {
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
  }
  q.Options = UnitConversionOptions::GenerateOptions(q.Answer, target.Name, source.Name, q.Question,
                                                     _type, _random);
  return q;
}

void UnitConversionQuestion::GenerateTimeQuestion(int unitIndex1, int unitIndex2, int, int v,
                                                  std::string& question, std::string& answer) {
  int a = v * 60;
  if (unitIndex1 == 1 && unitIndex2 == 0) {
    // 分钟 -> 秒
    bool mixed = false;
    int c = 0;
    if (Mixed() && v <= 11) {
      c = _random.Range(1, 59);
      mixed = a + c <= 660;
    }
    question =
        mixed ? StringUtility::Format("{0}分{1}秒", v, c) : StringUtility::Format("{0}分钟", v);
    answer = StringUtility::Format("{0}秒", mixed ? a + c : a);
  } else if (unitIndex1 == 2 && unitIndex2 == 1) {
    // 小时 -> 分钟
    bool mixed = false;
    int c = 0;
    if (Mixed() && v <= 11) {
      c = _random.Range(1, 59);
      mixed = a + c <= 660;
    }
    question =
        mixed ? StringUtility::Format("{0}小时{1}分钟", v, c) : StringUtility::Format("{0}小时", v);
    answer = StringUtility::Format("{0}分钟", mixed ? a + c : a);
  } else if (unitIndex1 == 0 && unitIndex2 == 1) {
    // 秒 -> 分钟
    question = StringUtility::Format("{0}秒", v);
    answer = v % 60 > 0 ? StringUtility::Format("{0}分{1}秒", v / 60, v % 60)
                        : StringUtility::Format("{0}分钟", v / 60);
  } else {
    // 分钟 -> 小时
    question = StringUtility::Format("{0}分钟", v);
    answer = v % 60 > 0 ? StringUtility::Format("{0}小时{1}分钟", v / 60, v % 60)
                        : StringUtility::Format("{0}小时", v / 60);
  }
}

void UnitConversionQuestion::GenerateWeightQuestion(int unitIndex1, int unitIndex2, int, int v,
                                                    std::string& question, std::string& answer) {
  int a = v * 1000;
  if (unitIndex1 == 2 && unitIndex2 == 1) {
    // 吨 -> 千克
    bool mixed = false;
    int b = 0;
    if (Mixed() && v <= 10) {
      b = _random.Range(1, 999);
      mixed = a + b < 10000;
    }
    question =
        mixed ? StringUtility::Format("{0}吨{1}千克", v, b) : StringUtility::Format("{0}吨", v);
    answer = StringUtility::Format("{0}千克", mixed ? a + b : a);
  } else if (unitIndex1 == 1 && unitIndex2 == 0) {
    // 千克 -> 克
    bool mixed = Mixed() && v < 10;
    int d = mixed ? _random.Range(1, 999) : 0;
    question =
        mixed ? StringUtility::Format("{0}千克{1}克", v, d) : StringUtility::Format("{0}千克", v);
    answer = StringUtility::Format("{0}克", mixed ? a + d : a);
  } else if (unitIndex1 == 1 && unitIndex2 == 2) {
    // 千克 -> 吨
    question = StringUtility::Format("{0}千克", v);
    answer = v % 1000 > 0 ? StringUtility::Format("{0}吨{1}千克", v / 1000, v % 1000)
                          : StringUtility::Format("{0}吨", v / 1000);
  } else {
    // 克 -> 千克
    question = StringUtility::Format("{0}克", v);
    answer = v % 1000 > 0 ? StringUtility::Format("{0}千克{1}克", v / 1000, v % 1000)
                          : StringUtility::Format("{0}千克", v / 1000);
  }
}
